/*
 * Initializes one application object on one QML engine and checks what that leaves behind: context
 * properties, QML types, application identity, import paths, the main file and the choice of image
 * scale. Both objects are shared by all tests and not reset in between, and QTest runs the slots
 * in the order of their declaration. That order matters: missingMainFile() expects the name that
 * mainFileFromResources() has set, and stepDriverStartsWithFirstRootObject() loads it. The scale
 * tests likewise work on the same application, so replaced thresholds are put back.
 */
#include "sarvoapplication.h"
#include "system.h"
#include "tdstepdriver.h"
#include "tundofileutils.h"
#include "tundoscheduler.h"

#include <QApplication>
#include <QDir>
#include <QFileSelector>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickStyle>
#include <QTest>

class TestSarvoApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rootContextProperties();
    void systemIsOneObjectEverywhere();
    void uncreatableScheduler();
    void configurationBecomesApplicationFacts();
    void importPathsAndLoggingRules();
    void mainFileFromResources();
    void missingMainFile();
    void stepDriverStartsWithFirstRootObject();
    void contentScale_data();
    void contentScale();
    void selectorsForScale_data();
    void selectorsForScale();
    void equalThresholdsKeepKeyOrder();
    void scaleBelowEveryThreshold();
    void variantListInterpolation();

private:
    // The caller owns the returned object, which is null if the text does not compile or the
    // object cannot be created.
    QObject *create(const QByteArray &qml);

    SarvoApplication *m_application = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
};

void TestSarvoApplication::initTestCase()
{
    m_application = new SarvoApplication(this);
    m_engine = new QQmlApplicationEngine(this);
    // System puts Qt's default message handler back in the test stage; keep QTest's.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    // The call above removed the handler in order to read it, so it is put back before
    // initialize() runs and once more afterwards.
    qInstallMessageHandler(testHandler);
    m_application->initialize(m_engine);
    qInstallMessageHandler(testHandler);
}

QObject *TestSarvoApplication::create(const QByteArray &qml)
{
    QQmlComponent component(m_engine);
    // The URL places the text in the resource directory, so relative references in it would
    // resolve against qrc:/qml/.
    component.setData(qml, QUrl("qrc:/qml/Test.qml"));
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errorString();
    return object;
}

void TestSarvoApplication::rootContextProperties()
{
    const QStringList names { "system", "fileUtils", "tundoScheduler", "translation",
                              "globalKeyForwarder", "stepDriver", "fileSelectorForImages",
                              "fileSelectorListForImages", "internalContentScaleFactorForImages",
                              "contentScaleFactorForImages", "contentScaleFactorDefault",
                              "defaultSceneWidth", "defaultSceneHeight", "screenDpi" };
    QQmlContext *root = m_engine->rootContext();
    // A name that was never set yields an invalid variant, so isValid() tells whether the property
    // exists, whatever its value.
    for (const QString &name : names)
        QVERIFY2(root->contextProperty(name).isValid(), qPrintable(name));
    QCOMPARE(root->contextProperty("defaultSceneWidth").toInt(), 480);
    QCOMPARE(root->contextProperty("defaultSceneHeight").toInt(), 320);
    QVERIFY(!root->contextProperty("tundoQmlLifeContextProperty").isValid());
}

