/*
 * Drives the WebSocket QML item against peers on the loopback address and checks what it reports
 * through properties, signals and invokable methods. Most tests build the item from a QML snippet
 * with create() and then wait in QTRY_ macros, whose event loop runs the item and its peer in the
 * same thread. EchoPeer serves the tests on messages and close codes, while RawWebSocketPeer
 * serves those that count pings or hold back the answers. Peers are locals of a test but the item
 * stays in m_object, so it can outlive its peer until the next create() or reset.
 */
#include "qqmlwebsocket.h"
#include "rawwebsocketpeer.h"

#include <QHostAddress>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

// Records what a Qt web socket server receives, for the message and close-code tests.
class EchoPeer : public QObject
{
    Q_OBJECT
public:
    EchoPeer()
        : m_server(QStringLiteral("peer"), QWebSocketServer::NonSecureMode)
    {
        // Port 0 lets the system pick a free port, so two peers can listen side by side; url()
        // reads the chosen port back.
        m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this]() {
            // The server hands each connection over without a parent.
            QWebSocket *socket = m_server.nextPendingConnection();
            // With the peer as parent, each socket lives as long as the peer, so the plain
            // pointers in m_sockets stay valid after a disconnect.
            socket->setParent(this);
            m_sockets.append(socket);
            connect(socket, &QWebSocket::textMessageReceived, this,
                    [this](const QString &text) { texts.append(text); });
            // The code is read when the connection has ended, so closeCodes gains one entry per
            // ended connection, in the order they end.
            connect(socket, &QWebSocket::disconnected, this,
                    [this, socket]() { closeCodes.append(int(socket->closeCode())); });
        });
    }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1/").arg(m_server.serverPort()); }
    // Counts every connection accepted so far, closed ones included, because nothing is taken out
    // of m_sockets. A reconnect therefore shows as 2.
    int connections() const { return int(m_sockets.size()); }
    // Null until the first connection has been accepted, so wait for the connection before using
    // the result.
    QWebSocket *last() const { return m_sockets.isEmpty() ? nullptr : m_sockets.last(); }

    QStringList texts;
    QList<int> closeCodes;

private:
    QWebSocketServer m_server;
    QList<QWebSocket *> m_sockets;
};

class TestQQmlWebSocket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void notReadyUntilFirstStatusChange();
    void declaredActiveOpensAndExchangesText();
    void settingUrlOnInactiveItemOpens();
    void sendWhileNotOpen_data();
    void sendWhileNotOpen();
    void inactiveClosesNormally();
    void changingUrlWhileOpenClosesOldConnection();
    void keepAliveWhilePongsCome();
    void missingPongDisconnects();
    void enablingKeepAliveOnOpenConnectionPingsAtOnce();
    void peerClosingDuringUnansweredPingStillTimesOut();
    void unreachablePeerGivesError();
    void binaryMessagesAreDropped();
    void destroyingOpenItemDropsConnection();
    void closeCodeBeforeCompletion();

private:
    QObject *create(const QString &body);
    QQmlEngine m_engine;
    // Declared after m_engine so that it is destroyed first: the item goes while its engine still
    // exists.
    QScopedPointer<QObject> m_object;
};

void TestQQmlWebSocket::initTestCase()
{
    // Runs once, before the other tests. The module name and version must match the import line
    // that create() writes.
    qmlRegisterType<QQmlWebSocket>("Sarvo", 4, 0, "WebSocket");
}

// Puts body between the braces of a WebSocket element, so its properties are set as declarations,
// before the item is completed. The result belongs to m_object and dies at the next call; it is
// null, after a warning with the component's errors, when the QML does not load.
QObject *TestQQmlWebSocket::create(const QString &body)
{
    QQmlComponent component(&m_engine);
    component.setData(("import Sarvo 4.0\nWebSocket {\n" + body + "\n}\n").toUtf8(), QUrl());
    // The new item is created before reset() deletes the previous one, so both exist for a moment.
    m_object.reset(component.create());
    if (!m_object)
        qWarning() << component.errorString();
    return m_object.data();
}

