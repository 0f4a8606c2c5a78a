// Service and characteristic items bound to a GATT service that a test plays: the path from a
// connected device's service to the QML properties, which Qt's own service objects offer only
// with a real controller and device.
#include "bluetoothhelper.h"
#include "bluetoothlecharacteristic.h"
#include "bluetoothledevice.h"
#include "bluetoothleservice.h"
#include "fakegattservice.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QTest>
#include <QtQml>

#include <memory>

namespace {

const QBluetoothUuid kBatteryService(quint32(0x180f));
const QBluetoothUuid kBatteryLevel(quint32(0x2a19));
const QBluetoothUuid kLevelState(quint32(0x2a1b));
// The 16-bit number expands to the Bluetooth base UUID, so this equals the long form the alert
// item declares in kDeclaredDevice.
const QBluetoothUuid kAlertLevel(quint32(0x2a06));
const QBluetoothUuid
    kPresentationFormat(QBluetoothUuid::DescriptorType::CharacteristicPresentationFormat);
const QBluetoothUuid
    kClientConfiguration(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);

// Battery level: readable and notified, an unsigned byte; the alert level takes writes with
// and without response; the level state is only read, without a format.
QList<BluetoothGattCharacteristic> batteryCharacteristics()
{
    BluetoothGattCharacteristic level;
    level.valid = true;
    level.uuid = kBatteryLevel;
    level.name = QStringLiteral("Battery Level");
    level.properties = QLowEnergyCharacteristic::Read | QLowEnergyCharacteristic::Notify;
    level.value = QByteArray::fromHex("50");
    // The first format byte, 04, is what the level's dataFormat is expected to show. The client
    // configuration starts as 00 00, with notifications off.
    level.descriptors = { { kPresentationFormat, QStringLiteral("Presentation Format"),
                            QByteArray::fromHex("0400") },
                          { kClientConfiguration, QStringLiteral("Client Configuration"),
                            QByteArray::fromHex("0000") } };

    BluetoothGattCharacteristic state;
    state.valid = true;
    state.uuid = kLevelState;
    state.name = QStringLiteral("Battery Level State");
    state.properties = QLowEnergyCharacteristic::Read;
    // No descriptors are set here, which is why each finished discovery warns about a missing
    // format for this characteristic.
    state.value = QByteArray("full");

    BluetoothGattCharacteristic alert;
    alert.valid = true;
    alert.uuid = kAlertLevel;
    alert.name = QStringLiteral("Alert Level");
    // Neither Read nor Notify: refusedReadIsReported needs the first to be missing, and the single
    // configuration write in discoveredCharacteristicsAppear the second.
    alert.properties = QLowEnergyCharacteristic::Write | QLowEnergyCharacteristic::WriteNoResponse;
    alert.descriptors = { { kPresentationFormat, QStringLiteral("Presentation Format"),
                            QByteArray::fromHex("04") } };

    return { level, state, alert };
}

// A device with the battery service declared as an application declares it: the level and
// the alert level by UUID, the level state left for the service to create.
const char *const kDeclaredDevice = R"(
    import QtQml
    import Tundo 4.0
    BluetoothLeDevice {
        property alias service: battery
        property alias level: level
        property alias alert: alert
        BluetoothLeService {
            id: battery
            uuid: 0x180f
            property var errors: []
            onReadWriteError: (characteristicName, characteristicUuid, error) =>
                errors.push([characteristicName, characteristicUuid, error])
            readonly property int count: characteristics.length
            readonly property var names: {
                var result = []
                for (var i = 0; i < characteristics.length; ++i)
                    result.push(characteristics[i].name)
                return result
            }
            BluetoothLeCharacteristic {
                id: level
                uuid: 0x2a19
                readonly property var shown: valid ? value : undefined
                readonly property string shownBase64: valid ? valueBase64 : ""
            }
            BluetoothLeCharacteristic { id: alert; uuid: "{00002a06-0000-1000-8000-00805f9b34fb}" }
        }
        function writeLevel(text, mode) { level.write(text, mode) }
        function writeAlert(text, mode) { alert.write(text, mode) }
        function assignAlertRaw(text) { alert.valueRaw = text }
        function assignAlertBase64(text) { alert.valueBase64 = text }
        function readLevel() { level.read() }
    })";

