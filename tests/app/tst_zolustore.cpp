// What one process of the application keeps, the next one finds: the local store, the
// running timers, favourites and the sign-in (its secrets in the secure store). And no
// secret ever reaches the debug output. A store damaged between two runs, or one that cannot
// be written (a read-only or full file system), is told in plain words and loses nothing that
// was on disk. Each step runs in a process of its own against the fake Jira of this process;
// all share this test's private home directory unless a test gives them a data folder.
#include "fakejira.h"
#include "storedamage.h"

#include <QDir>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

class TestZoluStore : public QObject
{
    Q_OBJECT

private:
    struct Step
    {
        QJsonObject result;
        QString log;
        int exitCode = -1;
    };

    Step run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZOLU_TEST_KEYCHAIN_NAME"), m_keychainName);
        if (!m_dataHome.isEmpty())
            environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
        process.setProcessEnvironment(environment);
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral(ZOLUPROBE_PATH),
                      QStringList{ QStringLiteral(SCENARIO_PATH) } + arguments);
        // The fake Jira answers from this process's event loop while the step runs.
        if (!finished.wait(90000))
            process.kill();
        Step step;
        step.exitCode = process.exitCode();
        step.log = QString::fromUtf8(process.readAllStandardError());
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        step.result = QJsonDocument::fromJson(lines.last()).object();
        if (step.exitCode != 0)
            qWarning().noquote() << "step failed" << arguments << step.log;
        return step;
    }

    static bool keyring() { return qEnvironmentVariableIsSet("SARVO_TEST_KEYRING"); }

    // Runs a step while this process holds the store `databaseFile` in a transaction of its
    // own, as another program would: from the start, or once the step writes `take` to
    // standard error; it lets go once the step writes `release` there, or ends.
    Step runHolding(const QStringList &arguments, const QString &databaseFile,
                    const QString &release, const QString &take = QString())
    {
        Step step;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
            holder.setDatabaseName(databaseFile);
            if (!holder.open())
                return step;
            QSqlQuery hold(holder);
            bool taken = take.isEmpty();
            bool held = taken && hold.exec("BEGIN EXCLUSIVE");
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ZOLU_TEST_KEYCHAIN_NAME"), m_keychainName);
            if (!m_dataHome.isEmpty())
                environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
            process.setProcessEnvironment(environment);
            QSignalSpy finished(&process, &QProcess::finished);
            connect(&process, &QProcess::readyReadStandardError, this, [&] {
                step.log += QString::fromUtf8(process.readAllStandardError());
                if (!taken && step.log.contains(take)) {
                    taken = true;
                    held = hold.exec("BEGIN EXCLUSIVE");
                }
                if (held && !release.isEmpty() && step.log.contains(release)) {
                    held = false;
                    hold.exec("ROLLBACK");
                }
            });
            process.start(QStringLiteral(ZOLUPROBE_PATH),
                          QStringList{ QStringLiteral(SCENARIO_PATH) } + arguments);
            if (!finished.wait(90000))
                process.kill();
            if (held)
                hold.exec("ROLLBACK");
            step.exitCode = process.exitCode();
            step.log += QString::fromUtf8(process.readAllStandardError());
            const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
            step.result = QJsonDocument::fromJson(lines.last()).object();
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
        return step;
    }

    // Every file under this test's home and XDG directories (the stores, the HTTP client's
    // cookies and cache, the browser engine's profile) that holds one of the secrets, plain
    // or in the Base64 form of a basic authorisation.
    static QStringList filesHolding(const QStringList &secrets)
    {
        QStringList roots{ QDir::homePath() };
        for (const char *variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                      "XDG_RUNTIME_DIR" }) {
            if (qEnvironmentVariableIsSet(variable))
                roots << qEnvironmentVariable(variable);
        }
        QStringList found;
        for (const QString &root : std::as_const(roots)) {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray content = file.readAll();
                for (const QString &secret : secrets) {
                    if (content.contains(secret.toUtf8())
                        || content.contains(secret.toUtf8().toBase64()))
                        found << path + QStringLiteral(" holds ") + secret;
                }
            }
        }
        return found;
    }

    void startServer()
    {
        m_server.reset(new FakeJira);
        QVERIFY(m_server->start());
        m_server->addUser({ { "name", "alice" }, { "password", m_password },
                            { "accountId", "acc-alice" } });
        m_server->addIssue({ { "id", "10001" }, { "key", "PRJ-1" }, { "summary", "Login" } });
        m_server->addSite({ { "id", "site-1" }, { "name", "acme" },
                            { "url", "https://acme.example.net" } });
        QVariantMap worklog{ { "issueId", "10001" }, { "author", "alice" },
                             { "timeSpentSeconds", 600 } };
        m_server->addWorklog(worklog);
    }

    // The data model's store (the configured identifier and a hyphen) under the data folder.
    QString storeBase() const { return StoreDamage::findBase(m_dataHome, "net.zolu.tests-"); }

    static QString integrity(const QString &databaseFile)
    {
        QString result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "integrity");
            db.setDatabaseName(databaseFile);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec("PRAGMA integrity_check") && query.next())
                    result = query.value(0).toString();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase("integrity");
        return result;
    }

    // A small file system of its own as the data folder, so that it can be made read-only or
    // full; only where this process may mount one (as root, which the CI runs as).
    bool mountDataFolder()
    {
        m_mountRoot.reset(new QTemporaryDir);
        const QString point = m_mountRoot->filePath("data");
        if (!QDir().mkpath(point)
            || QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=4m,mode=0755", "tmpfs",
                                            point })
                    != 0)
            return false;
        m_mountPoint = point;
        m_dataHome = point;
        return true;
    }

    bool remount(const QString &mode)
    {
        return QProcess::execute("mount", { "-o", "remount," + mode, m_mountPoint }) == 0;
    }

    // Fills the data folder's file system to the last page.
    bool fill()
    {
        QFile filler(m_mountPoint + "/filler");
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray chunk(4096, 'x');
        while (filler.write(chunk) == chunk.size() && filler.flush()) { }
        filler.close();
        QFile probe(m_mountPoint + "/probe");
        return !(probe.open(QIODevice::WriteOnly) && probe.write(chunk) == chunk.size()
                 && probe.flush());
    }

    // Makes the data folder unwritable in the given way, or writable again ("").
    bool makeUnwritable(const QString &how)
    {
        if (how == "read-only")
            return remount("ro");
        if (how == "full")
            return fill();
        if (!remount("rw"))
            return false;
        QFile::remove(m_mountPoint + "/probe");
        return !QFileInfo::exists(m_mountPoint + "/filler")
                || QFile::remove(m_mountPoint + "/filler");
    }

    static QString unwritableText(const QString &how)
    {
        return how == "full" ? QStringLiteral("Zolu cannot save its data: the disk is full")
                             : QStringLiteral("Zolu cannot save its data: its data folder is "
                                              "read-only");
    }

    std::unique_ptr<FakeJira> m_server;
    QString m_keychainName;
    QString m_dataHome;
    QString m_mountPoint;
    std::unique_ptr<QTemporaryDir> m_mountRoot;
    std::unique_ptr<QTemporaryDir> m_ownDataHome;
    const QString m_password = QStringLiteral("pw-%1").arg(QUuid::createUuid().toString(QUuid::Id128));

    // A first sign-in in a data folder of its own, which leaves one running timer on disk.
    void signInWithOneTimer(QJsonArray *timers, QString *base)
    {
        m_ownDataHome.reset(new QTemporaryDir);
        m_dataHome = m_ownDataHome->path();
        const Step first = run({ "basic", m_server->baseUrl(), m_password });
        QCOMPARE(first.exitCode, 0);
        *timers = first.result.value("runningTimers").toArray();
        QCOMPARE(timers->size(), 1);
        *base = storeBase();
        QVERIFY(!base->isEmpty());
    }