void TestQQmlWebSocket::notReadyUntilFirstStatusChange()
{
    EchoPeer peer;
    QObject *socket = create(QStringLiteral("url: \"%1\"").arg(peer.url()));
    QVERIFY(socket);
    QCOMPARE(socket->property("errorString").toString(),
             QStringLiteral("QQmlWebSocket is not ready."));
    QCOMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Closed));
    QCOMPARE(socket->property("active").toBool(), false);
    // Let the event loop run: an inactive declared socket must not connect by itself.
    QTest::qWait(50);
    QCOMPARE(peer.connections(), 0);

    // A failed send is an Error, which keeps the text it sets.
    qint64 sent = -1;
    QMetaObject::invokeMethod(socket, "sendTextMessage", Q_RETURN_ARG(qint64, sent),
                              Q_ARG(QString, QStringLiteral("x")));
    // Starting sent at -1 makes 0 proof that the method ran and returned, here and in the other
    // send tests.
    QCOMPARE(sent, 0);
    QCOMPARE(socket->property("errorString").toString(),
             QStringLiteral("Messages can only be sent when the socket is open."));
}

void TestQQmlWebSocket::declaredActiveOpensAndExchangesText()
{
    EchoPeer peer;
    QObject *socket = create(QStringLiteral("url: \"%1\"; active: true").arg(peer.url()));
    QVERIFY(socket);
    QSignalSpy received(socket, SIGNAL(textMessageReceived(QString)));
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    QCOMPARE(socket->property("errorString").toString(), QString());
    QCOMPARE(peer.connections(), 1);

    qint64 sent = -1;
    QMetaObject::invokeMethod(socket, "sendTextMessage", Q_RETURN_ARG(qint64, sent),
                              Q_ARG(QString, QStringLiteral("hällo")));
    // The return value counts UTF-8 bytes, not characters: "hällo" has five characters, but ä
    // takes two bytes, so 6 is expected.
    QCOMPARE(sent, qint64(QByteArray("hällo").size()));
    QTRY_COMPARE(peer.texts, QStringList { QStringLiteral("hällo") });

    peer.last()->sendTextMessage(QStringLiteral("from peer"));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("from peer"));
}

void TestQQmlWebSocket::settingUrlOnInactiveItemOpens()
{
    EchoPeer peer;
    QObject *socket = create(QString());
    QVERIFY(socket);
    QSignalSpy activeSpy(socket, SIGNAL(activeChanged(bool)));
    // A url written after creation opens the connection even though active is false, whereas the
    // same url declared in QML does not. The checks below pin that active neither changes nor
    // signals.
    socket->setProperty("url", QUrl(peer.url()));
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    QCOMPARE(socket->property("active").toBool(), false);
    QCOMPARE(activeSpy.count(), 0);
}

void TestQQmlWebSocket::sendWhileNotOpen_data()
{
    QTest::addColumn<bool>("connecting");
    QTest::newRow("closed") << false;
    QTest::newRow("connecting") << true;
}

void TestQQmlWebSocket::sendWhileNotOpen()
{
    QFETCH(bool, connecting);
    EchoPeer peer;
    QObject *socket = create(QStringLiteral("url: \"%1\"").arg(peer.url()));
    QVERIFY(socket);
    if (connecting) {
        socket->setProperty("active", true);
        // No event loop runs between setting active and this check, so the handshake cannot finish
        // and the send below meets a socket that is still connecting.
        QCOMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Connecting));
    }
    // The spies start after the move to Connecting, so they count only what the failed sends
    // cause.
    QSignalSpy statusSpy(socket, SIGNAL(statusChanged(QQmlWebSocket::Status)));
    QSignalSpy errorSpy(socket, SIGNAL(errorStringChanged(QString)));
    qint64 sent = -1;
    QMetaObject::invokeMethod(socket, "sendTextMessage", Q_RETURN_ARG(qint64, sent),
                              Q_ARG(QString, QStringLiteral("too early")));
    QCOMPARE(sent, 0);
    QCOMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Error));
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(errorSpy.count(), 1);
    // A second failure changes nothing that was not already so.
    QMetaObject::invokeMethod(socket, "sendTextMessage", Q_RETURN_ARG(qint64, sent),
                              Q_ARG(QString, QStringLiteral("again")));
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(errorSpy.count(), 1);

    if (connecting) {
        // The failed send changes the reported status but does not stop the connection attempt:
        // Open follows and clears the error. The early text is dropped, not queued for later.
        QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
        QCOMPARE(socket->property("errorString").toString(), QString());
        QVERIFY(peer.texts.isEmpty());
    }
}

