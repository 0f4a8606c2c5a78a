// Pictures from the signed-in Jira carry its authorisation; nothing else ever does.
#include "fakejira.h"
#include "jiraimageaccess.h"
#include "testhttpserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// What became of the picture answers of the managers a WatchedImageAccess makes.
struct AnswerRecord
{
    std::atomic<qint64> mostReceived { 0 };
    std::atomic_bool overran { false };
    std::atomic_int finished { 0 };
    std::atomic_int lastError { 0 };
};

// Watches the replies of one manager, in the manager's thread, from before their first data:
// replies are the manager's children. An answer that goes on past `bound` is stopped here and
// counted, so that a cut-off that comes too late fails an assertion instead of filling the
// memory.
class ReplyWatcher : public QObject
{
public:
    ReplyWatcher(QNetworkAccessManager *manager, AnswerRecord *record, qint64 bound)
        : QObject(manager), m_record(record), m_bound(bound)
    {
        manager->installEventFilter(this);
        connect(manager, &QNetworkAccessManager::finished, this, [record](QNetworkReply *reply) {
            record->lastError = int(reply->error());
            ++record->finished;
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            // The child is still being made; it is a whole reply once this turn is over.
            QPointer<QObject> child = static_cast<QChildEvent *>(event)->child();
            QMetaObject::invokeMethod(this, [this, child]() { watch(child); },
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QObject *child)
    {
        auto *reply = qobject_cast<QNetworkReply *>(child);
        if (!reply)
            return;
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this, reply](qint64 received, qint64) {
                    if (received > m_record->mostReceived)
                        m_record->mostReceived = received;
                    if (received > m_bound && reply->isRunning()) {
                        m_record->overran = true;
                        reply->abort();
                    }
                });
    }

    AnswerRecord *m_record;
    const qint64 m_bound;
};

class WatchedImageAccess : public JiraImageAccess
{
public:
    explicit WatchedImageAccess(qint64 bound) : m_bound(bound) { }

    QNetworkAccessManager *create(QObject *parent) override
    {
        QNetworkAccessManager *manager = JiraImageAccess::create(parent);
        new ReplyWatcher(manager, &record, m_bound);
        return manager;
    }

    AnswerRecord record;

private:
    const qint64 m_bound;
};

} // namespace

class TestJiraImageAccess : public QObject
{
    Q_OBJECT

