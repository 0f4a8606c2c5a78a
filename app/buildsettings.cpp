/*
 * Collects the compile-time ZOLU_ macros into one map that is built anew on each call. Four
 * entries, the two OAuth service URLs, the cloud base URL and the redirect URI, go through a
 * helper that lets an environment variable replace the built-in value; the others are fixed when
 * the program is compiled.
 */
#include "buildsettings.h"

#include <QByteArray>
#include <QString>

namespace {

// An empty variable counts as unset: with ZOLU_CLOUD_BASE_URL="" the built-in URL stays.
QString fromEnvironment(const char *name, const char *builtIn)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QString::fromUtf8(builtIn) : QString::fromUtf8(value);
}

} // namespace

QVariantMap BuildSettings::values()
{
    // QStringLiteral takes string literals only, so these macros must expand to quoted text.
    return {
        { QStringLiteral("oauthClientId"), QStringLiteral(ZOLU_OAUTH_CLIENT_ID) },
        { QStringLiteral("oauthClientSecret"), QStringLiteral(ZOLU_OAUTH_CLIENT_SECRET) },
        { QStringLiteral("authServerUrl"),
          fromEnvironment("ZOLU_OAUTH_AUTH_SERVER", ZOLU_OAUTH_AUTH_SERVER) },
        { QStringLiteral("apiGatewayUrl"),
          fromEnvironment("ZOLU_OAUTH_API_GATEWAY", ZOLU_OAUTH_API_GATEWAY) },
        { QStringLiteral("cloudBaseUrl"),
          fromEnvironment("ZOLU_CLOUD_BASE_URL", ZOLU_CLOUD_BASE_URL) },
        { QStringLiteral("redirectUri"),
          fromEnvironment("ZOLU_OAUTH_REDIRECT_URI", ZOLU_OAUTH_REDIRECT_URI) },
        { QStringLiteral("analyticsApiKey"), QStringLiteral(ZOLU_ANALYTICS_API_KEY) },
        { QStringLiteral("deepLinkLiveKey"), QStringLiteral(ZOLU_DEEPLINK_LIVE_KEY) },
        { QStringLiteral("deepLinkTestKey"), QStringLiteral(ZOLU_DEEPLINK_TEST_KEY) },
        { QStringLiteral("supportAddress"), QStringLiteral(ZOLU_SUPPORT_ADDRESS) },
        { QStringLiteral("versionCheckHost"), QStringLiteral(ZOLU_VERSION_CHECK_HOST) },
        { QStringLiteral("versionCheckPublicKey"),
          QStringLiteral(ZOLU_VERSION_CHECK_PUBLIC_KEY) },
    };
}
