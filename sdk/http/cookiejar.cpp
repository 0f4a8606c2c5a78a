#include "cookiejar.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QTextStream>

namespace com::mossgrove::plumeagent {

CookieJar::CookieJar(const QString &path, QObject *parent)
    : QNetworkCookieJar(parent), m_path(path)
{
    load();
}

CookieJar::~CookieJar()
{
    save();
}

bool CookieJar::insertCookie(const QNetworkCookie &cookie)
{
    const bool changed = QNetworkCookieJar::insertCookie(cookie);
    if (changed)
        save();
    return changed;
}

bool CookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    const bool changed = QNetworkCookieJar::deleteCookie(cookie);
    if (changed)
        save();
    return changed;
}

void CookieJar::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QList<QNetworkCookie> loaded;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    while (!stream.atEnd())
        loaded += QNetworkCookie::parseCookies(stream.readLine().toUtf8());
    file.close();
    setAllCookies(loaded);
}

void CookieJar::save() const
{
    const QString directory = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(directory)) {
        qWarning("Could not create path for writing: %s", qPrintable(directory));
        return;
    }

    // Cookies carry sessions and tokens: the file is for its owner's eyes only, also when it
    // existed before with wider permissions.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text, ownerOnly)) {
        qWarning("Could not open file for writing: %s", qPrintable(m_path));
        return;
    }
    file.setPermissions(ownerOnly);

    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    const QList<QNetworkCookie> cookies = allCookies();
    for (const QNetworkCookie &cookie : cookies) {
        if (cookie.isSessionCookie() && !m_persistSessions)
            continue;
        stream << QString::fromUtf8(cookie.toRawForm(QNetworkCookie::Full)) << '\n';
    }
    stream.flush();
    file.close();
}

void CookieJar::addCookie(const QString &text)
{
    const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(text.toUtf8());
    for (const QNetworkCookie &cookie : parsed) {
        const QList<QNetworkCookie> existing = allCookies();
        bool protectedCookie = false;
        for (const QNetworkCookie &current : existing) {
            if (current.hasSameIdentifier(cookie)) {
                protectedCookie = current.isHttpOnly();
                break;
            }
        }
        if (!protectedCookie)
            insertCookie(cookie);
    }
}

QString CookieJar::cookies() const
{
    QStringList texts;
    const QList<QNetworkCookie> all = allCookies();
    for (const QNetworkCookie &cookie : all) {
        if (!cookie.isHttpOnly())
            texts << QString::fromUtf8(cookie.toRawForm(QNetworkCookie::Full));
    }
    return texts.join(QLatin1Char(';'));
}

void CookieJar::clearAll()
{
    setAllCookies({});
    save();
}

void CookieJar::setPersistSessions(bool persistSessions)
{
    m_persistSessions = persistSessions;
}

} // namespace com::mossgrove::plumeagent
