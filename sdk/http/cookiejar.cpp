/*
 * Keeps cookies across runs in a text file. Changes made through insertCookie, deleteCookie or
 * clearAll raise m_savePending and queue a single call of savePending, which lowers the flag and
 * writes the whole jar; the destructor writes without queueing. addCookie and cookies exchange
 * cookies as text and treat HttpOnly ones as out of reach: they are neither replaced nor listed.
 */
#include "cookiejar.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>

namespace com::mossgrove::plumeagent {

CookieJar::CookieJar(const QString &path, QObject *parent)
    : QNetworkCookieJar(parent), m_path(path)
{
    // load fills the jar through setAllCookies, not insertCookie, so reading the file does not
    // schedule a write of it.
    load();
}

CookieJar::~CookieJar()
{
    // Qt drops queued calls to an object that is being destroyed, so a change still waiting for
    // savePending would be lost without this direct save.
    m_savePending = false;
    save();
}

bool CookieJar::insertCookie(const QNetworkCookie &cookie)
{
    const bool changed = QNetworkCookieJar::insertCookie(cookie);
    if (changed)
        scheduleSave();
    return changed;
}

bool CookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    const bool changed = QNetworkCookieJar::deleteCookie(cookie);
    if (changed)
        scheduleSave();
    return changed;
}

void CookieJar::scheduleSave()
{
    // If one response sets 1000 cookies, the first raises the flag and queues the call, the other
    // 999 return here, and the file is written once.
    if (m_savePending)
        return;
    m_savePending = true;
    QMetaObject::invokeMethod(this, &CookieJar::savePending, Qt::QueuedConnection);
}

void CookieJar::savePending()
{
    if (!m_savePending)
        return;
    m_savePending = false;
    save();
}

void CookieJar::load()
{
    // Read as bytes, not as text: cookie values are bytes, and a text device would drop a
    // carriage return and a text stream would replace bytes that are not UTF-8.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QList<QNetworkCookie> loaded;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        loaded += QNetworkCookie::parseCookies(line);
    }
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
    // The permissions given to open count only when it creates the file; setPermissions below
    // covers a file that was already there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly)) {
        qWarning("Could not open file for writing: %s", qPrintable(m_path));
        return;
    }
    file.setPermissions(ownerOnly);

    QByteArray text;
    const QList<QNetworkCookie> cookies = allCookies();
    for (const QNetworkCookie &cookie : cookies) {
        // A cookie without an expiry date is a session cookie; it stays in memory and is left out
        // of the file unless setPersistSessions(true) was called.
        if (cookie.isSessionCookie() && !m_persistSessions)
            continue;
        text += cookie.toRawForm(QNetworkCookie::Full);
        text += '\n';
    }
    file.write(text);
    file.close();
}

void CookieJar::addCookie(const QString &text)
{
    const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(text.toUtf8());
    for (const QNetworkCookie &cookie : parsed) {
        // Fetched anew for each parsed cookie, so that one inserted by an earlier line of the same
        // text is seen too.
        const QList<QNetworkCookie> existing = allCookies();
        bool protectedCookie = false;
        for (const QNetworkCookie &current : existing) {
            // Same name, domain and path: inserting would overwrite the stored cookie, which must
            // not happen to an HttpOnly one.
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
    // This bypasses insertCookie and deleteCookie, so the save has to be scheduled by hand or the
    // old cookies would stay in the file.
    setAllCookies({});
    scheduleSave();
}

void CookieJar::setPersistSessions(bool persistSessions)
{
    // Takes effect at the next save and does not schedule one itself.
    m_persistSessions = persistSessions;
}

} // namespace com::mossgrove::plumeagent
