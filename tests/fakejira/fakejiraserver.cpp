// The fake Jira on its own, for measuring the application by hand or from a script: listens on
// 127.0.0.1 (a port of its own choosing), writes its base URL as the first line of standard
// output and serves until standard input closes or the process is ended.
//
//   fakejiraserver [--user NAME] [--password TEXT] [--worklogs N] [--days D] [--issues K]
//
// The user owns N worklogs spread evenly over the last D days, on K issues.
#include "fakejira.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The fake Jira of the tests, on its own."));
    parser.addHelpOption();
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name."),
                                  QStringLiteral("name"), QStringLiteral("bench"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password."),
                                      QStringLiteral("text"), QStringLiteral("bench-password"));
    const QCommandLineOption worklogs(QStringLiteral("worklogs"),
                                      QStringLiteral("Worklogs of the user."),
                                      QStringLiteral("count"), QStringLiteral("1000"));
    const QCommandLineOption days(QStringLiteral("days"),
                                  QStringLiteral("Days the worklogs are spread over."),
                                  QStringLiteral("count"), QStringLiteral("30"));
    const QCommandLineOption issues(QStringLiteral("issues"),
                                    QStringLiteral("Issues the worklogs are on."),
                                    QStringLiteral("count"), QStringLiteral("40"));
    parser.addOptions({ user, password, worklogs, days, issues });
    parser.process(app);

    FakeJira jira;
    const QString name = parser.value(user);
    jira.addUser({ { "name", name }, { "password", parser.value(password) },
                   { "key", name }, { "displayName", QStringLiteral("Bench User") },
                   { "emailAddress", name + QStringLiteral("@example.com") } });
    const int issueCount = qMax(1, parser.value(issues).toInt());
    for (int i = 0; i < issueCount; ++i) {
        jira.addIssue({ { "id", QString::number(20000 + i) },
                        { "key", QStringLiteral("BEN-%1").arg(i + 1) },
                        { "summary", QStringLiteral("Bench issue number %1").arg(i + 1) } });
    }
    const int worklogCount = qMax(0, parser.value(worklogs).toInt());
    const qint64 span = qint64(qMax(1, parser.value(days).toInt())) * 24 * 3600 * 1000;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < worklogCount; ++i) {
        const QDateTime started = now.addMSecs(-span * (i + 1) / (worklogCount + 1));
        jira.addWorklog({ { "issueId", QString::number(20000 + i % issueCount) },
                          { "author", name },
                          { "started", started.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                                    + QStringLiteral("+0000") },
                          { "timeSpentSeconds", 900 + (i % 8) * 900 },
                          { "comment", QStringLiteral("Work %1").arg(i + 1) } });
    }
    if (!jira.start()) {
        QTextStream(stderr) << "fakejiraserver: cannot listen: " << jira.errorString() << '\n';
        return 1;
    }
    QTextStream(stdout) << jira.baseUrl() << Qt::endl;
    // Each request as it arrives, with the wall-clock time, for lining up with a client's.
    if (qEnvironmentVariableIsSet("FAKEJIRA_LOG_REQUESTS")) {
        QObject::connect(&jira, &FakeJira::requestReceived, &app, [](const QVariantMap &request) {
            QTextStream(stderr) << QDateTime::currentMSecsSinceEpoch() << ' '
                                << request.value("method").toString() << ' '
                                << request.value("path").toString() << Qt::endl;
        });
    }

    // Ends with its parent's end of the pipe.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