void TestSarvoApplication::systemIsOneObjectEverywhere()
{
    // Strict comparison of objects in QML is by identity, so the singletons of both modules and
    // the context property must lead to the same C++ object.
    QScopedPointer<QObject> object(create(R"(
        import QtQml
        import Sarvo 4.0
        import SarvoInternal 4.0 as Internal
        QtObject {
            property bool same: System === Internal.System && System === system
            property bool files: FileUtils === fileUtils
            property bool linux: System.platform === System.Linux && System.desktopPlatform
        })"));
    QVERIFY(object);
    QVERIFY(object->property("same").toBool());
    QVERIFY(object->property("files").toBool());
    QVERIFY(object->property("linux").toBool());
}

void TestSarvoApplication::uncreatableScheduler()
{
    QQmlComponent component(m_engine);
    // An uncreatable type is rejected while the text is compiled, so the error is there after
    // setData() and create() is not needed.
    component.setData("import Sarvo 4.0\nTundoScheduler {}", QUrl("qrc:/qml/Bad.qml"));
    QVERIFY(component.isError());
    QVERIFY2(component.errorString().contains(
                     "Creation of TundoScheduler is not allowed, this is set by the system and "
                     "only exists once in the application."),
             qPrintable(component.errorString()));
    QQmlComponent translation(m_engine);
    translation.setData("import Tundo 1.0\nTundoTranslation {}", QUrl("qrc:/qml/Bad2.qml"));
    QVERIFY(translation.errorString().contains("Creation of TundoTranslation is not allowed"));
}

void TestSarvoApplication::configurationBecomesApplicationFacts()
{
    QCOMPARE(QCoreApplication::applicationName(), QString("Zolu"));
    QCOMPARE(QCoreApplication::organizationDomain(), QString("net.zolu.test"));
    // The version text is empty although the version code is 7, so the code must not be used in
    // its place.
    QCOMPARE(QCoreApplication::applicationVersion(), QString());
    QCOMPARE(m_application->system()->appVersionCode(), 7);
    // Without a preserved platform font the SDK's size applies even when its font file is
    // missing.
    QCOMPARE(QGuiApplication::font().pixelSize(), 14);
    QCOMPARE(QQuickStyle::name(), QString("Basic"));
}

void TestSarvoApplication::importPathsAndLoggingRules()
{
    const QStringList paths = m_engine->importPathList();
    // The engine searches its import paths in list order, so the first entry takes precedence; the
    // count makes sure it was not added twice.
    QCOMPARE(paths.first(), QString("qrc:/qml"));
    QCOMPARE(paths.count("qrc:/qml"), 1);
    // "plugins" resolves to nothing here, whose canonical form is the working directory
    // (which the engine already lists when it is the executable's directory).
    QVERIFY(paths.contains(QDir::current().canonicalPath()));
    // The C++ literal stands for :/x\y: a resource path gains the qrc scheme and forward slashes,
    // while a file URL is reduced to a plain path.
    QCOMPARE(m_application->adjustImportPathToCanonical(":/x\\y"), QString("qrc:/x/y"));
    QCOMPARE(m_application->adjustImportPathToCanonical("file:///tmp"), QString("/tmp"));

    // A category takes its state from the filter rules in force when it is constructed, so these
    // temporaries show the rules as they stand after initialize().
    QVERIFY(!QLoggingCategory("qt.network.ssl").isWarningEnabled());
    QVERIFY(!QLoggingCategory("qt.qml.connections").isDebugEnabled());
    QVERIFY(QLoggingCategory("qt.qml.binding").isWarningEnabled());

    // The slash matters: without it, resolving a relative URL would replace the last directory of
    // the path instead of looking inside it.
    const QString base = m_application->fileUtils()->engineBaseUrlPath() + "/";
    QCOMPARE(m_engine->baseUrl(), QUrl(base));
}

void TestSarvoApplication::mainFileFromResources()
{
    m_application->setMainQmlFileName("qml/Main.qml");
    QCOMPARE(m_application->mainQmlFileName(), QString("qrc:/qml/Main.qml"));
    QCOMPARE(m_engine->rootContext()->contextProperty("mainQmlFileName").toString(),
             QString("qrc:/qml/Main.qml"));
}

void TestSarvoApplication::missingMainFile()
{
    QTest::ignoreMessage(QtWarningMsg,
                         "Sarvo [ERROR]: The mainQmlFile could not be found: \"qml/Nowhere.qml\"");
    // A name that cannot be found is reported and then dropped, so the name set by the test before
    // this one stays.
    m_application->setMainQmlFileName("qml/Nowhere.qml");
    QCOMPARE(m_application->mainQmlFileName(), QString("qrc:/qml/Main.qml"));
}

void TestSarvoApplication::stepDriverStartsWithFirstRootObject()
{
    // Setting the main file name in the earlier tests must not have started the driver; only a
    // loaded root object may.
    QCOMPARE(m_application->stepDriver()->state(), QAbstractAnimation::Stopped);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Sarvo \\[INFO\\]: Starting in \"test\" stage\\."));
    // A resource URL is loaded synchronously, so the root object and the driver's state can be
    // checked right after this call.
    m_engine->load(QUrl(m_application->mainQmlFileName()));
    QCOMPARE(m_engine->rootObjects().size(), 1);
    QCOMPARE(m_application->stepDriver()->state(), QAbstractAnimation::Running);
    // For a Qt animation, -1 means that it runs until it is stopped.
    QCOMPARE(m_application->stepDriver()->loopCount(), -1);

    // A failed load announces a null object; the hook must survive it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    m_engine->load(QUrl("qrc:/qml/DoesNotExist.qml"));
    QCOMPARE(m_application->stepDriver()->state(), QAbstractAnimation::Running);
}

void TestSarvoApplication::contentScale_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("scale");

    // The scale is the longer side in device pixels divided by 480, here 1440 * 2 / 480 = 6. The
    // shorter side has no say: in the portrait row 768 / 320 would give 2.4, but 1024 / 480, about
    // 2.13, is expected.
    QTest::newRow("1440x900@2") << QSizeF(1440, 900) << 2.0 << 6.0;
    QTest::newRow("800x480@1") << QSizeF(800, 480) << 1.0 << 800 / 480.0;
    QTest::newRow("longer side 1344") << QSizeF(1344, 600) << 1.0 << 2.8;
    // 320 / 480 would be below 1, which is the lower limit.
    QTest::newRow("tiny screen") << QSizeF(320, 240) << 1.0 << 1.0;
    QTest::newRow("portrait") << QSizeF(768, 1024) << 1.0 << 1024 / 480.0;
    QTest::newRow("landscape") << QSizeF(1024, 768) << 1.0 << 1024 / 480.0;
    // The side is rounded to 960 before the division; 959.7 / 480 = 1.999375 would not compare
    // equal to 2.
    QTest::newRow("rounding") << QSizeF(959.7, 100) << 1.0 << 2.0;
}

