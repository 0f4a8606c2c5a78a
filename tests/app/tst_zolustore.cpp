// What one process of the application keeps, the next one finds: the local store, the
// running timers, favourites and the sign-in (its secrets in the secure store). And no
// secret ever reaches the debug output. Each step runs in a process of its own against the
// fake Jira of this process; all share this test's private home directory.
#include "fakejira.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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
