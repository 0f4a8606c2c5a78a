// Pictures from the signed-in Jira carry its authorisation; nothing else ever does.
#include "fakejira.h"
#include "jiraimageaccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestJiraImageAccess : public QObject
{
    Q_OBJECT

private slots:
    void authorizationOnlyForTheSite_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("authorized");

        QTest::newRow("same site") << "https://jira.example.com" << "https://jira.example.com/images/a.png" << true;
        QTest::newRow("host in other case") << "https://jira.example.com" << "https://JIRA.example.com/a.png" << true;
        QTest::newRow("default port written out") << "https://jira.example.com" << "https://jira.example.com:443/a.png" << true;
        QTest::newRow("other host") << "https://jira.example.com" << "https://avatars.example.net/a.png" << false;
        QTest::newRow("host as suffix") << "https://jira.example.com" << "https://jira.example.com.evil.net/a.png" << false;
        QTest::newRow("other port") << "https://jira.example.com" << "https://jira.example.com:8443/a.png" << false;
        QTest::newRow("plain http to an https site") << "https://jira.example.com" << "http://jira.example.com/a.png" << false;
        QTest::newRow("below the context path") << "https://host/jira/" << "https://host/jira/images/a.png" << true;
        QTest::newRow("context path without slash") << "https://host/jira" << "https://host/jira/images/a.png" << true;
        QTest::newRow("beside the context path") << "https://host/jira" << "https://host/jiraother/a.png" << false;
        QTest::newRow("outside the context path") << "https://host/jira/" << "https://host/other/a.png" << false;
        QTest::newRow("a file") << "https://jira.example.com" << "file:///etc/passwd" << false;
        QTest::newRow("no site") << "" << "https://jira.example.com/a.png" << false;
        QTest::newRow("site that is not http") << "ftp://jira.example.com" << "ftp://jira.example.com/a.png" << false;
    }

    void authorizationOnlyForTheSite()
    {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QFETCH(bool, authorized);

        JiraImageAccess access;
        access.setCredentials(base, QStringLiteral("Basic YTpi"));
        QCOMPARE(access.authorizationFor(QUrl(url)).isEmpty(), !authorized);
        access.clearCredentials();
        QVERIFY(access.authorizationFor(QUrl(url)).isEmpty());
    }

    // Over real sockets: the fake Jira gives its pictures only to a signed-in session, and the
    // managers the factory makes (one per loading thread) send the session along.
    void picturesReachTheSignedInSession()
    {
        FakeJira jira;
        QVERIFY(jira.start());
        jira.addUser({ { "name", "alice" }, { "password", "secret" } });
        const QUrl picture(jira.baseUrl() + QStringLiteral("/avatar/alice.png"));

        JiraImageAccess access;
        std::unique_ptr<QNetworkAccessManager> manager(access.create(nullptr));
        const auto fetch = [&](const QUrl &url) {
            std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(url)));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            if (!finished.wait(10000))
                return -1;
            return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        };
        QCOMPARE(fetch(picture), 401);
        access.setCredentials(jira.baseUrl(), QStringLiteral("Basic ")
                                      + QString::fromLatin1(QByteArray("alice:secret").toBase64()));
        QCOMPARE(fetch(picture), 200);
        access.clearCredentials();
        QCOMPARE(fetch(picture), 401);
    }
};

QTEST_MAIN(TestJiraImageAccess)
#include "tst_jiraimageaccess.moc"
