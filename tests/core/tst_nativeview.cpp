/*
 * Builds a small QML window drawn through OpenGL and judges it from outside, by grabbed pixels,
 * counted frame swaps and synthetic input. The engine, application object and touch device are
 * made once and shared, while every test function and data row gets a new window, so the press
 * counter starts at zero and visibility changes do not carry over. A red rectangle with a mouse
 * area fills that window and the view covers its right half: x = 50 probes the rectangle alone, x
 * = 150 the view above it.
 */
#include "dynamicnativeviewitem.h"
#include "sarvoapplication.h"

#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// NativeView as drawn by the OpenGL scene graph in a real window: a transparent hole that
// lets the scene below show through, keeps rendering frames and swallows touches only.
class TestNativeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void drawsTransparentFrames();
    void keepsRendering();
    void mousePassesThrough();
    void touchesStopHere_data();
    void touchesStopHere();

private:
    QQmlEngine *m_engine = nullptr;
    SarvoApplication *m_application = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // Borrowed from the object tree of m_window, as is m_view; both dangle once cleanup() has
    // reset the window, until init() looks them up again.
    QQuickItem *m_below = nullptr;
    DynamicNativeViewItem *m_view = nullptr;
    QPointingDevice *m_touchScreen = nullptr;
};

void TestNativeView::initTestCase()
{
    // Qt Quick takes the graphics API into account only before the first window is created, so
    // this has to precede init().
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    m_engine = new QQmlEngine(this);
    m_application = new SarvoApplication(this);
    // Installing null is the way to read the current handler; the next line puts it back at once,
    // and it is installed again after initialize().
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    m_application->initialize(m_engine);
    qInstallMessageHandler(testHandler);
    m_touchScreen = QTest::createTouchDevice();
    // Qt 6.4 keeps the device registered but never deletes it; it goes with the test.
    m_touchScreen->setParent(this);
}

void TestNativeView::init()
{
    // An announced message that never arrives fails the test, so this also requires the view to
    // print the warning for each window.
    QTest::ignoreMessage(QtWarningMsg, "NativeView: no binding for this platform available.");
    QQmlComponent component(m_engine);
    component.setData(
        "import QtQuick\nimport Sarvo 4.0\n"
        "Window {\n"
        "    width: 200; height: 100; visible: true; color: 'blue'\n"
        "    Rectangle {\n"
        "        objectName: 'below'; x: 0; y: 0; width: 200; height: 100\n"
        "        color: 'red'\n"
        "        property int presses: 0\n"
        "        MouseArea { anchors.fill: parent; onPressed: parent.presses++ }\n"
        "    }\n"
        "    NativeView { objectName: 'view'; x: 100; y: 0; width: 100; height: 100 }\n"
        "}",
        QUrl());
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_window, qPrintable(component.errorString()));
    m_below = m_window->findChild<QQuickItem *>(QStringLiteral("below"));
    m_view = m_window->findChild<DynamicNativeViewItem *>(QStringLiteral("view"));
    QVERIFY(m_below && m_view);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // With another backend in use, the pixel and frame checks would say nothing about OpenGL.
    QCOMPARE(m_window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
}

void TestNativeView::cleanup() { m_window.reset(); }

void TestNativeView::drawsTransparentFrames()
{
    const QImage frame = m_window->grabWindow();
    QVERIFY(!frame.isNull());
    // The grabbed image is in device pixels and the scene in logical ones: at a ratio of 2 the
    // point (150, 50) is pixel (300, 100).
    const double dpr = frame.devicePixelRatio();
    // The rectangle below shows through the view just as it does beside it.
    QCOMPARE(frame.pixelColor(int(50 * dpr), int(50 * dpr)), QColor(Qt::red));
    QCOMPARE(frame.pixelColor(int(150 * dpr), int(50 * dpr)), QColor(Qt::red));
    QCOMPARE(frame.pixelColor(int(199 * dpr), int(99 * dpr)), QColor(Qt::red));

    // Without the rectangle, the window's own colour shows through.
    m_below->setVisible(false);
    const QImage bare = m_window->grabWindow();
    QCOMPARE(bare.pixelColor(int(150 * dpr), int(50 * dpr)), QColor(Qt::blue));
}

void TestNativeView::keepsRendering()
{
    QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
    // Nothing in the scene changes; only the view asks for frame after frame.
    QTRY_VERIFY(swapped.size() >= 10);

    // Hidden, it stops asking; shown again, it starts anew.
    m_view->setVisible(false);
    // Frames already under way may still be swapped after hiding, so they are let through before
    // counting restarts; one straggler is tolerated below.
    QTest::qWait(100);
    swapped.clear();
    QTest::qWait(200);
    QVERIFY2(swapped.size() <= 1, qPrintable(QString::number(swapped.size())));
    m_view->setVisible(true);
    QTRY_VERIFY(swapped.size() >= 10);

    // The same when an ancestor hides it.
    m_view->parentItem()->setVisible(false);
    // The parent is the window's content item, so the rectangle is hidden along with the view.
    QTest::qWait(100);
    swapped.clear();
    QTest::qWait(200);
    QVERIFY2(swapped.size() <= 1, qPrintable(QString::number(swapped.size())));
}

void TestNativeView::mousePassesThrough()
{
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
    QCOMPARE(m_below->property("presses").toInt(), 1);
    // A MouseArea accepts only the left button by default, so this click adds nothing and the next
    // one brings the count from 1 to 2.
    QTest::mouseClick(m_window.get(), Qt::RightButton, Qt::NoModifier, QPoint(150, 50));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(m_below->property("presses").toInt(), 2);
}

void TestNativeView::touchesStopHere_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("presses");
    QTest::newRow("on the view") << QPoint(150, 50) << 0;
    QTest::newRow("beside the view") << QPoint(50, 50) << 1;
}

void TestNativeView::touchesStopHere()
{
    QFETCH(QPoint, point);
    // The temporary sequence sends its event when it is destroyed at the end of the statement, so
    // press and release go out as two separate events.
    QTest::touchEvent(m_window.get(), m_touchScreen).press(0, point);
    QTest::touchEvent(m_window.get(), m_touchScreen).release(0, point);
    QFETCH(int, presses);
    QCoreApplication::processEvents();
    QCOMPARE(m_below->property("presses").toInt(), presses);
}

QTEST_MAIN(TestNativeView)
#include "tst_nativeview.moc"