void TestSarvoApplication::contentScale()
{
    QFETCH(QSizeF, size);
    QFETCH(double, ratio);
    QFETCH(double, scale);
    QCOMPARE(SarvoApplication::contentScaleForScreen(size, ratio), scale);
}

void TestSarvoApplication::selectorsForScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QStringList>("selectors");
    QTest::addColumn<double>("factor");

    // The selectors run from the highest threshold reached down to the lowest, and the factor is
    // that of the first one. It therefore moves in steps: a scale of 1.67 still gives 1, and a
    // scale of 6 gives 4.
    QTest::newRow("1") << 1.0 << QStringList { "sd" } << 1.0;
    QTest::newRow("1.67") << 800 / 480.0 << QStringList { "sd" } << 1.0;
    QTest::newRow("2") << 2.0 << QStringList { "hd", "sd" } << 2.0;
    // This is the value that the 1344 pixel row of contentScale_data() arrives at, and it must
    // already be enough for "hd2".
    QTest::newRow("2.8 exactly") << 2.8 << QStringList { "hd2", "hd", "sd" } << 4.0;
    QTest::newRow("6") << 6.0 << QStringList { "hd2", "hd", "sd" } << 4.0;
}

void TestSarvoApplication::selectorsForScale()
{
    QFETCH(double, scale);
    QFETCH(QStringList, selectors);
    QFETCH(double, factor);

    m_application->setContentScaleAndFileSelectors(scale);
    QQmlContext *root = m_engine->rootContext();
    QCOMPARE(root->contextProperty("fileSelectorListForImages").toStringList(), selectors);
    QCOMPARE(root->contextProperty("fileSelectorForImages").toString(), selectors.first());
    QCOMPARE(root->contextProperty("contentScaleFactorForImages").toDouble(), factor);
    // The internal factor is the reciprocal of the image factor, for example 0.25 for 4.
    QCOMPARE(root->contextProperty("internalContentScaleFactorForImages").toDouble(), 1 / factor);
    // The default factor keeps the unstepped scale: at 6 it stays 6 while the image factor is 4.
    QCOMPARE(root->contextProperty("contentScaleFactorDefault").toDouble(), scale);
    QCOMPARE(m_application->fileSelectorList(), selectors);
    QCOMPARE(m_application->tundoFileSelector()->extraSelectors(), selectors);
    QCOMPARE(m_application->scaleFactorForImages(), factor);
}

void TestSarvoApplication::equalThresholdsKeepKeyOrder()
{
    // The thresholds belong to the shared application, so they are kept here and restored at the
    // end.
    const QVariantMap saved = m_application->contentScaleThresholds();
    QFileSelector *selector = m_application->tundoFileSelector();
    m_application->setContentScaleThresholds(
            { { "b", QVariantMap { { "scaleThreshold", 1 }, { "internalContentScaleFactor", 1 } } },
              { "a", QVariantMap { { "scaleThreshold", 1 }, { "internalContentScaleFactor", 3 } } },
              { "c", QVariantMap { { "scaleThreshold", 2 }, { "internalContentScaleFactor", 2 } } } });
    m_application->setContentScaleAndFileSelectors(2);
    // "c" comes first with the higher threshold 2. "a" and "b" tie at 1 and keep the key order of
    // QVariantMap, although "b" is written first above.
    QCOMPARE(m_application->fileSelectorList(), (QStringList { "c", "a", "b" }));
    // Other thresholds must update the existing selector and not replace it, so that pointers
    // obtained earlier remain good.
    QCOMPARE(m_application->tundoFileSelector(), selector);
    m_application->setContentScaleThresholds(saved);
}

void TestSarvoApplication::scaleBelowEveryThreshold()
{
    m_application->setContentScaleAndFileSelectors(0.5);
    QQmlContext *root = m_engine->rootContext();
    QCOMPARE(m_application->fileSelectorList(), QStringList());
    // No selector is reached at 0.5, so there is no factor to invert. The neutral value 1 is
    // expected, where the reciprocal of zero would be infinite.
    const double inverse = root->contextProperty("internalContentScaleFactorForImages").toDouble();
    QVERIFY(qIsFinite(inverse));
    QCOMPARE(inverse, 1.0);
    // Gives the shared application a scale that reaches a selector again.
    m_application->setContentScaleAndFileSelectors(1);
}

void TestSarvoApplication::variantListInterpolation()
{
    // Elements are interpolated pair by pair: 0 + (10 - 0) * 0.5 = 5 and 10 + (20 - 10) * 0.5 =
    // 15.
    QCOMPARE(variantListInterpolator({ 0, 10 }, { 10, 20 }, 0.5), QVariant(QVariantList { 5.0, 15.0 }));
}

QTEST_MAIN(TestSarvoApplication)
#include "tst_sarvoapplication.moc"