void TestQQmlWebSocket::inactiveClosesNormally()
{
    EchoPeer peer;
    QObject *socket = create(QStringLiteral("url: \"%1\"; active: true").arg(peer.url()));
    QVERIFY(socket);
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    QList<int> statuses;
    QSignalSpy statusSpy(socket, SIGNAL(statusChanged(QQmlWebSocket::Status)));
    socket->setProperty("active", false);
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Closed));
    // The wait above may pass through several statuses, so the recorded signals are searched for
    // the first, which must be Closing.
    for (const auto &args : std::as_const(statusSpy))
        statuses.append(args.first().toInt());
    QCOMPARE(statuses.first(), int(QQmlWebSocket::Closing));
    // 1000 is the protocol's code for a normal closure. The peer must see it as well as the item.
    QTRY_COMPARE(peer.closeCodes, QList<int> { 1000 });
    int code = 0;
    QMetaObject::invokeMethod(socket, "closeCode", Q_RETURN_ARG(int, code));
    QCOMPARE(code, 1000);

    // Active again reopens the same URL.
    socket->setProperty("active", true);
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    QCOMPARE(peer.connections(), 2);
}

void TestQQmlWebSocket::changingUrlWhileOpenClosesOldConnection()
{
    EchoPeer first;
    EchoPeer second;
    QObject *socket = create(QStringLiteral("url: \"%1\"; active: true").arg(first.url()));
    QVERIFY(socket);
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    socket->setProperty("url", QUrl(second.url()));
    // The old connection is closed properly, with code 1000, rather than just abandoned when the
    // url moves to the second peer.
    QTRY_COMPARE(first.closeCodes, QList<int> { 1000 });
    QTRY_COMPARE(second.connections(), 1);
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
}

void TestQQmlWebSocket::keepAliveWhilePongsCome()
{
    RawWebSocketPeer peer;
    QVERIFY(peer.start());
    QObject *socket
        = create(QStringLiteral("url: \"%1\"; active: true; timeoutMs: 40").arg(peer.url()));
    QVERIFY(socket);
    // Four pings show that an answered ping is followed by another; the single connection checked
    // below shows that they did not come from reconnecting.
    QTRY_VERIFY(peer.pings() >= 4);
    QCOMPARE(socket->property("active").toBool(), true);
    QCOMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    QCOMPARE(peer.connections(), 1);
}

void TestQQmlWebSocket::missingPongDisconnects()
{
    RawWebSocketPeer peer;
    QVERIFY(peer.start());
    // Set before the item exists, so that even its first ping gets no answer.
    peer.setAnswerPings(false);
    QObject *socket
        = create(QStringLiteral("url: \"%1\"; active: true; timeoutMs: 60").arg(peer.url()));
    QVERIFY(socket);
    QSignalSpy activeSpy(socket, SIGNAL(activeChanged(bool)));
    // The expected warning must be announced before it is printed, and its text carries the
    // timeoutMs value set above. The test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "WebSocket: Timeout of 60 ms reached. Disconnecting.");
    QTRY_COMPARE(activeSpy.count(), 1);
    QCOMPARE(activeSpy.first().first().toBool(), false);
    // No second ping goes out while the first one is still unanswered.
    QCOMPARE(peer.pings(), 1);
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Closed));
}

