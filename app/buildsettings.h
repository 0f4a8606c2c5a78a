#pragma once

#include <QVariantMap>

// The values the application is built with (OAuth client, service hosts, analytics and
// deep-link keys, addresses), published to QML as the context property `zoluBuildSettings`.
// The hosts of the authorisation server, the API gateway, the cloud site suffix and the
// redirect URI can be replaced at run time through the environment, so that the application
// can be pointed at another Jira Cloud installation (or at a test server).
class BuildSettings
{
public:
    static QVariantMap values();
};
