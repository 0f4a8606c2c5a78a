/*
 * Fills a profile from a string-keyed map and derives the picture address from the stored user id.
 * Construction and later updates both go through setFromMap(), which merges into the fields
 * already there, so a caller who wants nothing left over from an earlier user calls clear() first.
 */
#include "facebookprofile.h"

#include <QSettings>

FacebookProfile::FacebookProfile(const QVariantMap &data, QObject *parent) : QObject(parent)
{
    setFromMap(data);
}

void FacebookProfile::setFromMap(const QVariantMap &data)
{
    // An absent key leaves its field as it was, while a key that is present with a null value
    // empties it.
    const auto text = [&data](const char *key, QString &field) {
        if (data.contains(QLatin1String(key)))
            field = data.value(QLatin1String(key)).toString();
    };
    text("first_name", m_firstName);
    text("last_name", m_lastName);
    text("gender", m_gender);
    text("locale", m_locale);
    text("id", m_userId);
    // A value that cannot be read as a number becomes 0 here, not the initial -1.
    if (data.contains(QStringLiteral("timezone")))
        m_timezone = data.value(QStringLiteral("timezone")).toInt();
    if (data.contains(QStringLiteral("verified")))
        m_verified = data.value(QStringLiteral("verified")).toBool();
}

void FacebookProfile::clear()
{
    m_firstName.clear();
    m_lastName.clear();
    m_gender.clear();
    m_timezone = -1;
    m_locale.clear();
    m_userId.clear();
    m_verified = false;
}

// The graph service's address is a setting ("Services/facebookGraphUrl").
QUrl FacebookProfile::pictureUrl() const
{
    if (m_userId.isEmpty())
        return QUrl();
    const QString base = QSettings()
                                 .value(QStringLiteral("Services/facebookGraphUrl"),
                                        QStringLiteral("https://graph.facebook.com"))
                                 .toString();
    // The path starts with a slash, so the configured base has to end without one; user id 42
    // appends /42/picture and the query.
    return QUrl(base
                + QStringLiteral("/%1/picture?type=large&return_ssl_resources=0").arg(m_userId));
}
