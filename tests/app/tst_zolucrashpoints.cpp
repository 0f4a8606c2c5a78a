// A crash at any store write of a sign-in or a sign-out keeps each worklog on its way to Jira
// exactly once, and the next start brings it to Jira exactly once; a crash at any store write
// of a timer stop Jira confirms, of a first synchronisation over several pages, or of a burst
// of changes loses none of them, doubles none, and never leaves a sync point on disk past a
// worklog the stored ones lack (the saved worklogs are written less often than the rest); and
// one at any store write of a deletion never lets a copy Jira saves late bring the worklog
// back.
// The data model runs in a child process that kills itself (SIGKILL) right after its store's
// Nth commit, for every N from the first commit to the last; a second process then starts on
// what the store holds.
#include "fakejira.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

class TestZoluCrashPoints : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        QJsonObject result;
        bool crashed = false;
        bool ok = false;
        QString log;
    };

    Run run(const QString &dataHome, const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZOLU_TEST_KEYCHAIN_NAME"), m_keychainName);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(environment);
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral(ZOLUPROBE_PATH),
                      QStringList{ QStringLiteral(CRASHPOINTS_PATH) }
                              + QStringList{ arguments.first(), m_server->baseUrl(),
                                             m_password }
                              + arguments.mid(1));
        // The fake Jira answers from this process's event loop while the child runs.
        if (!finished.wait(90000))
            process.kill();
        Run outcome;
        outcome.crashed = process.exitStatus() == QProcess::CrashExit;
        outcome.log = QString::fromUtf8(process.readAllStandardError());
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        outcome.result = QJsonDocument::fromJson(lines.last()).object();
        outcome.ok = !outcome.crashed && process.exitCode() == 0;
        return outcome;
    }

    static bool copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + path.mid(from.size());
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
                return false;
        }
        return true;
    }

    // The worklogs in Jira that hold the stopped worklog's comment.
    QStringList worklogsInJira() const
    {
        QStringList ids;
        const QVariantList worklogs = m_server->worklogs();
        for (const QVariant &worklog : worklogs) {
            const QVariantMap map = worklog.toMap();
            if (map.value("comment").toString() == m_comment)
                ids << map.value("id").toString();
        }
        return ids;
    }

    int createdInJira() const
    {
        int created = 0;
        const QVariantList worklogs = m_server->createdWorklogs();
        for (const QVariant &worklog : worklogs)
            created += worklog.toMap().value("comment").toString() == m_comment ? 1 : 0;
        return created;
    }

    static int entriesWithMark(const QJsonObject &stored, const QString &mark)
    {
        int count = 0;
        const QJsonArray unsent = stored.value("unsent").toArray();
        for (const QJsonValue &entry : unsent)
            count += entry.toObject().value("mark").toString() == mark ? 1 : 0;
        return count;
    }

    // Why the stored sync point stands past a worklog of Jira's that the stored ones lack ("" when
    // it does not): the next synchronisation would never bring that worklog.
    QString syncPointAhead(const QJsonObject &stored) const
    {
        const QString until = stored.value("updatedUntil").toString();
        if (until.isEmpty())
            return QString();
        const QDateTime point = QDateTime::fromString(until, Qt::ISODateWithMs);
        const QJsonArray saved = stored.value("saved").toArray();
        const QVariantList worklogs = m_server->worklogs();
        for (const QVariant &worklog : worklogs) {
            const QVariantMap map = worklog.toMap();
            // Jira's form: milliseconds and "+0000".
            QDateTime updated = QDateTime::fromString(map.value("updated").toString().left(23),
                                                      QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
            updated.setTimeSpec(Qt::UTC);
            if (updated <= point && !saved.contains(QJsonValue(map.value("id").toString())))
                return QStringLiteral("the sync point %1 passes worklog %2 (%3), not stored")
                        .arg(until, map.value("id").toString(), map.value("updated").toString());
        }
        return QString();
    }

    void startServer()
    {
        m_keychainName = QStringLiteral("ZoluCrashPoints-")
                + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_server.reset(new FakeJira);
        QVERIFY(m_server->start());
        m_server->addUser({ { "name", "alice" }, { "password", m_password },
                            { "accountId", "acc-alice" } });
        m_server->addIssue({ { "id", "10001" }, { "key", "PRJ-1" }, { "summary", "Login" } });
    }

    // A fresh Jira that saves the stop's first POST late, and the run of `prepare` on a new
    // store in `dataHome`.
    Run prepareWithLateSave(const QString &dataHome, const QString &prepare)
    {
        startServer();
        m_server->saveLateNext("POST", m_postPath);
        return run(dataHome, { prepare, QStringLiteral("0") });
    }

    std::unique_ptr<FakeJira> m_server;
    QString m_keychainName;
    const QString m_password = QStringLiteral("pw-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString m_comment = QStringLiteral("Stopped before the crash");
    const QString m_postPath = QStringLiteral("/issue/10001/worklog");

private slots:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("SARVO_TEST_KEYRING"))
            QSKIP("the password of a stored sign-in lies in the secure store");
    }

    void everyCommit_data()
    {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("step");
        // Where Jira does not confirm the stop before the counted action either.
        QTest::addColumn<bool>("failAgain");
        QTest::newRow("sign-in") << "prepare-out" << "signin" << false;
        QTest::newRow("sign-out") << "prepare-in" << "signout" << true;
    }

    void everyCommit()
    {
        QFETCH(QString, prepare);
        QFETCH(QString, step);
        QFETCH(bool, failAgain);
        startServer();

        QTemporaryDir prepared;
        m_server->failNext("POST", m_postPath, 503);
        const Run start = run(prepared.path(), { prepare, "0" });
        QVERIFY2(start.ok, qPrintable(start.log));
        const QJsonArray marks = start.result.value("marks").toArray();
        QCOMPARE(marks.size(), 1);
        const QString mark = marks.first().toString();
        QVERIFY(!mark.isEmpty());
        QCOMPARE(createdInJira(), 0);

        int commits = 0;
        for (int crashAt = 1;; ++crashAt) {
            QVERIFY2(crashAt < 500, "the action never ends");
            QTemporaryDir dataHome;
            QVERIFY(copyTree(prepared.path(), dataHome.path()));
            for (const QString &id : worklogsInJira())
                m_server->removeWorklog(id);
            const int createdBefore = createdInJira();
            if (failAgain)
                m_server->failNext("POST", m_postPath, 503);

            const Run crashing = run(dataHome.path(), { step, QString::number(crashAt) });
            if (!crashing.crashed) {
                QVERIFY2(crashing.ok, qPrintable(crashing.log));
                commits = crashAt - 1;
                break;
            }
            const QStringList inJiraAtCrash = worklogsInJira();

            const Run recovery = run(dataHome.path(), { "recover", "0" });
            const QByteArray where = QStringLiteral("crash after commit %1 of the %2")
                                             .arg(crashAt).arg(step).toUtf8();
            QVERIFY2(recovery.ok, where + "\n" + recovery.log.right(4000).toUtf8());
            // The crash left the worklog under one key, or already in Jira and under at most
            // one key; never under two, never nowhere.
            const int keptAtCrash = entriesWithMark(recovery.result.value("before").toObject(),
                                                    mark);
            QVERIFY2(keptAtCrash <= 1, where + ": kept twice");
            QVERIFY2(keptAtCrash == 1 || inJiraAtCrash.size() == 1, where + ": lost");
            // The next start brings it to Jira once, and keeps it among the saved worklogs.
            const QStringList inJira = worklogsInJira();
            QVERIFY2(inJira.size() == 1, where + ": in Jira " + QByteArray::number(inJira.size())
                                                 + " times");
            QVERIFY2(createdInJira() - createdBefore == 1, where + ": created more than once");
            const QJsonObject after = recovery.result.value("after").toObject();
            QCOMPARE(entriesWithMark(after, mark), 0);
            QVERIFY2(after.value("saved").toArray().contains(QJsonValue(inJira.first())), where);
        }
        qInfo("%s: %d store commits, each ended by a crash", qPrintable(step), commits);
        QVERIFY(commits > 0);
    }

    // What the store holds back after Jira confirmed the changes (its copy of Jira's worklogs)
    // is lost in the crash, and nothing the user needs goes with it: the changes reach Jira and
    // the store holds them after the next start.
    void everyCommitOfABurstOfEdits()
    {
        startServer();
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            ids << m_server->addWorklog({ { "issueId", "10001" }, { "author", "alice" },
                                          { "timeSpentSeconds", 600 },
                                          { "comment", "Before" } });
        }
        QTemporaryDir prepared;
        const Run start = run(prepared.path(), { "prepare-edits", "0" });
        QVERIFY2(start.ok, qPrintable(start.log));

        int commits = 0;
        for (int crashAt = 1;; ++crashAt) {
            QVERIFY2(crashAt < 100, "the changes never end");
            QTemporaryDir dataHome;
            QVERIFY(copyTree(prepared.path(), dataHome.path()));
            const QString comment = QStringLiteral("Edited %1").arg(crashAt);
            const Run crashing = run(dataHome.path(), { "edits", QString::number(crashAt),
                                                        comment });
            if (!crashing.crashed) {
                QVERIFY2(crashing.ok, qPrintable(crashing.log));
                commits = crashAt - 1;
                break;
            }
            const Run recovery = run(dataHome.path(), { "recover", "0" });
            const QByteArray where = QStringLiteral("crash after commit %1 of the changes")
                                             .arg(crashAt).toUtf8();
            QVERIFY2(recovery.ok, where + "\n" + recovery.log.right(4000).toUtf8());
            const QJsonObject after = recovery.result.value("after").toObject();
            const QString ahead = syncPointAhead(recovery.result.value("before").toObject());
            QVERIFY2(ahead.isEmpty(), where + ": " + ahead.toUtf8());
            const QJsonObject comments = after.value("savedComments").toObject();
            for (const QString &id : std::as_const(ids)) {
                QVERIFY2(m_server->worklog(id).value("comment").toString() == comment, where);
                QVERIFY2(comments.value(id).toString() == comment, where);
            }
            QVERIFY2(after.value("pendingWrites").toArray().isEmpty(), where);
        }
        qInfo("changes: %d store commits, each ended by a crash", commits);
        QVERIFY(commits > 0);
    }

    // A timer stop Jira confirms: the worklog leaves the unsent ones in one write, and the
    // saved ones, written later with the next copies of Jira's data, get it from the next
    // synchronisation where the crash came before.
    // A stop, and a close of the application as soon as Jira confirmed a stop.
    void everyCommitOfAStop_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("stop") << "stop";
        QTest::newRow("close right after a stop") << "stop-close";
    }

    void everyCommitOfAStop()
    {
        QFETCH(QString, step);
        startServer();
        for (int i = 0; i < 3; ++i) {
            m_server->addWorklog({ { "issueId", "10001" }, { "author", "alice" },
                                   { "timeSpentSeconds", 600 }, { "comment", "Before" } });
        }
        QTemporaryDir prepared;
        const Run start = run(prepared.path(), { "prepare-edits", "0" });
        QVERIFY2(start.ok, qPrintable(start.log));

        int commits = 0;
        for (int crashAt = 1;; ++crashAt) {
            QVERIFY2(crashAt < 100, "the stop never ends");
            QTemporaryDir dataHome;
            QVERIFY(copyTree(prepared.path(), dataHome.path()));
            for (const QString &id : worklogsInJira())
                m_server->removeWorklog(id);
            const int createdBefore = createdInJira();
            const Run crashing = run(dataHome.path(), { step, QString::number(crashAt) });
            if (!crashing.crashed) {
                QVERIFY2(crashing.ok, qPrintable(crashing.log));
                const QJsonObject lost = crashing.result.value("lost").toObject();
                for (auto it = lost.constBegin(); it != lost.constEnd(); ++it)
                    QCOMPARE(it.value().toInt(), 0);
                commits = crashAt - 1;
                break;
            }
            const Run recovery = run(dataHome.path(), { "recover", "0" });
            const QByteArray where = QStringLiteral("crash after commit %1 of the stop")
                                             .arg(crashAt).toUtf8();
            QVERIFY2(recovery.ok, where + "\n" + recovery.log.right(4000).toUtf8());
            const QString ahead = syncPointAhead(recovery.result.value("before").toObject());
            QVERIFY2(ahead.isEmpty(), where + ": " + ahead.toUtf8());
            // The stop reaches Jira once (the timer stays where the crash came before the
            // stop was on disk, and then nothing of it went out) and is kept.
            const QStringList inJira = worklogsInJira();
            const QJsonObject after = recovery.result.value("after").toObject();
            QVERIFY2(inJira.size() <= 1, where + ": in Jira twice");
            QVERIFY2(createdInJira() - createdBefore == inJira.size(), where + ": created twice");
            QVERIFY2(after.value("unsent").toArray().isEmpty(), where);
            if (inJira.isEmpty())
                continue;
            QVERIFY2(after.value("saved").toArray().contains(QJsonValue(inJira.first())), where);
            QVERIFY2(syncPointAhead(after).isEmpty(), where);
        }
        qInfo("%s: %d store commits, each ended by a crash", qPrintable(step), commits);
        QVERIFY(commits > 0);
    }

    // A first synchronisation over several pages: its pages reach the disk in one write with
    // their sync points, so that a crash leaves either none or all of them.
    void everyCommitOfASynchronisation()
    {
        startServer();
        m_server->setPageSize(2);
        QStringList ids;
        for (int i = 0; i < 7; ++i) {
            const QString comment = QStringLiteral("Synchronised %1").arg(i);
            ids << m_server->addWorklog({ { "issueId", "10001" }, { "author", "alice" },
                                          { "timeSpentSeconds", 600 }, { "comment", comment } });
        }
        int commits = 0;
        for (int crashAt = 1;; ++crashAt) {
            QVERIFY2(crashAt < 100, "the synchronisation never ends");
            QTemporaryDir dataHome;
            const Run crashing = run(dataHome.path(), { "signin", QString::number(crashAt) });
            if (!crashing.crashed) {
                QVERIFY2(crashing.ok, qPrintable(crashing.log));
                commits = crashAt - 1;
                break;
            }
            const Run recovery = run(dataHome.path(), { "recover", "0" });
            const QByteArray where = QStringLiteral("crash after commit %1 of the sign-in")
                                             .arg(crashAt).toUtf8();
            QVERIFY2(recovery.ok, where + "\n" + recovery.log.right(4000).toUtf8());
            const QString ahead = syncPointAhead(recovery.result.value("before").toObject());
            QVERIFY2(ahead.isEmpty(), where + ": " + ahead.toUtf8());
            const QJsonArray saved = recovery.result.value("after").toObject()
                                             .value("saved").toArray();
            for (const QString &id : std::as_const(ids))
                QVERIFY2(saved.contains(QJsonValue(id)), where + ": lost " + id.toUtf8());
        }
        qInfo("synchronisation: %d store commits, each ended by a crash", commits);
        QVERIFY(commits > 0);
    }

    // A stop whose first POST Jira saves late is sent again and confirmed. Whatever commit of
    // that settle the crash follows, once the late save is carried out Jira holds the stop
    // once: the confirmed stop leaves the unsent ones together with its settled mark, by
    // which the late copy is known as its own.
    void everyCommitOfASettle()
    {
        int commits = 0;
        for (int crashAt = 1;; ++crashAt) {
            QVERIFY2(crashAt < 100, "the settle never ends");
            QTemporaryDir dataHome;
            const Run start = prepareWithLateSave(dataHome.path(), "prepare-settle");
            QVERIFY2(start.ok, qPrintable(start.log));
            QCOMPARE(m_server->lateSavesWaiting(), 1);
            QCOMPARE(worklogsInJira(), QStringList());

            const Run crashing = run(dataHome.path(), { "settle", QString::number(crashAt) });
            const QByteArray where = QStringLiteral("crash after commit %1 of the settle")
                                             .arg(crashAt).toUtf8();
            if (!crashing.crashed)
                QVERIFY2(crashing.ok, qPrintable(crashing.log));
            QCOMPARE(m_server->carryOutLateSaves(), 1);
            const Run recovery = run(dataHome.path(), { "recover", "0" });
            QVERIFY2(recovery.ok, where + "\n" + recovery.log.right(4000).toUtf8());
            const QStringList left = worklogsInJira();
            QVERIFY2(left.size() == 1, where + ": in Jira " + QByteArray::number(left.size())
                                               + " times");
            QVERIFY2(recovery.result.value("after").toObject().value("saved").toArray()
                             .contains(QJsonValue(left.first())),
                     where);
            if (!crashing.crashed) {
                commits = crashAt - 1;
                break;
            }
        }
        qInfo("settle: %d store commits, each ended by a crash", commits);
        QVERIFY(commits > 0);
    }

    // The user deletes a stop's worklog while a copy of it that Jira saves late is still to
    // come. Whatever commit the crash follows, the deletion is either not begun (the worklog
    // stays, and the late copy goes as a copy of it) or made, and then the late copy goes too:
    // the stop never comes back as the copy.
    void everyCommitOfADeletion()
    {
        int commits = 0;
        for (int crashAt = 1;; ++crashAt) {
            QVERIFY2(crashAt < 100, "the deletion never ends");
            QTemporaryDir dataHome;
            const Run start = prepareWithLateSave(dataHome.path(), "prepare-deletion");
            QVERIFY2(start.ok, qPrintable(start.log));
            const QJsonArray confirmed = start.result.value("confirmed").toArray();
            QCOMPARE(confirmed.size(), 1);
            const QString kept = confirmed.first().toString();
            QCOMPARE(worklogsInJira(), QStringList{ kept });
            QCOMPARE(m_server->lateSavesWaiting(), 1);

            const Run crashing = run(dataHome.path(), { "deletion", QString::number(crashAt),
                                                        kept });
            if (!crashing.crashed) {
                QVERIFY2(crashing.ok, qPrintable(crashing.log));
                QCOMPARE(m_server->carryOutLateSaves(), 1);
                const Run after = run(dataHome.path(), { "recover", "0" });
                QVERIFY2(after.ok, qPrintable(after.log));
                QCOMPARE(worklogsInJira(), QStringList());
                commits = crashAt - 1;
                break;
            }
            const bool deletedAtCrash = !worklogsInJira().contains(kept);
            QCOMPARE(m_server->carryOutLateSaves(), 1);
            QCOMPARE(worklogsInJira().size(), deletedAtCrash ? 1 : 2);
            const Run recovery = run(dataHome.path(), { "recover", "0" });
            const QByteArray where = QStringLiteral("crash after commit %1 of the deletion")
                                             .arg(crashAt).toUtf8();
            QVERIFY2(recovery.ok, where + "\n" + recovery.log.right(4000).toUtf8());
            const QStringList left = worklogsInJira();
            QVERIFY2(left.isEmpty() || left == QStringList{ kept },
                     where + ": left in Jira " + left.join(", ").toUtf8());
            QVERIFY2(!deletedAtCrash || left.isEmpty(), where + ": the late copy came back");
            QVERIFY2(recovery.result.value("after").toObject().value("pendingWrites").toArray()
                             .isEmpty(),
                     where);
        }
        qInfo("deletion: %d store commits, each ended by a crash", commits);
        QVERIFY(commits > 0);
    }
};

QTEST_GUILESS_MAIN(TestZoluCrashPoints)
#include "tst_zolucrashpoints.moc"
