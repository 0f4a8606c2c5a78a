/*
 * Checks how a plugin item starts up, using probe items that write their steps to a static log. An
 * item in the main document waits until the document is created, while one created later starts as
 * part of its own creation. The platform's answers decide whether the item is set up or disabled
 * with a warning. The log is shared by all probes and is emptied before each test. Errors that end
 * the process are provoked in a separate helper program.
 */
#include "probeplugins.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QSignalSpy>
#include <QtTest>

class tst_PluginItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProbePlugins(); }
    void init() { ProbePluginItem::log.clear(); }

    void mainDocumentItemStartsAfterTheDocument();
    void laterItemStartsWhenComplete();
    void platformAnswers_data();
    void platformAnswers();
    void shortName_data();
    void shortName();
    void misuseEndsTheProcess_data();
    void misuseEndsTheProcess();
    void contextMarkers();
};

void tst_PluginItem::mainDocumentItemStartsAfterTheDocument()
{
    QQmlApplicationEngine engine;
    // Connected before loading, because the signal is emitted within loadData and its entry must
    // land among the item's own steps.
    connect(&engine, &QQmlApplicationEngine::objectCreated, this,
            [] { ProbePluginItem::log.append(QStringLiteral("objectCreated")); });
    engine.loadData("import QtQuick\nimport PluginTests 1.0\n"
                    "Item { ProbePlugin { objectName: 'probe' } }");
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *probe = engine.rootObjects().first()->findChild<ProbePluginItem *>(QStringLiteral("probe"));
    QVERIFY(probe);
    // The item is constructed with the document, but its set-up waits for objectCreated. It is
    // complete when loadData returns, without an event loop.
    QCOMPARE(ProbePluginItem::log,
             QStringList({ "loadComponent", "objectCreated", "itemInitialized", "pluginLoaded" }));
    QVERIFY(probe->readyDuringStartUp);
    QVERIFY(probe->ready());
    QVERIFY(probe->isInitialized());
}

void tst_PluginItem::laterItemStartsWhenComplete()
{
    QQmlApplicationEngine engine;
    // The main document has to be finished first, otherwise the probe would count as part of it
    // and wait.
    engine.loadData("import QtQuick\nItem {}");
    QCOMPARE(engine.rootObjects().size(), 1);
    ProbePluginItem::log.clear();

    QQmlComponent component(&engine);
    component.setData("import PluginTests 1.0\nProbePlugin {}", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // All steps are logged by the time create returns, so the caller gets an item that has already
    // started.
    QCOMPARE(ProbePluginItem::log,
             QStringList({ "loadComponent", "itemInitialized", "pluginLoaded" }));
}

void tst_PluginItem::platformAnswers_data()
{
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("frameworks");
    QTest::addColumn<QString>("warning");

    // Platform support is asked about first: when both answers are false, only the unsupported
    // warning is expected.
    QTest::newRow("working") << true << true << QString();
    QTest::newRow("unsupported") << false << true
                                 << "Warning: Plugin \"probe\" disabled: Plugin not supported on "
                                    "this platform";
    QTest::newRow("unsupported, no frameworks")
            << false << false
            << "Warning: Plugin \"probe\" disabled: Plugin not supported on this platform";
    QTest::newRow("no frameworks")
            << true << false << "Warning: Plugin \"probe\" disabled: Native frameworks not found";
}

void tst_PluginItem::platformAnswers()
{
    QFETCH(bool, supported);
    QFETCH(bool, frameworks);
    QFETCH(QString, warning);

    QQmlApplicationEngine engine;
    // Announced before loading, since the warning comes during loadData; the test also fails if it
    // does not come.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    // The answers are written into the document as literals, so they are set before start-up asks
    // for them. The two bindings on the root read the results the way a QML user would.
    engine.loadData(QStringLiteral("import QtQuick\nimport PluginTests 1.0\n"
                                   "Item { property alias probe: probe\n"
                                   "  ProbePlugin { id: probe; supported: %1; frameworks: %2 }\n"
                                   "  property bool readSupported: probe.platformSupported\n"
                                   "  property bool readLoaded: probe.platformLoaded }")
                            .arg(supported ? "true" : "false", frameworks ? "true" : "false")
                            .toUtf8());
    QObject *root = engine.rootObjects().value(0);
    QVERIFY(root);
    auto *probe = root->property("probe").value<ProbePluginItem *>();
    QCOMPARE(root->property("readSupported").toBool(), supported);
    // The two answers are reported independently: the "unsupported" row expects platformSupported
    // false but platformLoaded true.
    QCOMPARE(root->property("readLoaded").toBool(), frameworks);
    QCOMPARE(ProbePluginItem::log.contains(QStringLiteral("itemInitialized")),
             supported && frameworks);
    // pluginLoaded marks the end of start-up, not its success: it comes once and last even for a
    // disabled item. For the same reason isInitialized is true below while ready may be false.
    QCOMPARE(ProbePluginItem::log.count(QStringLiteral("pluginLoaded")), 1);
    QCOMPARE(ProbePluginItem::log.constLast(), QStringLiteral("pluginLoaded"));
    QCOMPARE(probe->ready(), supported && frameworks);
    QVERIFY(probe->isInitialized());
    // The property has no setter, so writing it from outside fails and setProperty returns false.
    QVERIFY(!probe->setProperty("platformSupported", !supported));
}

void tst_PluginItem::shortName_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("shortName");

    // The short name is the text after the last dot, with its case kept. Without a dot it is the
    // whole identifier, and after a trailing dot nothing is left.
    QTest::newRow("plugin") << "Tundo.plugins.firebase" << "firebase";
    QTest::newRow("no dot") << "standalone" << "standalone";
    QTest::newRow("trailing dot") << "Tundo.plugins." << "";
    QTest::newRow("case kept") << "Tundo.plugins.GameCenter" << "GameCenter";
}

