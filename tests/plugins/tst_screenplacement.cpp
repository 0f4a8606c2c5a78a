/*
 * Builds one plugin item per data row from a QML snippet and compares what its
 * ScreenPlacementTracker child last recorded with the item's own geometry. The item goes through
 * three stages in a fixed order: no window yet, shown and moved inside a window, then taken out
 * again. The data function supplies the QML type and the short name that appears in the expected
 * warning.
 */
#include "pluginregistration.h"
#include "screenplacementtracker.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The views laid over plugin items follow the item's place on the screen after every frame.
class tst_ScreenPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerPluginTypes(); }
    void followsTheItem_data();
    void followsTheItem();
};

void tst_ScreenPlacement::followsTheItem_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("shortName");
    QTest::newRow("scanner") << QByteArray("AnylineScanView") << QByteArray("anyline");
    QTest::newRow("login view") << QByteArray("GigyaView") << QByteArray("gigya");
    QTest::newRow("AR view") << QByteArray("WikitudeArView") << QByteArray("wikitude");
    QTest::newRow("banner") << QByteArray("AdMobBanner") << QByteArray("admob");
}

void tst_ScreenPlacement::followsTheItem()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, shortName);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Sarvo 4.0\n" + type + " { x: 10; y: 20; width: 30; height: 40 }",
                      QUrl());
    // This has to come before create(), during which the warning is expected. Qt Test also fails
    // the row if the message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "Warning: Plugin \"" + shortName
                                               + "\" disabled: Plugin not supported on this "
                                                 "platform");
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(item, qPrintable(component.errorString()));
    auto *tracker = item->findChild<ScreenPlacementTracker *>();
    QVERIFY(tracker);
    // The size -1 x -1 stands for "nothing recorded yet"; a real item cannot be mistaken for it.
    QCOMPARE(tracker->lastSize(), QSizeF(-1, -1));

    QQuickWindow window;
    window.resize(200, 200);
    // This sets the visual parent only, so the unique_ptr remains the owner.
    item->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(tracker->lastSize(), QSizeF(30, 40));
    QCOMPARE(tracker->lastPosition(), item->mapToGlobal(QPointF(0, 0)));

    item->setPosition(QPointF(50, 60));
    window.update();
    QTRY_COMPARE(tracker->lastPosition(), item->mapToGlobal(QPointF(0, 0)));

    // Without a window the item is no longer followed.
    item->setParentItem(nullptr);
    item->setSize(QSizeF(5, 5));
    // The spy exists before the update is requested, so the frame cannot slip past. Once it is
    // swapped, the old 30 x 40 must still stand, not 5 x 5.
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.update();
    QVERIFY(frames.wait());
    QCOMPARE(tracker->lastSize(), QSizeF(30, 40));
}

QTEST_MAIN(tst_ScreenPlacement)
#include "tst_screenplacement.moc"