    // An Image of the engine that loads every picture afresh.
    static std::unique_ptr<QObject> createPicture(QQmlEngine &engine)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nImage { cache: false }", QUrl());
        std::unique_ptr<QObject> picture(component.create());
        if (!picture)
            qWarning() << component.errorString();
        return picture;
    }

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
        QTest::newRow("https site on port 80, plain http on port 80") << "https://jira.example.com:80" << "http://jira.example.com/a.png" << false;
        QTest::newRow("http site on port 443, https") << "http://jira.example.com:443" << "https://jira.example.com/a.png" << false;
        QTest::newRow("dot segments out of the context path") << "https://host/jira/" << "https://host/jira/../other/x" << false;
        QTest::newRow("encoded dot segments out of the context path") << "https://host/jira/" << "https://host/jira/%2e%2e/other/y" << false;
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

    // A picture answered with a redirect: the engine's picture loader follows it with a
    // request of its own, which carries the session only when it stays on the site.
    void redirectedPicturesCarryNoCredentialsAway_data()
    {
        QTest::addColumn<QString>("sitePath");
        QTest::addColumn<int>("status");
        // $site is the site's server, $localhost the same server by another name, $other a
        // server on another port.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("authorized");

        QTest::newRow("same site") << "/" << 302 << "$site/image" << true;
        QTest::newRow("same site, relative") << "/" << 307 << "/image" << true;
        QTest::newRow("another host") << "/" << 302 << "$localhost/image" << false;
        QTest::newRow("another host, 307") << "/" << 307 << "$localhost/image" << false;
        QTest::newRow("another port") << "/" << 302 << "$other/image" << false;
        QTest::newRow("another port, 308") << "/" << 308 << "$other/image" << false;
        QTest::newRow("out of the context path") << "/redirect-to" << 302 << "/image" << false;
        QTest::newRow("dot segments") << "/redirect-to" << 302 << "/redirect-to/../image" << false;
        QTest::newRow("encoded dot segments")
                << "/redirect-to" << 302 << "/redirect-to/%2e%2e/image" << false;
    }

    void redirectedPicturesCarryNoCredentialsAway()
    {
        QFETCH(QString, sitePath);
        QFETCH(int, status);
        QFETCH(QString, target);
        QFETCH(bool, authorized);

        TestHttpServer site;
        TestHttpServer other;
        QVERIFY(site.start());
        QVERIFY(other.start());
        const QString siteBase = site.baseUrl();
        target.replace(QLatin1String("$site"), siteBase)
                .replace(QLatin1String("$localhost"),
                         QStringLiteral("http://localhost:%1").arg(site.port()))
                .replace(QLatin1String("$other"), other.baseUrl());

        JiraImageAccess access;
        const QString authorization = QStringLiteral("Basic ")
                + QString::fromLatin1(QByteArray("alice:secret").toBase64());
        access.setCredentials(siteBase + sitePath, authorization);

        QQmlEngine engine;
        engine.setNetworkAccessManagerFactory(&access);
        const std::unique_ptr<QObject> picture = createPicture(engine);
        QVERIFY(picture);
        const QString first = QStringLiteral("%1/redirect-to/%2?to=%3")
                                      .arg(siteBase)
                                      .arg(status)
                                      .arg(QString::fromLatin1(QUrl::toPercentEncoding(target)));
        picture->setProperty("source", QUrl(first));

        // The first request and the one that follows the redirect, wherever it went.
        QTRY_VERIFY_WITH_TIMEOUT(site.count() + other.count() >= 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(picture->property("status").toInt() != 2, 10000);
        QVariantList requests = site.requests() + other.requests();
        const QVariantMap firstRequest = requests.takeFirst().toMap();
        QCOMPARE(firstRequest.value("path").toString(), QStringLiteral("/redirect-to/%1").arg(status));
        QCOMPARE(firstRequest.value("headers").toMap().value("authorization").toString(),
                 authorization);
        for (const QVariant &request : std::as_const(requests)) {
            const QVariantMap headers = request.toMap().value("headers").toMap();
            QCOMPARE(headers.contains("authorization"), authorized);
            if (authorized)
                QCOMPARE(headers.value("authorization").toString(), authorization);
        }
        // The picture arrives all the same where the redirect leads to one.
        if (!target.contains(QLatin1String("%2e")))
            QCOMPARE(picture->property("status").toInt(), 1);
    }

    // An answer that never ends, or announces more than any picture needs, is cut off: the
    // picture fails and the connection is closed, instead of the answer filling the memory.
    void oversizedPicturesAreCutOff_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cutOff");
        QTest::newRow("endless") << "/stream" << true;
        QTest::newRow("announced length") << "/stream?length=1000000000" << true;
        // Not a picture, so it fails too, but only once it was read whole.
        QTest::newRow("at the limit") << "/stream?length=67108864" << false;
        QTest::newRow("at the limit, endless") << "/stream?length=67108864&chunked=1" << false;
    }

    void oversizedPicturesAreCutOff()
    {
        QFETCH(QString, path);
        QFETCH(bool, cutOff);
        const qint64 limit = 64 * 1024 * 1024;
        TestHttpServer server;
        QVERIFY(server.start());
        // Data reaches a reply in the pieces the network read; one such piece past the limit
        // is the most that may arrive before the answer is cut off.
        WatchedImageAccess access(limit + 16 * 1024 * 1024);
        QQmlEngine engine;
        engine.setNetworkAccessManagerFactory(&access);
        const std::unique_ptr<QObject> picture = createPicture(engine);
        QVERIFY(picture);
        picture->setProperty("source", QUrl(server.baseUrl() + path));

        // Reading 64 MiB, and closing the connection after it, take a while in a sanitized
        // build on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(picture->property("status").toInt(), 3, 180000); // Image.Error
        QTRY_COMPARE_WITH_TIMEOUT(access.record.finished.load(), 1, 60000);
        QVERIFY2(!access.record.overran, "the answer went on far past the limit");
        if (!cutOff) {
            QCOMPARE(access.record.lastError.load(), int(QNetworkReply::NoError));
            QCOMPARE(access.record.mostReceived.load(), limit);
            return;
        }
        QCOMPARE(access.record.lastError.load(), int(QNetworkReply::OperationCanceledError));
        // An announced length past the limit is enough; an endless answer is cut off once it
        // has gone past it.
        if (path.contains(QLatin1String("length=")))
            QVERIFY(access.record.mostReceived <= limit);
        else
            QVERIFY(access.record.mostReceived > limit);
        QTRY_COMPARE_WITH_TIMEOUT(server.streams(), 0, 180000);
    }
};

QTEST_MAIN(TestJiraImageAccess)
#include "tst_jiraimageaccess.moc"
