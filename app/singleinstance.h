#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running application per user profile. Two processes on one profile would each write
// back their own view of the local store, the timers and the settings, and each resend the
// other's pending worklogs. The first start holds a lock in the profile's data folder and
// listens on a local socket named after that folder; a later start finds the lock held, asks
// the running one to bring its window forward and ends before it reads or writes anything of
// the profile.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        // This process holds the profile (or no lock could be made there: it runs as before).
        Owner,
        // The running process was asked to show its window and said it did.
        Forwarded,
        // Another process holds the profile but did not answer in time.
        Unanswered,
    };

    // `dataFolder` is the profile's folder of its own (the application's data location).
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the profile, or reaches the process that holds it; waits at most `patienceMs` for
    // a process that is still starting to listen and answer.
    Claim claim(int patienceMs);

    // The local socket's name, derived from the data folder.
    QString serverName() const { return m_serverName; }

signals:
    // Another start on this profile asks for the window.
    void activationRequested();

private:
    void listen();
    void serve(QLocalSocket *socket);
    Claim askOwner(QLocalSocket &socket, int patienceMs);

    QString m_lockPath;
    QLockFile m_lock;
    QString m_serverName;
    QLocalServer *m_server = nullptr;
};