// What one test works with. Destroying it deletes the device and with it the items declared
// inside, so the plain pointers are good only as long as the Bound lives.
struct Bound
{
    std::unique_ptr<QObject> device;
    BluetoothLeService *service = nullptr;
    // The bound service becomes its parent and releases it when another is set, so this pointer
    // turns null by itself then.
    QPointer<FakeGattService> gatt;
    QObject *level = nullptr;
    QObject *alert = nullptr;
};

} // namespace

// Each test builds its own device and played service through bind, so only the engine and the type
// registrations are shared. The played service emits its signals within the call, so a test can
// compare QML properties right after notify, answerRead or finishDiscovery without running the
// event loop.
class TestBluetoothBinding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void boundServiceDiscoversItsDetails();
    void discoveredCharacteristicsAppear();
    void notifiedValueReachesQml();
    void readValueReachesQml();
    void valuesOfUnknownCharacteristicsAreDropped();
    void writesGoToTheService_data();
    void writesGoToTheService();
    void refusedWritesAreReported_data();
    void refusedWritesAreReported();
    void refusedReadIsReported();
    void lostDeviceInvalidates();
    void replacedServiceIsReleased();

private:
    void bind(Bound &bound, bool discover = true);

    QQmlEngine *m_engine = nullptr;
};

void TestBluetoothBinding::initTestCase()
{
    qmlRegisterType<BluetoothLeDevice>("Tundo", 4, 0, "BluetoothLeDevice");
    qmlRegisterType<BluetoothLeService>("Tundo", 4, 0, "BluetoothLeService");
    qmlRegisterType<BluetoothLeCharacteristic>("Tundo", 4, 0, "BluetoothLeCharacteristic");
    m_engine = new QQmlEngine(this);
    // Declared items bind an empty characteristic first and say so; nothing else may warn.
    QTest::failOnWarning(QRegularExpression("^(?!CharacteristicPresentationFormat not found).*"));
}

// Declares the device, binds the played service to its declared service item as the device
// does when the service is discovered, and (with `discover`) lets the details arrive.
void TestBluetoothBinding::bind(Bound &bound, bool discover)
{
    QQmlComponent component(m_engine);
    component.setData(kDeclaredDevice, QUrl());
    // One for each declared item, level and alert, whose name is still empty at creation. An
    // expected message that does not come fails the test, so the number has to match.
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    bound.device.reset(component.create());
    QVERIFY2(bound.device, qPrintable(component.errorString()));
    bound.service
        = qobject_cast<BluetoothLeService *>(bound.device->property("service").value<QObject *>());
    bound.level = bound.device->property("level").value<QObject *>();
    bound.alert = bound.device->property("alert").value<QObject *>();
    QVERIFY(bound.service && bound.level && bound.alert);

    bound.gatt = new FakeGattService(kBatteryService, QStringLiteral("Battery Service"),
                                     batteryCharacteristics());
    // Set before discovery finishes, so that the service item is there to receive stateChanged.
    // This also asks for the details, which boundServiceDiscoversItsDetails checks.
    bound.service->setService(bound.gatt);
    if (discover) {
        // The level state has neither an item nor a format.
        QTest::ignoreMessage(QtWarningMsg,
                             "CharacteristicPresentationFormat not found for Battery Level State");
        bound.gatt->finishDiscovery();
    }
}

void TestBluetoothBinding::boundServiceDiscoversItsDetails()
{
    Bound bound;
    bind(bound, false);
    QCOMPARE(bound.gatt->discoveries(), 1);
    // Being the parent, the service item owns the played service, and the tests do not delete it
    // themselves.
    QCOMPARE(bound.gatt->parent(), bound.service);
    QCOMPARE(bound.service->property("valid").toBool(), true);
    QCOMPARE(bound.service->property("name").toString(), QStringLiteral("Battery Service"));
    QCOMPARE(bound.service->property("uuid").toString(),
             BluetoothHelper::uuidText(kBatteryService));
    // Just the two declared items; the one for the level state is made when the details arrive.
    QCOMPARE(bound.service->property("count").toInt(), 2);
    QCOMPARE(bound.level->property("valid").toBool(), false);
}

