/*
 * Runs a program through QProcess, collects its standard output as whole lines and notes by the
 * wall clock when it began and ended. Output and end arrive as signals, so the owner's thread has
 * to keep its event loop running to see them. ChildProcesses hands QML a child once its program
 * has started, or null.
 */
#include "childprocess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QQmlEngine>

ChildProcess::ChildProcess(QObject *parent)
    : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ChildProcess::readLines);
    connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        // Taken first, so that reading the remaining output does not count into the child's run
        // time.
        m_endedAt = double(QDateTime::currentMSecsSinceEpoch());
        readLines();
        m_exitCode = code;
        m_crashed = status == QProcess::CrashExit;
    });
}

ChildProcess::~ChildProcess()
{
    // Waits up to 5 seconds after the kill, so that the process is gone before its QProcess member
    // is destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ChildProcess::start(const QString &program, const QStringList &arguments,
                         const QVariantMap &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value().toString());
    m_process.setProcessEnvironment(env);
    m_startedAt = double(QDateTime::currentMSecsSinceEpoch());
    m_process.start(program, arguments);
    return m_process.waitForStarted(30000);
}

void ChildProcess::closeInput() { m_process.closeWriteChannel(); }

void ChildProcess::writeLine(const QString &line) { m_process.write(line.toUtf8() + '\n'); }

void ChildProcess::kill() { m_process.kill(); }

void ChildProcess::readLines()
{
    // Output comes in arbitrary pieces: "ab\ncd" adds the line "ab" and keeps "cd" until its
    // newline arrives. Decoding whole lines keeps a multi-byte UTF-8 character from being split.
    m_partial += m_process.readAllStandardOutput();
    int end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_partial.left(end));
        m_partial.remove(0, end + 1);
    }
}

QObject *ChildProcesses::start(const QString &program, const QStringList &arguments,
                               const QVariantMap &environment)
{
    auto *child = new ChildProcess;
    QQmlEngine::setObjectOwnership(child, QQmlEngine::JavaScriptOwnership);
    if (!child->start(program, arguments, environment)) {
        delete child;
        return nullptr;
    }
    return child;
}

QString ChildProcesses::applicationName() const { return QCoreApplication::applicationName(); }