void tst_PluginItem::shortName()
{
    QFETCH(QString, identifier);
    QFETCH(QString, shortName);
    NamedProbeItem item(identifier, QStringLiteral("1.0"));
    QCOMPARE(item.identifier(), identifier);
    QCOMPARE(item.version(), QStringLiteral("1.0"));
    QCOMPARE(item.shortName(), shortName);
    // Naming the plugin is separate from starting it: the constructor sets the identifier, but an
    // item built in C++ alone has not run its start-up.
    QVERIFY(!item.isInitialized());
}

void tst_PluginItem::misuseEndsTheProcess_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");

    QTest::newRow("named twice") << "TwiceNamedPlugin" << "ERROR 2: Plugin was already initialized.";
    QTest::newRow("never named") << "UnnamedPlugin" << "ERROR 1: Plugin is not initialized.";
}

void tst_PluginItem::misuseEndsTheProcess()
{
    QFETCH(QString, type);
    QFETCH(QString, message);
    // The error ends the process it occurs in, so it is provoked in a helper program that gets the
    // type name as its argument; in here it would end the test run.
    QProcess process;
    process.start(QStringLiteral(PLUGINMISUSE_PATH), { type });
    QVERIFY(process.waitForFinished(60000));
    // A normal exit with code 1 tells the deliberate end from a crash, and the message tells which
    // misuse was found.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(process.readAllStandardError().contains(message.toUtf8()), qPrintable(message));
}

void tst_PluginItem::contextMarkers()
{
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport PluginTests 1.0\nProbePlugin {}");
    auto *probe = qobject_cast<ProbePluginItem *>(engine.rootObjects().value(0));
    QVERIFY(probe);
    QVERIFY(!probe->isLiveReloading());
    QVERIFY(!probe->isNativeIntegration());
    // Any value counts, false included.
    engine.rootContext()->setContextProperty(QStringLiteral("tundoQmlLifeContextProperty"), false);
    QVERIFY(probe->isLiveReloading());
    QVERIFY(!probe->isNativeIntegration());
    engine.rootContext()->setContextProperty(QStringLiteral("tundoNativeIntegrationContextProperty"),
                                             QString());
    QVERIFY(probe->isNativeIntegration());
}

QTEST_MAIN(tst_PluginItem)
#include "tst_pluginitem.moc"
