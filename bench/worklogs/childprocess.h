#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantList>

// A program the benchmark starts beside itself (the fake Jira of its own, the application's
// host for a start and a close), watched from the benchmark's event loop: the lines it writes
// on standard output, and when it started and ended by the wall clock, which the child's own
// reports share (milliseconds since the epoch).
class ChildProcess : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList lines READ lines)
    Q_PROPERTY(bool running READ running)
    Q_PROPERTY(double startedAt READ startedAt)
    Q_PROPERTY(double endedAt READ endedAt)
    Q_PROPERTY(int exitCode READ exitCode)
    Q_PROPERTY(bool crashed READ crashed)

public:
    explicit ChildProcess(QObject *parent = nullptr);
    ~ChildProcess() override;

    // Starts `program` with `arguments` and the benchmark's environment plus `environment`
    // (name to value); standard error goes to the benchmark's.
    bool start(const QString &program, const QStringList &arguments,
               const QVariantMap &environment);

    QStringList lines() const { return m_lines; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    double startedAt() const { return m_startedAt; }
    double endedAt() const { return m_endedAt; }
    int exitCode() const { return m_exitCode; }
    bool crashed() const { return m_crashed; }

    // Closes its standard input (the fake Jira ends on that).
    Q_INVOKABLE void closeInput();
    // Writes one line to its standard input.
    Q_INVOKABLE void writeLine(const QString &line);
    // Ends it (SIGKILL), for a child that overstayed its time.
    Q_INVOKABLE void kill();

private:
    void readLines();

    QProcess m_process;
    QByteArray m_partial;
    QStringList m_lines;
    double m_startedAt = 0;
    double m_endedAt = 0;
    int m_exitCode = -1;
    bool m_crashed = false;
};

// Starts children for QML: `childProcesses.start(program, arguments, environment)` returns a
// ChildProcess the caller's engine owns.
class ChildProcesses : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QObject *start(const QString &program, const QStringList &arguments,
                               const QVariantMap &environment = {});
    // The application name this process runs under: a child given it as its keychain name
    // shares the process's secure store.
    Q_INVOKABLE QString applicationName() const;
};
