// What one process of the application keeps, the next one finds: the local store, the
// running timers, favourites and the sign-in (its secrets in the secure store). And no
// secret ever reaches the debug output. Each step runs in a process of its own against the
// fake Jira of this process; all share this test's private home directory.
#include "fakejira.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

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

    std::unique_ptr<FakeJira> m_server;
    QString m_keychainName;
    const QString m_password = QStringLiteral("pw-%1").arg(QUuid::createUuid().toString(QUuid::Id128));

private slots:
    void init()
    {
        m_keychainName = QStringLiteral("ZoluStoreTest-")
                + QUuid::createUuid().toString(QUuid::WithoutBraces);
        startServer();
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
        for (const QString &secret : { code, m_server->lastAccessToken(),
                                       m_server->lastRefreshToken(), QString("test-secret") })
            QVERIFY2(!cloud.log.contains(secret), qPrintable(secret));
    }
};

QTEST_GUILESS_MAIN(TestZoluStore)
#include "tst_zolustore.moc"
