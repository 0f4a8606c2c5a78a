/*
 * Starts one application object with one QML engine, then checks what that start-up registered.
 * The set-up step confirms that the SDK's registration function is installed and initializes the
 * engine. The later tests only read the result: type ids and meta-types from Qt's process-wide
 * registries, image providers from the engine itself. They depend on that set-up but not on each
 * other.
 */
#include "sarvoapplication.h"
#include "sarvotypes.h"

#include <QApplication>
#include <QQmlEngine>
#include <QTest>
#include <QtQml>

// The SDK's QML types as the application's engine gets them: every type of every subsystem,
// in the one order they have always been registered in, with the core's own first and the
// subsystems' between them and the image providers.
class TestSarvoTypes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them if it fails, so they can use
    // the engine pointer without a null check.
    void initTestCase();
    void registeredInOrder();
    void imageProviders();

private:
    SarvoApplication *m_application = nullptr;
    QQmlEngine *m_engine = nullptr;
};

void TestSarvoTypes::initTestCase()
{
    QVERIFY2(SarvoApplication::subsystemTypeRegistrar() == &sarvoRegisterTypes,
             "linking the SDK hooks its types into the application's start-up");
    m_application = new SarvoApplication(this);
    m_engine = new QQmlEngine(this);
    // Installing a null handler is a way to read the current one, since the call returns the
    // handler it replaces; the next line puts it straight back. It is installed again after
    // initialize(), so messages reach Qt Test whatever handler the start-up leaves in place.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    m_application->initialize(m_engine);
    qInstallMessageHandler(testHandler);
}

void TestSarvoTypes::registeredInOrder()
{
    // Module, name. Type ids grow with every registration, so they give the order.
    const QList<QPair<const char *, const char *>> sequence = {
        { "Sarvo", "NativeUtils" },
        { "Sarvo", "FileUtils" },
        { "Sarvo", "System" },
        { "SarvoInternal", "System" },
        { "Sarvo", "ZeroConf" },
        { "Sarvo", "TundoScheduler" },
        { "Sarvo", "NativeView" },
        { "Sarvo", "NativeViewBinding" },
        { "Sarvo", "NativeObject" },
        { "Sarvo", "NativeClass" },
        { "Sarvo", "NativeObjectUtils" },
        { "Tundo", "FpsMeterBase" },
        { "Sarvo", "FpsMeterBase" },
        // Above the core: the QML module's helpers, connectivity, game items, HTTP client,
        // data models and plugins.
        { "SarvoInternal", "DocumentSignature" },
        { "SarvoInternal", "StorageFiles" },
        { "Tundo", "BluetoothLeDevice" },
        { "Tundo", "BluetoothLeService" },
        { "Tundo", "BluetoothLeManager" },
        { "Tundo", "BluetoothLeCharacteristic" },
        { "Sarvo", "BluetoothLeDevice" },
        { "Sarvo", "BluetoothLeService" },
        { "Sarvo", "BluetoothLeManager" },
        { "Sarvo", "BluetoothLeCharacteristic" },
        { "Sarvo", "DownloadableResource" },
        { "Sarvo", "WebSocket" },
        { "Sarvo", "MovementAnimation" },
        { "Sarvo", "MoveToPointHelper" },
        { "Sarvo", "ItemEditorBase" },
        { "Sarvo", "EveryFrame" },
        { "Sarvo", "ParticleBase" },
        { "Sarvo", "TypeWriterItem" },
        { "Sarvo", "HttpRequest" },
        { "Sarvo", "Promise" },
        { "Sarvo", "HttpNetworkActivityIndicator" },
        { "Sarvo", "HttpImageUtils" },
        { "Sarvo", "HttpCacheControl" },
        { "Sarvo", "SortFilterProxyModel" },
        { "Sarvo", "Filter" },
        { "Sarvo", "AllOf" },
        { "Sarvo", "ProxyRole" },
        { "Sarvo", "FilterRole" },
        { "Sarvo", "Sorter" },
        { "Sarvo", "ExpressionSorter" },
        { "Sarvo", "DynamicTableModelColumn" },
        { "Sarvo", "DynamicTableModel" },
        { "Sarvo", "JsonListModel" },
        { "Sarvo", "AdMobBanner" },
        { "Sarvo", "Chartboost" },
        { "Sarvo", "Amplitude" },
        { "Sarvo", "GoogleAnalytics" },
        { "Sarvo", "Store" },
        // After registration, the translation types of the core's start-up.
        { "Tundo", "TundoTranslation" },
        { "Sarvo", "SarvoTranslation" },
    };

    // Starts below every valid id, so the first entry passes even with id 0.
    int previous = -1;
    QString previousName;
    for (const auto &[module, name] : sequence) {
        // The lookup needs the exact major version: TundoTranslation is asked for as 1.0, the rest
        // as 4.0.
        const int major = qstrcmp(name, "TundoTranslation") == 0 ? 1 : 4;
        const int id = qmlTypeId(module, major, 0, name);
        const QString qualified = QStringLiteral("%1 %2").arg(QLatin1String(module),
                                                             QLatin1String(name));
        // qmlTypeId() gives -1 for an unknown type; testing that first keeps a missing type from
        // being reported as a wrong order.
        QVERIFY2(id >= 0, qPrintable(qualified + QStringLiteral(" is not registered")));
        // Only the relative order counts: ids 40, 42, 45 pass despite the gaps, while 40, 42, 41
        // fail at the third entry. Two entries sharing an id fail too.
        QVERIFY2(id > previous,
                 qPrintable(qualified + QStringLiteral(" is registered before ") + previousName));
        previous = id;
        previousName = qualified;
    }
    // Lookup by name finds only meta-types already registered under that name, and gives an
    // invalid one otherwise.
    QCOMPARE(QMetaType::fromName("QList<BluetoothLeDevice*>").isValid(), true);
    QCOMPARE(QMetaType::fromName("QList<BluetoothLeService*>").isValid(), true);
    QCOMPARE(QMetaType::fromName("EdgeInset").isValid(), true);
}

void TestSarvoTypes::imageProviders()
{
    // imageProvider() returns null for an id that was never added to this engine.
    QVERIFY(m_engine->imageProvider(QStringLiteral("imageasset")));
    QVERIFY(m_engine->imageProvider(QStringLiteral("pdfpage")));
}

QTEST_MAIN(TestSarvoTypes)
#include "tst_sarvotypes.moc"
