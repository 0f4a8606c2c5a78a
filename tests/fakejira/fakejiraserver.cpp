// The fake Jira on its own, for measuring the application by hand or from a script: listens on
// 127.0.0.1 (a port of its own choosing), writes its base URL as the first line of standard
// output and serves until standard input closes or the process is ended.
//
//   fakejiraserver [--user NAME] [--password TEXT] [--worklogs N] [--days D] [--issues K]
//                  [--comment TEXT] [--busy B]
//
// The user owns N worklogs spread evenly over the last D days, on K issues, commented "TEXT n".
// A busy Jira (B > 0) holds B worklogs more over the last 13 days, nearly all of 300
// colleagues: one in a thousand is the user's, with the mark the application gives its own.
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
    const QCommandLineOption comment(QStringLiteral("comment"),
                                     QStringLiteral("Comments, followed by a number."),
                                     QStringLiteral("text"), QStringLiteral("Work"));
    const QCommandLineOption busy(QStringLiteral("busy"),
                                  QStringLiteral("Worklogs of colleagues in the last 13 days."),
                                  QStringLiteral("count"), QStringLiteral("0"));
    parser.addOptions({ user, password, worklogs, days, issues, comment, busy });
    parser.process(app);

    FakeJira jira;
    // Listening first: the colleagues' avatars are addresses on it.
    if (!jira.start()) {
        QTextStream(stderr) << "fakejiraserver: cannot listen: " << jira.errorString() << '\n';
        return 1;
    }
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
                          { "comment",
                            parser.value(comment) + QStringLiteral(" %1").arg(i + 1) } });
    }
    const int busyCount = qMax(0, parser.value(busy).toInt());
    const qint64 busySpan = qint64(13) * 24 * 3600 * 1000;
    for (int i = 0; i < busyCount; ++i) {
        const QDateTime started = now.addMSecs(-busySpan + busySpan * i / busyCount);
        QVariantMap worklog{ { "issueId", QString::number(20000 + i % issueCount) },
                             { "started",
                               started.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                                       + QStringLiteral("+0000") },
                             { "timeSpentSeconds", 1800 },
                             { "comment", parser.value(comment) + QStringLiteral(" %1").arg(i) } };
        if (i % 1000 == 500) {
            worklog.insert("author", name);
            const QVariantMap mark{ { "mark", QStringLiteral("bench-mark-%1").arg(i) } };
            worklog.insert("properties", QVariantList{ QVariantMap{
                                                 { "key", QStringLiteral("zolu-attempt") },
                                                 { "value", mark } } });
        } else {
            const QString colleague = QString::number(i % 300);
            worklog.insert("authorObject",
                           QVariantMap{ { "accountId",
                                          QStringLiteral("acc-colleague-") + colleague },
                                        { "name", QStringLiteral("colleague") + colleague },
                                        { "key", QStringLiteral("colleague") + colleague },
                                        { "displayName", QStringLiteral("Kollegin Jürgens ")
                                                  + colleague },
                                        { "avatarUrls", QVariantMap{ { "48x48", jira.baseUrl()
                                                  + QStringLiteral("/avatar/") + colleague } } } });
        }
        jira.addWorklog(worklog);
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