void TestBluetoothBinding::discoveredCharacteristicsAppear()
{
    Bound bound;
    bind(bound);
    QCOMPARE(bound.service->property("count").toInt(), 3);
    // Declared items keep their places in front and the created one follows, although the played
    // service lists the level state second.
    QCOMPARE(bound.service->property("names").toStringList(),
             (QStringList { "Battery Level", "Alert Level", "Battery Level State" }));

    // The declared items are bound, not replaced.
    const auto items = bound.service->characteristicList();
    QCOMPARE(items.at(0), bound.level);
    QCOMPARE(items.at(1), bound.alert);
    QCOMPARE(bound.level->property("valid").toBool(), true);
    QCOMPARE(bound.level->property("dataFormat").toInt(), 4);
    // The flags are split into one number each, in rising order: Read is 2 and Notify 16, and in
    // the next check WriteNoResponse is 4 and Write 8.
    QCOMPARE(bound.level->property("properties").toList(), (QVariantList { 2, 16 }));
    QCOMPARE(bound.alert->property("properties").toList(), (QVariantList { 4, 8 }));
    const QVariantList descriptors = bound.level->property("descriptors").toList();
    QCOMPARE(descriptors.size(), 2);
    QCOMPARE(descriptors.at(1).toMap().value("uuid").toString(),
             BluetoothHelper::uuidText(kClientConfiguration));

    // The one nobody declared gets an item of its own, a child of the service.
    BluetoothLeCharacteristic *created = items.at(2);
    QCOMPARE(created->parent(), bound.service);
    QCOMPARE(created->objectName(), BluetoothHelper::uuidText(kLevelState));
    QCOMPARE(created->isValid(), true);
    QCOMPARE(created->valueRaw(), QByteArray("full"));

    // Notifications are switched on where the characteristic offers them, and only there.
    QCOMPARE(bound.gatt->writes().size(), 1);
    const FakeGattService::Write configuration = bound.gatt->writes().first();
    QCOMPARE(configuration.characteristic, kBatteryLevel);
    QCOMPARE(configuration.descriptor, kClientConfiguration);
    // The configuration is two bytes, low byte first, so 01 00 is the value 1, the bit for
    // notifications.
    QCOMPARE(configuration.value, QByteArray::fromHex("0100"));

    // Details discovered again list nothing twice.
    QTest::ignoreMessage(QtWarningMsg,
                         "CharacteristicPresentationFormat not found for Battery Level State");
    // Sends stateChanged again with the same state, which makes the service go through the list
    // once more. The count stays 3 only if the items from the first pass, the created one
    // included, are found again and reused.
    bound.gatt->finishDiscovery();
    QCOMPARE(bound.service->property("count").toInt(), 3);
}

void TestBluetoothBinding::notifiedValueReachesQml()
{
    Bound bound;
    bind(bound);
    // Nothing was notified or read yet; the service's last known value is there all the same.
    QCOMPARE(bound.level->property("shown"), QVariant(0));
    QCOMPARE(bound.level->property("valueRaw").toByteArray(), QByteArray::fromHex("50"));

    // The signal shownChanged exists only in the QML type, so the spy needs the string form.
    QSignalSpy changed(bound.level, SIGNAL(shownChanged()));
    bound.gatt->notify(kBatteryLevel, QByteArray::fromHex("2a"));
    QCOMPARE(changed.count(), 1);
    // 0x2a is 42; as Base64 the single byte becomes Kg==.
    QCOMPARE(bound.level->property("shown"), QVariant(42));
    QCOMPARE(bound.level->property("shownBase64").toString(), QStringLiteral("Kg=="));
    QCOMPARE(bound.level->property("valueRaw").toByteArray(), QByteArray::fromHex("2a"));
    QCOMPARE(bound.service->property("errors").toList().size(), 0);
}

