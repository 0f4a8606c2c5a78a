#pragma once

#include <QNetworkCookieJar>
#include <QString>

namespace com::mossgrove::plumeagent {

// A cookie jar kept in a text file, one Set-Cookie value per line, loaded when the jar is
// made and written back after changes: once per turn of the event loop however many cookies
// changed in it (a response may set thousands), and once more when the jar goes.
class CookieJar : public QNetworkCookieJar
{
    Q_OBJECT

public:
    CookieJar(const QString &path, QObject *parent = nullptr);
    ~CookieJar() override;

    bool insertCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;

    void load();
    void save() const;
    void addCookie(const QString &text);
    QString cookies() const;
    void clearAll();
    void setPersistSessions(bool persistSessions);

private:
    void scheduleSave();
    void savePending();

    QString m_path;
    bool m_persistSessions = false;
    bool m_savePending = false;
};

} // namespace com::mossgrove::plumeagent
