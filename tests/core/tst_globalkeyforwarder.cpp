/*
 * Sends key events into a QML scene and compares two logs: the "keys" list kept by the scene's
 * root, which shows what was forwarded, and the observer's list, which shows what went on to the
 * window's root item. One view and one application serve all tests, so each test sets the scene
 * properties it depends on first. The observer has to be installed before the application is
 * created, or it would run ahead of the forwarder.
 */
#include "sarvoapplication.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

// Sees what reaches a window's root item after the forwarder had its turn (filters
// installed earlier run later).
class RootItemObserver : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter sees the events of every object, so it picks
        // the window's root item by class name; that class is private to Qt Quick and cannot be
        // cast to.
        if (event->type() == QEvent::KeyPress
            && qstrcmp(watched->metaObject()->className(), "QQuickRootItem") == 0)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        // Only watches: returning true would stop the event here.
        return false;
    }
    QList<int> keys;
};

} // namespace

class TestGlobalKeyForwarder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pressesReachQml();
    void acceptedSwallowsThePress();
    void focusedFieldKeepsItsKeys();
    void autoRepeatIsForwarded();

private:
    QVariantList forwarded() const { return m_root->property("keys").toList(); }

    RootItemObserver m_observer;
    SarvoApplication *m_application = nullptr;
    QQuickView *m_view = nullptr;
    QQuickItem *m_root = nullptr;
};

void TestGlobalKeyForwarder::initTestCase()
{
    qApp->installEventFilter(&m_observer);
    m_application = new SarvoApplication(this);
    m_view = new QQuickView;
    // The engine belongs to the view and is set up before the scene is loaded into it.
    m_application->initialize(m_view->engine());
    m_view->setSource(QUrl::fromLocalFile(QFINDTESTDATA("keys/KeyScene.qml")));
    QCOMPARE(m_view->status(), QQuickView::Ready);
    m_root = m_view->rootObject();
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    m_view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_view));
}

void TestGlobalKeyForwarder::cleanupTestCase()
{
    delete m_view;
}

void TestGlobalKeyForwarder::pressesReachQml()
{
    m_root->setProperty("swallow", false);
    m_root->setProperty("keys", QVariantList());
    m_observer.keys.clear();
    QTest::keyPress(m_view, Qt::Key_A);
    QTest::keyRelease(m_view, Qt::Key_A);
    // The single entry also shows that the release was not listed. The cast to int makes the
    // variant types match.
    QCOMPARE(forwarded(), QVariantList { int(Qt::Key_A) });
    QCOMPARE(m_observer.keys, QList<int> { Qt::Key_A });
    QCOMPARE(m_root->property("lastText").toString(), QString("a"));
}

void TestGlobalKeyForwarder::acceptedSwallowsThePress()
{
    m_root->setProperty("swallow", true);
    m_root->setProperty("keys", QVariantList());
    m_observer.keys.clear();
    QTest::keyClick(m_view, Qt::Key_B);
    QCOMPARE(forwarded(), QVariantList { int(Qt::Key_B) });
    // The scene still saw the press, but accepting it kept it from the root item.
    QVERIFY(m_observer.keys.isEmpty());
}

void TestGlobalKeyForwarder::focusedFieldKeepsItsKeys()
{
    m_root->setProperty("swallow", false);
    m_root->setProperty("keys", QVariantList());
    auto *input = m_root->findChild<QQuickItem *>("input");
    input->forceActiveFocus();
    QTest::keyClick(m_view, Qt::Key_C);
    QCOMPARE(input->property("text").toString(), QString("c"));
    QVERIFY(forwarded().isEmpty());
    // Gives the focus back, otherwise the field would go on taking the keys of later tests.
    input->setFocus(false);
    m_view->contentItem()->forceActiveFocus();
}

void TestGlobalKeyForwarder::autoRepeatIsForwarded()
{
    m_root->setProperty("keys", QVariantList());
    // Built by hand because QTest's key functions do not produce auto-repeat events; the last
    // argument marks the repeat.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_D, Qt::ShiftModifier, "D", true);
    QCoreApplication::sendEvent(m_view->contentItem(), &repeated);
    QCOMPARE(forwarded(), QVariantList { int(Qt::Key_D) });
    QVERIFY(m_root->property("lastAutoRepeat").toBool());
    QCOMPARE(m_root->property("lastModifiers").toInt(), int(Qt::ShiftModifier));
}

QTEST_MAIN(TestGlobalKeyForwarder)
#include "tst_globalkeyforwarder.moc"