void TestBluetoothBinding::readValueReachesQml()
{
    Bound bound;
    bind(bound);
    QVERIFY(QMetaObject::invokeMethod(bound.device.get(), "readLevel"));
    // The list holds just this one request: neither binding nor the evaluation of `shown` made the
    // item ask for a read.
    QCOMPARE(bound.gatt->reads(), (QList<QBluetoothUuid> { kBatteryLevel }));
    QCOMPARE(bound.level->property("shown"), QVariant(0));

    // The byte 07 decodes to 7, and in Base64 it is Bw==.
    bound.gatt->answerRead(kBatteryLevel, QByteArray::fromHex("07"));
    QCOMPARE(bound.level->property("shown"), QVariant(7));
    QCOMPARE(bound.level->property("valueBase64").toString(), QStringLiteral("Bw=="));
}

void TestBluetoothBinding::valuesOfUnknownCharacteristicsAreDropped()
{
    Bound bound;
    bind(bound);
    // Created after bind, so signals from the discovery are not in the count.
    QSignalSpy changed(bound.level, SIGNAL(valueChanged(QVariant)));
    // 0x2a37 is not among batteryCharacteristics. The played service emits the signal anyway, so
    // it is up to the service item to ignore it.
    bound.gatt->notify(QBluetoothUuid(quint32(0x2a37)), QByteArray::fromHex("2a"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(bound.level->property("shown"), QVariant(0));
}

void TestBluetoothBinding::writesGoToTheService_data()
{
    // `call` names a function of the QML device, `arguments` holds what it is given, and the other
    // two are the bytes and the mode the played service should record.
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("mode");

    // The mode goes through QML as a plain number: 0 is with response, 1 without, 2 signed.
    QTest::newRow("write with response")
        << QByteArray("writeAlert") << QVariantList { "\x02", 0 } << QByteArray("\x02")
        << int(QLowEnergyService::WriteWithResponse);
    QTest::newRow("write without response")
        << QByteArray("writeAlert") << QVariantList { "\x01", 1 } << QByteArray("\x01")
        << int(QLowEnergyService::WriteWithoutResponse);
    QTest::newRow("valueRaw assigned")
        << QByteArray("assignAlertRaw") << QVariantList { "\x02" } << QByteArray("\x02")
        << int(QLowEnergyService::WriteWithResponse);
    // AQ== is the Base64 form of the single byte 01, which is what must be sent.
    QTest::newRow("valueBase64 assigned")
        << QByteArray("assignAlertBase64") << QVariantList { "AQ==" } << QByteArray("\x01")
        << int(QLowEnergyService::WriteWithResponse);
}

void TestBluetoothBinding::writesGoToTheService()
{
    QFETCH(QByteArray, call);
    QFETCH(QVariantList, arguments);
    QFETCH(QByteArray, written);
    QFETCH(int, mode);

    Bound bound;
    bind(bound);
    // Discovery has already recorded the write that switches notifications on, so the test
    // compares with this number rather than with zero.
    const qsizetype before = bound.gatt->writes().size();
    // The write functions take text and mode, the assign functions text alone. Functions declared
    // in QML take their untyped parameters as QVariant, hence the Q_ARG type.
    if (arguments.size() == 2) {
        QVERIFY(QMetaObject::invokeMethod(bound.device.get(), call.constData(),
                                          Q_ARG(QVariant, arguments.at(0)),
                                          Q_ARG(QVariant, arguments.at(1))));
    } else {
        QVERIFY(QMetaObject::invokeMethod(bound.device.get(), call.constData(),
                                          Q_ARG(QVariant, arguments.at(0))));
    }

    QCOMPARE(bound.service->property("errors").toList().size(), 0);
    QCOMPARE(bound.gatt->writes().size(), before + 1);
    const FakeGattService::Write write = bound.gatt->writes().last();
    QCOMPARE(write.characteristic, kAlertLevel);
    QVERIFY(write.descriptor.isNull());
    QCOMPARE(write.value, written);
    QCOMPARE(int(write.mode), mode);
}

void TestBluetoothBinding::refusedWritesAreReported_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QBluetoothUuid>("uuid");

    // The alert level allows Write and WriteNoResponse, which does not cover mode 2, the signed
    // write.
    QTest::newRow("signed write to the alert level")
        << QByteArray("writeAlert") << QVariantList { "\x01", 2 } << QStringLiteral("Alert Level")
        << kAlertLevel;
    // The battery level has only Read and Notify, so both modes are refused, here and in the next
    // row.
    QTest::newRow("write to the battery level")
        << QByteArray("writeLevel") << QVariantList { "\x01", 0 } << QStringLiteral("Battery Level")
        << kBatteryLevel;
    QTest::newRow("write without response to the battery level")
        << QByteArray("writeLevel") << QVariantList { "\x01", 1 } << QStringLiteral("Battery Level")
        << kBatteryLevel;
}

void TestBluetoothBinding::refusedWritesAreReported()
{
    QFETCH(QByteArray, call);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, name);
    QFETCH(QBluetoothUuid, uuid);

    Bound bound;
    bind(bound);
    const qsizetype before = bound.gatt->writes().size();
    QVERIFY(QMetaObject::invokeMethod(bound.device.get(), call.constData(),
                                      Q_ARG(QVariant, arguments.at(0)),
                                      Q_ARG(QVariant, arguments.at(1))));

    // The refusal must come before the played service is reached, so nothing is added.
    QCOMPARE(bound.gatt->writes().size(), before);
    const QVariantList errors = bound.service->property("errors").toList();
    QCOMPARE(errors.size(), 1);
    const QVariantList error = errors.first().toList();
    QCOMPARE(error.at(0).toString(), name);
    QCOMPARE(error.at(1).toString(), BluetoothHelper::uuidText(uuid));
    QCOMPARE(error.at(2).toInt(), int(BluetoothLeCharacteristic::WriteNotAllowed));
}