void TestQQmlWebSocket::enablingKeepAliveOnOpenConnectionPingsAtOnce()
{
    RawWebSocketPeer peer;
    QVERIFY(peer.start());
    QObject *socket = create(QStringLiteral("url: \"%1\"; active: true").arg(peer.url()));
    QVERIFY(socket);
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    // Gives a stray ping time to arrive: without timeoutMs the item must send none.
    QTest::qWait(20);
    QCOMPARE(peer.pings(), 0);
    QSignalSpy timeoutSpy(socket, SIGNAL(timeoutMsChanged()));
    // The long interval tells the two behaviours apart: a ping sent only after a full interval
    // would not come before 5000 ms, about when the default wait of QTRY_COMPARE ends.
    socket->setProperty("timeoutMs", 5000);
    QCOMPARE(timeoutSpy.count(), 1);
    QTRY_COMPARE(peer.pings(), 1);
}

void TestQQmlWebSocket::peerClosingDuringUnansweredPingStillTimesOut()
{
    RawWebSocketPeer peer;
    QVERIFY(peer.start());
    peer.setAnswerPings(false);
    QObject *socket
        = create(QStringLiteral("url: \"%1\"; active: true; timeoutMs: 80").arg(peer.url()));
    QVERIFY(socket);
    // Dropping only after the ping has arrived makes sure that the item is already waiting for an
    // answer when the connection ends.
    QTRY_COMPARE(peer.pings(), 1);
    peer.dropConnection();
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Closed));
    // The loss of the connection does not cancel the running timeout, so active turns false only
    // when it expires. The drop and the Closed status must fit into those 80 ms, or the warning
    // comes before it is expected here.
    QTest::ignoreMessage(QtWarningMsg, "WebSocket: Timeout of 80 ms reached. Disconnecting.");
    QTRY_COMPARE(socket->property("active").toBool(), false);
}

void TestQQmlWebSocket::unreachablePeerGivesError()
{
    // A port that was just free: nothing listens there any more.
    quint16 port = 0;
    {
        RawWebSocketPeer probe;
        QVERIFY(probe.start());
        port = probe.serverPort();
    }
    QObject *socket = create(QStringLiteral("url: \"ws://127.0.0.1:%1/\"; active: true").arg(port));
    QVERIFY(socket);
    // A refused connection ends in Error, not Closed. Only the presence of a text is checked, not
    // its wording.
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Error));
    QVERIFY(!socket->property("errorString").toString().isEmpty());
}

void TestQQmlWebSocket::binaryMessagesAreDropped()
{
    EchoPeer peer;
    QObject *socket = create(QStringLiteral("url: \"%1\"; active: true").arg(peer.url()));
    QVERIFY(socket);
    QSignalSpy received(socket, SIGNAL(textMessageReceived(QString)));
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    // Messages on one connection arrive in order, so once "after" is received the binary one has
    // already been handled, and a count of 1 shows that it raised no text signal.
    peer.last()->sendBinaryMessage(QByteArrayLiteral("\x01\x02"));
    peer.last()->sendTextMessage(QStringLiteral("after"));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("after"));
}

void TestQQmlWebSocket::destroyingOpenItemDropsConnection()
{
    EchoPeer peer;
    QObject *socket = create(QStringLiteral("url: \"%1\"; active: true").arg(peer.url()));
    QVERIFY(socket);
    QTRY_COMPARE(socket->property("status").toInt(), int(QQmlWebSocket::Open));
    // Deletes the item while it is open. Only the fact that the peer sees one disconnect is
    // checked, not the code it gets.
    m_object.reset();
    QTRY_COMPARE(peer.closeCodes.size(), 1);
}

void TestQQmlWebSocket::closeCodeBeforeCompletion()
{
    // Built directly in C++, so no QML engine completes it. Its errorString is empty here, unlike
    // the "not ready" text of a completed item.
    QQmlWebSocket socket;
    QCOMPARE(socket.closeCode(), 1000);
    QCOMPARE(socket.closeReason(), QString());
    QCOMPARE(socket.status(), QQmlWebSocket::Closed);
    QCOMPARE(socket.errorString(), QString());
    // Without completion there is no socket; writing properties must still be safe.
    socket.setActive(true);
    socket.setUrl(QUrl(QStringLiteral("ws://127.0.0.1:1/")));
    socket.setTimeoutMs(100);
    QCOMPARE(socket.sendTextMessage(QStringLiteral("x")), 0);
}

QTEST_GUILESS_MAIN(TestQQmlWebSocket)
#include "tst_qqmlwebsocket.moc"