private slots:
    void init()
    {
        m_keychainName = QStringLiteral("ZoluStoreTest-")
                + QUuid::createUuid().toString(QUuid::WithoutBraces);
        startServer();
    }

    void cleanup()
    {
        if (!m_mountPoint.isEmpty()) {
            QProcess::execute("umount", { "-l", m_mountPoint });
            m_mountPoint.clear();
        }
        m_mountRoot.reset();
        m_ownDataHome.reset();
        m_dataHome.clear();
    }

    // The data model's store damaged between two runs: the next start says that the store
    // was reset (what could still be read is kept), and signing in and starting a timer work.
    void damagedStoreStartsAfresh_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : StoreDamage::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void damagedStoreStartsAfresh()
    {
        QFETCH(QString, kind);
        m_ownDataHome.reset(new QTemporaryDir);
        m_dataHome = m_ownDataHome->path();
        const Step first = run({ "basic", m_server->baseUrl(), m_password });
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.result.value("runningTimers").toArray().size(), 1);
        const QString base = storeBase();
        QVERIFY(!base.isEmpty());
        QVERIFY(StoreDamage::apply(kind, base));

        const bool readable = StoreDamage::leavesRowsReadable(kind);
        const Step next = run({ "store", m_server->baseUrl() });
        QCOMPARE(next.exitCode, 0);
        QVERIFY(next.result.value("storageResetPath").toString().startsWith(base + ".damaged-"));
        QCOMPARE(StoreDamage::movedAside(base).size(), 1);
        QCOMPARE(next.result.value("runningTimers").toArray(),
                 readable ? first.result.value("runningTimers").toArray() : QJsonArray());
        QCOMPARE(next.result.value("loggedIn").toBool(), readable && keyring());

        const Step signIn = run({ "signin", m_server->baseUrl(), m_password });
        QCOMPARE(signIn.exitCode, 0);
        QCOMPARE(signIn.result.value("error").toString(), QString());
        QVERIFY(signIn.result.value("loggedIn").toBool());
        QCOMPARE(signIn.result.value("storageResetPath").toString(), QString());
        QCOMPARE(signIn.result.value("savedWorklogs").toArray().size(), 1);

        if (keyring()) {
            const Step start = run({ "start", m_server->baseUrl() });
            QCOMPARE(start.exitCode, 0);
            const QString second = "UNSAVED_" + QCryptographicHash::hash("second",
                                                       QCryptographicHash::Md5).toHex();
            QVERIFY(start.result.value("runningTimers").toArray().contains(second));
            QVERIFY(start.result.value("rows").toArray().contains(second));
            QCOMPARE(start.result.value("created").toString(), QString("created"));
        }
    }

    // A sign-in whose store cannot be written fails with the reason, instead of waiting for
    // ever, and keeps nothing.
    void signInOnUnwritableStoreFailsWithTheReason_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("full") << "full";
    }

    void signInOnUnwritableStoreFailsWithTheReason()
    {
        QFETCH(QString, how);
        if (!mountDataFolder())
            QSKIP("no file system of its own can be mounted here (needs root)");
        QVERIFY(makeUnwritable(how));

        const Step signIn = run({ "signin", m_server->baseUrl(), m_password });
        QCOMPARE(signIn.exitCode, 0);
        QCOMPARE(signIn.result.value("error").toString(), unwritableText(how));
        QCOMPARE(signIn.result.value("loggedIn").toBool(), false);
        QVERIFY(signIn.result.value("storageMessages").toArray().contains(unwritableText(how)));

        // Once the store can be written, the sign-in works.
        QVERIFY(makeUnwritable(QString()));
        const Step again = run({ "signin", m_server->baseUrl(), m_password });
        QCOMPARE(again.exitCode, 0);
        QVERIFY(again.result.value("loggedIn").toBool());
    }

    // A timer started while the store cannot be written is not shown as running, the user is
    // told why, and what was stored before is all there afterwards.
    void timerOnUnwritableStoreIsNotShownRunning_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("full") << "full";
    }

    void timerOnUnwritableStoreIsNotShownRunning()
    {
        QFETCH(QString, how);
        if (!keyring())
            QSKIP("the password of a stored sign-in lies in the secure store");
        if (!mountDataFolder())
            QSKIP("no file system of its own can be mounted here (needs root)");
        const Step first = run({ "basic", m_server->baseUrl(), m_password });
        QCOMPARE(first.exitCode, 0);
        const QJsonArray timers = first.result.value("runningTimers").toArray();
        QCOMPARE(timers.size(), 1);
        QVERIFY(makeUnwritable(how));

        const Step start = run({ "start", m_server->baseUrl() });
        QCOMPARE(start.exitCode, 0);
        QVERIFY(start.result.value("loggedIn").toBool());
        QCOMPARE(start.result.value("runningTimers").toArray(), timers);
        const QString second = "UNSAVED_" + QCryptographicHash::hash("second",
                                                   QCryptographicHash::Md5).toHex();
        QVERIFY(!start.result.value("rows").toArray().contains(second));
        QVERIFY(start.result.value("rows").toArray().contains(timers.at(0)));
        QVERIFY2(start.result.value("storageMessages").toArray().contains(unwritableText(how)),
                 qPrintable(start.log.right(3000)));
        // A worklog entered meanwhile is refused with the reason, not sent without a copy kept.
        QCOMPARE(start.result.value("created").toString(), "Error: " + unwritableText(how));

        QVERIFY(makeUnwritable(QString()));
        const QString base = storeBase();
        QCOMPARE(integrity(base + ".sqlite"), QString("ok"));
        const Step after = run({ "store", m_server->baseUrl() });
        QCOMPARE(after.exitCode, 0);
        QCOMPARE(after.result.value("runningTimers").toArray(), timers);
        QCOMPARE(after.result.value("savedWorklogs").toArray(),
                 first.result.value("savedWorklogs").toArray());
        QVERIFY(after.result.value("favorite").toBool());
        QCOMPARE(after.result.value("storageResetPath").toString(), QString());
    }

    // Another program holds the store past the store's wait while a start reads it: what it
    // could not read is not taken as nothing stored. The running timer on disk stays, and a
    // timer started once the store is free again runs beside it.
    void readOfAHeldStoreLosesNothing()
    {
        if (!keyring())
            QSKIP("the password of a stored sign-in lies in the secure store");
        QJsonArray timers;
        QString base;
        signInWithOneTimer(&timers, &base);
        if (QTest::currentTestFailed())
            return;

        const Step held = runHolding({ "held-start", m_server->baseUrl() }, base + ".sqlite",
                                     "scenario: data loaded while the store was held");
        QCOMPARE(held.exitCode, 0);
        QVERIFY2(held.log.contains("locked"), qPrintable(held.log.right(3000)));
        const QString second = "UNSAVED_" + QCryptographicHash::hash("second",
                                                   QCryptographicHash::Md5).toHex();
        const QJsonArray running = held.result.value("runningTimers").toArray();
        QVERIFY2(running.contains(timers.at(0)), qPrintable(held.log.right(3000)));
        QVERIFY(running.contains(second));

        const Step after = run({ "store", m_server->baseUrl() });
        QCOMPARE(after.exitCode, 0);
        const QJsonArray stored = after.result.value("runningTimers").toArray();
        QVERIFY(stored.contains(timers.at(0)));
        QVERIFY(stored.contains(second));
        QVERIFY(after.result.value("favorite").toBool());
    }

    // A running timer removed while another program holds the store: what closing would
    // lose counts it (it would run again at the next start), for a store that is locked.
    void discardOnAHeldStoreIsCounted()
    {
        if (!keyring())
            QSKIP("the password of a stored sign-in lies in the secure store");
        QJsonArray timers;
        QString base;
        signInWithOneTimer(&timers, &base);
        if (QTest::currentTestFailed())
            return;

        const Step held = runHolding({ "held-discard", m_server->baseUrl() }, base + ".sqlite",
                                     QString(), "scenario: hold the store now");
        QCOMPARE(held.exitCode, 0);
        const QJsonObject lost = held.result.value("lost").toObject();
        QVERIFY2(lost.value("discards").toInt() == 1, qPrintable(held.log.right(3000)));
        QCOMPARE(lost.value("worklogs").toInt(), 0);
        QCOMPARE(held.result.value("failure").toString(), QString("locked"));

        // Closed anyway: the timer runs again, as the question said.
        const Step after = run({ "store", m_server->baseUrl() });
        QCOMPARE(after.exitCode, 0);
        QCOMPARE(after.result.value("runningTimers").toArray(), timers);
    }

    // The data folder and the store holding the user's worklogs are the user's alone.
    void storeIsTheUsersAlone()
    {
        m_ownDataHome.reset(new QTemporaryDir);
        m_dataHome = m_ownDataHome->path();
        QCOMPARE(run({ "basic", m_server->baseUrl(), m_password }).exitCode, 0);
        const QString base = storeBase();
        QVERIFY(!base.isEmpty());
        for (const char *suffix : { ".sqlite", ".ini" })
            QCOMPARE(QFileInfo(base + suffix).permissions() & 0x7077,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir dir = QFileInfo(base).absoluteDir();
        for (int level = 0; level < 4; ++level) {
            QCOMPARE(QFileInfo(dir.absolutePath()).permissions() & 0x7077,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QVERIFY(dir.cdUp());
        }
    }

    void storeSurvivesTheProcess()
    {
        const Step first = run({ "basic", m_server->baseUrl(), m_password });
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.result.value("loggedIn").toBool(), true);
        QCOMPARE(first.result.value("runningTimers").toArray().size(), 1);
        QVERIFY(first.result.value("storedSecrets").toArray().isEmpty());

        const Step second = run({ "store", m_server->baseUrl() });
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.result.value("runningTimers").toArray(),
                 first.result.value("runningTimers").toArray());
        QCOMPARE(second.result.value("favorite").toBool(), true);
        QVERIFY(second.result.value("cachedIssues").toArray().contains("10001"));
        QCOMPARE(second.result.value("savedWorklogs").toArray().size(), 1);
        QCOMPARE(second.result.value("lastUpdated"), first.result.value("lastUpdated"));
        QVERIFY(second.result.value("storedSecrets").toArray().isEmpty());
        QCOMPARE(second.result.value("loggedIn").toBool(), keyring());
    }

    void storedSignInContinuesTheSynchronisation()
    {
        if (!keyring())
            QSKIP("the password of a stored sign-in lies in the secure store");
        QCOMPARE(run({ "basic", m_server->baseUrl(), m_password }).exitCode, 0);
        m_server->clearRequests();
        const Step second = run({ "request", m_server->baseUrl() });
        QCOMPARE(second.exitCode, 0);
        QVERIFY(second.result.value("loggedIn").toBool());
        const QVariantList updated = m_server->requestsTo("GET", "/rest/api/2/worklog/updated");
        QVERIFY(!updated.isEmpty());
        const QString basic = "Basic " + QString("alice:" + m_password).toUtf8().toBase64();
        QCOMPARE(updated.first().toMap().value("headers").toMap().value("authorization"),
                 QVariant(basic));
    }

    void cloudSignInSurvivesTheProcess()
    {
        if (!keyring())
            QSKIP("the tokens of a stored sign-in lie in the secure store");
        const QString code = m_server->issueAuthorizationCode("alice");
        QCOMPARE(run({ "cloud", m_server->baseUrl(), code }).exitCode, 0);
        m_server->expireAccessTokens();
        m_server->clearRequests();
        const Step second = run({ "request", m_server->baseUrl() });
        QCOMPARE(second.exitCode, 0);
        QVERIFY(second.result.value("loggedIn").toBool());
        // The stored refresh token was used after the stored access token was refused.
        QCOMPARE(m_server->requestsTo("POST", "/oauth/token").size(), 1);
        const QVariantList updated = m_server->requestsTo("GET", "/ex/jira/site-1/");
        QVERIFY(!updated.isEmpty());
        QCOMPARE(updated.last().toMap().value("headers").toMap().value("authorization"),
                 QVariant("Bearer " + m_server->lastAccessToken()));
    }

    void noSecretInTheDebugOutput()
    {
        const Step basic = run({ "basic", m_server->baseUrl(), m_password });
        QCOMPARE(basic.exitCode, 0);
        QVERIFY(basic.log.contains("[REQUEST]"));
        QVERIFY(!basic.log.contains(m_password));
        QVERIFY(!basic.log.contains(QString("alice:" + m_password).toUtf8().toBase64()));

        const QString code = m_server->issueAuthorizationCode("alice");
        // Sign out first by another keychain name: the cloud step starts signed out.
        m_keychainName += QStringLiteral("-cloud");
        const Step cloud = run({ "cloud", m_server->baseUrl(), code });
        QCOMPARE(cloud.exitCode, 0);
        QVERIFY(cloud.log.contains("[OAUTH REQUEST]"));
        QVERIFY(cloud.log.contains("Got new access token"));
        QStringList secrets{ m_password, code, m_server->lastAccessToken(),
                             m_server->lastRefreshToken(), QString("test-secret") };
        for (const QString &secret : std::as_const(secrets))
            QVERIFY2(!cloud.log.contains(secret), qPrintable(secret));

        // A refused sign-in: its password is neither logged nor kept.
        const QString wrong = QStringLiteral("wrong-%1")
                .arg(QUuid::createUuid().toString(QUuid::Id128));
        m_keychainName += QStringLiteral("-refused");
        const Step refused = run({ "refused", m_server->baseUrl(), wrong });
        QCOMPARE(refused.exitCode, 0);
        QCOMPARE(refused.result.value("loggedIn").toBool(), false);
        QVERIFY(!refused.log.contains(wrong));
        secrets << wrong;

        // A failed code exchange: the code is not in the message nor the log.
        const QString spent = code;
        const Step exchange = run({ "cloud-refused", m_server->baseUrl(), spent });
        QCOMPARE(exchange.exitCode, 0);
        QVERIFY(!exchange.result.value("error").toString().isEmpty());
        QVERIFY(!exchange.result.value("error").toString().contains(spent));
        QVERIFY(!exchange.log.contains(spent));

        if (keyring()) {
            // The stored sign-in of the cloud step, its token refused: the refresh's new
            // tokens stay out of the log as well.
            m_keychainName.chop(QStringLiteral("-refused").size());
            m_server->expireAccessTokens();
            const Step refresh = run({ "request", m_server->baseUrl() });
            QCOMPARE(refresh.exitCode, 0);
            QVERIFY(refresh.log.contains("Got refreshed access token"));
            secrets << m_server->lastAccessToken() << m_server->lastRefreshToken();
            for (const QString &secret : std::as_const(secrets))
                QVERIFY2(!refresh.log.contains(secret), qPrintable(secret));
        }

        const QStringList leaks = filesHolding(secrets);
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestZoluStore)
#include "tst_zolustore.moc"