void TestBluetoothBinding::refusedReadIsReported()
{
    Bound bound;
    bind(bound);
    // The property access itself is the attempt to read: it gives an invalid QVariant and reports
    // the error, so it must stand before the list is fetched.
    QCOMPARE(bound.alert->property("value"), QVariant());
    const QVariantList errors = bound.service->property("errors").toList();
    // Exactly one error also shows that binding the items did not touch `value` of the alert
    // level.
    QCOMPARE(errors.size(), 1);
    const QVariantList error = errors.first().toList();
    QCOMPARE(error.at(0).toString(), QStringLiteral("Alert Level"));
    QCOMPARE(error.at(1).toString(), BluetoothHelper::uuidText(kAlertLevel));
    QCOMPARE(error.at(2).toInt(), int(BluetoothLeCharacteristic::ReadNotAllowed));
}

void TestBluetoothBinding::lostDeviceInvalidates()
{
    Bound bound;
    bind(bound);
    // Moves the played service to InvalidService; the service item and its characteristics both
    // have to follow that one signal.
    bound.gatt->disconnectDevice();
    QCOMPARE(bound.service->isValid(), false);
    QCOMPARE(bound.level->property("valid").toBool(), false);
    // Without the device nothing can be written any more.
    QVERIFY(QMetaObject::invokeMethod(bound.device.get(), "assignAlertRaw",
                                      Q_ARG(QVariant, QVariant("\x01"))));
    // Still only the notification write from discovery; the assignment added none.
    QCOMPARE(bound.gatt->writes().size(), 1);
    QCOMPARE(bound.service->property("errors").toList().size(), 1);
}

void TestBluetoothBinding::replacedServiceIsReleased()
{
    Bound bound;
    bind(bound);
    // Kept as a QPointer to see the deletion; `bound.gatt` goes on watching the first service, not
    // the second.
    QPointer<FakeGattService> first = bound.gatt;
    auto *second = new FakeGattService(kBatteryService, QStringLiteral("Battery Service"),
                                       batteryCharacteristics());
    bound.service->setService(second);
    QCOMPARE(bound.service->gattService(), second);
    // Waits with the event loop running, so a deletion put off with deleteLater is seen as well.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(second->discoveries(), 1);
}

QTEST_MAIN(TestBluetoothBinding)
#include "tst_bluetoothbinding.moc"
