// Theme and palette against the native utilities: the status-bar height and top safe-area
// rules, and the status-bar style and opacity handed over on change only. The native object
// here records what it is told and reports a status bar and insets of our choosing.
#include "sarvoapplication.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtTest>

// Stands in for the native object that the QML side knows as nativeUtils. The two setters play the
// platform: they change a value and signal it. The invokable methods are what QML calls, and each
// style or opacity received is appended, so a test can check both the order and the number of
// calls.
class NativeUtilsRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap safeAreaInsets READ safeAreaInsets NOTIFY safeAreaInsetsChanged)

public:
    QVariantMap safeAreaInsets() const { return { { "top", m_insetTop } }; }
    void setInsetTop(qreal top)
    {
        m_insetTop = top;
        emit safeAreaInsetsChanged();
    }
    void setHeight(int height)
    {
        // Stored before the signal goes out, so a directly connected handler that calls
        // statusBarHeight() gets the new height.
        m_height = height;
        emit statusBarHeightChanged(height);
    }

    // A plain invokable has no notify signal of its own, so a change of height is only announced
    // through statusBarHeightChanged.
    Q_INVOKABLE int statusBarHeight() const { return m_height; }
    Q_INVOKABLE void setStatusBarStyle(int style) { styles.append(style); }
    Q_INVOKABLE void setStatusBarOpacity(qreal opacity) { opacities.append(opacity); }

    QList<int> styles;
    QList<qreal> opacities;

signals:
    void safeAreaInsetsChanged();
    void statusBarHeightChanged(qreal height);

private:
    int m_height = 20;
    qreal m_insetTop = 30;
};

class TestThemeNative : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    SarvoApplication m_application;
    NativeUtilsRecorder m_native;
    QObject *m_theme = nullptr;

    // Looked up on each call instead of cached, because a reset may put another palette in place.
    QObject *colors() const { return m_theme->property("colors").value<QObject *>(); }
    int statusBarHeight() const { return m_theme->property("statusBarHeight").toInt(); }
    int safeAreaTop() const { return m_theme->property("safeAreaTop").toInt(); }

private slots:
    void initTestCase()
    {
        m_application.setPreservePlatformFonts(true);
        m_application.initialize(&m_engine);
        // Set before the component is created, so the name already resolves when Theme is first
        // evaluated.
        m_engine.rootContext()->setContextProperty("nativeUtils", &m_native);
        QQmlComponent component(&m_engine);
        // The var property is the way out to C++: Theme is a QML name, and reading it through the
        // holder yields the object pointer used by the tests.
        component.setData("import QtQml\nimport Sarvo 4.0\nQtObject { property var theme: Theme }",
                          QUrl("qrc:/tst_themenative/Holder.qml"));
        QObject *holder = component.create();
        QVERIFY2(holder, qPrintable(component.errorString()));
        holder->setParent(this);
        m_theme = holder->property("theme").value<QObject *>();
        QVERIFY(m_theme);
    }

    // Runs before each test function and each data row. The lists are cleared last, since the
    // reset and the two signals may themselves cause calls that a test would otherwise count.
    void init()
    {
        QMetaObject::invokeMethod(m_theme, "reset", Q_ARG(QVariant, false));
        m_native.setHeight(20);
        m_native.setInsetTop(30);
        m_native.styles.clear();
        m_native.opacities.clear();
    }

    void statusBar_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("insetTop");

        // With style 0 the bar counts as 0 high on each platform, yet the top inset of 30 remains.
        for (const char *platform : { "linux", "ios", "android", "winphone" })
            QTest::addRow("%s hidden", platform) << platform << 0 << 0 << 30;
        QTest::newRow("linux black") << "linux" << 2 << 20 << 30;
        QTest::newRow("ios system") << "ios" << 3 << 20 << 30;
        QTest::newRow("android white") << "android" << 1 << 20 << 30;
        // Style 3 depends on the platform: ios keeps 20 and 30, while android gives 0 for both.
        QTest::newRow("android system") << "android" << 3 << 0 << 0;
    }

    void statusBar()
    {
        QFETCH(QString, platform);
        QFETCH(int, style);
        QFETCH(int, height);
        QFETCH(int, insetTop);

        m_theme->setProperty("platform", platform);
        colors()->setProperty("statusBarStyle", style);
        QCOMPARE(statusBarHeight(), height);
        QCOMPARE(safeAreaTop(), insetTop);
    }

    void nativeChangesAreFollowed()
    {
        QCOMPARE(statusBarHeight(), 20);
        m_native.setHeight(24);
        QCOMPARE(statusBarHeight(), 24);
        m_native.setInsetTop(44);
        QCOMPARE(safeAreaTop(), 44);
    }

    void styleHandedOverOnChange()
    {
        QObject *palette = colors();
        palette->setProperty("statusBarStyle", 7);
        QCOMPARE(palette->property("statusBarStyle").toInt(), 7);
        // An unknown style stays in the property as 7 but is handed over as 2.
        QCOMPARE(m_native.styles, QList<int>({ 2 }));
        palette->setProperty("statusBarStyle", 1);
        palette->setProperty("statusBarStyle", 2);
        palette->setProperty("statusBarStyle", 2);
        QCOMPARE(m_native.styles, QList<int>({ 2, 1, 2 }));
        palette->setProperty("statusBarStyle", -1);
        // The property going from 2 to -1 counts as a change, so 2 is sent again although it was
        // also the last style sent. Setting 2 twice above added one entry only.
        QCOMPARE(m_native.styles, QList<int>({ 2, 1, 2, 2 }));
    }

    void opacityHandedOverOnChange()
    {
        m_theme->setProperty("platform", "android");
        QCOMPARE(m_native.opacities, QList<qreal>({ 0.2 }));
        QCOMPARE(m_theme->property("statusBarOpacity").toReal(), 0.2);
        m_theme->setProperty("platform", "ios");
        QCOMPARE(m_native.opacities, QList<qreal>({ 0.2, 1.0 }));
    }

    void newPaletteSendsNothing()
    {
        m_theme->setProperty("platform", "android");
        // Cleared here because switching to android has itself just sent an opacity.
        m_native.styles.clear();
        m_native.opacities.clear();
        QMetaObject::invokeMethod(m_theme, "reset", Q_ARG(QVariant, true));
        QVERIFY(m_native.styles.isEmpty());
        QVERIFY(m_native.opacities.isEmpty());
        // Still the android value, so this reset kept the platform.
        QCOMPARE(colors()->property("statusBarOpacity").toReal(), 0.2);
    }

    void withoutNativeUtils()
    {
        m_engine.rootContext()->setContextProperty("nativeUtils", QVariant::fromValue(nullptr));
        QMetaObject::invokeMethod(m_theme, "reset", Q_ARG(QVariant, false));
        QCOMPARE(m_theme->property("_nativeUtilsAvailable").toBool(), false);
        QCOMPARE(statusBarHeight(), 0);
        QCOMPARE(safeAreaTop(), 0);
        // Changed while no native object is there to receive them. Style 1 on android has a
        // visible bar, so the height reads 20 once the recorder is back, without another reset.
        colors()->setProperty("statusBarStyle", 1);
        m_theme->setProperty("platform", "android");
        m_engine.rootContext()->setContextProperty("nativeUtils", &m_native);
        QCOMPARE(statusBarHeight(), 20);
    }
};

int main(int argc, char **argv)
{
    // Must exist before the test object, whose QQmlEngine member needs an application, and is
    // destroyed after it.
    QGuiApplication app(argc, argv);
    TestThemeNative test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_themenative.moc"
