// Manager, device and service items without a Bluetooth adapter: declared trees, matching
// declared devices to discovered device records, the adapter-absent state and misuse.
#include "bluetoothhelper.h"
#include "bluetoothlecharacteristic.h"
#include "bluetoothledevice.h"
#include "bluetoothlemanager.h"
#include "bluetoothleservice.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml>

#include <memory>

namespace {

// Written in the lower-case braced form that items store in objectName, so the tests can compare
// the two directly.
const QString kHeartRateService = QStringLiteral("{0000180d-0000-1000-8000-00805f9b34fb}");
// Serves both as the device UUID in reported records and as the objectName of declared devices;
// the manager matches one against the other.
const QString kSensorUuid = QStringLiteral("{6e400001-b5a3-f393-e0a9-e50e24dcca9e}");

// Builds the record of a low-energy device that is identified by a UUID and has no hardware
// address. Two calls with different names or signal strengths still describe the same device,
// which deviceReportedTwice() depends on.
QBluetoothDeviceInfo leDevice(const QString &name, qint16 rssi)
{
    QBluetoothDeviceInfo info(QBluetoothUuid(QUuid::fromString(kSensorUuid)), name, 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    info.setRssi(rssi);
    // discoveredDeviceMap() expects the services in this order, heart rate before battery.
    info.setServiceUuids({ QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::HeartRate),
                           QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::BatteryService) });
    return info;
}

// BlueZ identifies devices by their hardware address and reports no device UUID.
QBluetoothDeviceInfo addressedDevice(const QString &address, const QString &name)
{
    // This constructor leaves the device UUID null, so the address is the sole identifier in the
    // record.
    QBluetoothDeviceInfo info(QBluetoothAddress(address), name, 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    return info;
}

// Plays the part of a discovery agent that has found a device. The slot is called by name, so it
// need not be public, and QVERIFY fails if the name or argument type no longer matches. Such a
// failure returns from this helper but not from the calling test, which goes on.
void report(BluetoothLeManager *manager, const QBluetoothDeviceInfo &info)
{
    QVERIFY(QMetaObject::invokeMethod(manager, "addDevice", Q_ARG(QBluetoothDeviceInfo, info)));
}

// Makes a map by hand, with the two keys that the tests of setDevice() need, so that a device can
// be bound without a manager. The record under deviceInfo is the part that setDevice() cannot do
// without.
QVariantMap mapOf(const QBluetoothDeviceInfo &info)
{
    return { { QStringLiteral("name"), info.name() },
             { QStringLiteral("deviceInfo"), QVariant::fromValue(info) } };
}

// Adds the imports, compiles the text and hands the new object to the caller. The result is null
// if the text does not compile, so callers check it first, and the engine has to outlive the
// object.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &source)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Tundo 4.0\n" + source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning().noquote() << component.errorString();
    return object;
}

} // namespace

// Drives the items in three ways: by public calls, by QML text made into objects with create(),
// and by calling slots by name that adapter or controller events would normally reach. The last
// lets a test act out a found device, a changed host mode or a lost link on a machine without a
// radio. Apart from the type registration in initTestCase(), each test builds what it needs, so
// tests can run alone.
class TestBluetoothItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void managerDefaults();
    void discoveryWithoutAdapter();
    void discoveryOff();
    void discoveredDeviceMap();
    void discoveredDeviceByAddress();
    void deviceReportedTwice();
    void declaredDeviceWithoutIdentifier();
    void signalStrengthUpdates_data();
    void signalStrengthUpdates();
    void agentErrors_data();
    void agentErrors();
    void adapterErrors_data();
    void adapterErrors();
    void hostModes_data();
    void hostModes();
    void roleChangeDeletesDevices();
    void discoveryTimeout();
    void devicesListProperty();
    void deviceMapThroughQml();

    void deviceDefaults();
    void setDeviceAnnouncesEveryTime();
    void setDeviceRefusesMapsWithoutInfo_data();
    void setDeviceRefusesMapsWithoutInfo();
    void disconnectBeforeConnect();
    void connectWithoutAdapter();
    void controllerSignalsWithoutLink();
    void declaredServices();

    void serviceUuid();
    void serviceUuidWithoutBraces();
    void serviceName();
    void serviceOutsideDevice();
    void serviceCharacteristicsList();
};

void TestBluetoothItems::initTestCase()
{
    // The four types share the module name and version that create() puts in front of each QML
    // text; a change here has to be made there too.
    qmlRegisterType<BluetoothLeDevice>("Tundo", 4, 0, "BluetoothLeDevice");
    qmlRegisterType<BluetoothLeService>("Tundo", 4, 0, "BluetoothLeService");
    qmlRegisterType<BluetoothLeManager>("Tundo", 4, 0, "BluetoothLeManager");
    qmlRegisterType<BluetoothLeCharacteristic>("Tundo", 4, 0, "BluetoothLeCharacteristic");
    // The empty characteristics that declared items bind say so each time.
    QTest::failOnWarning(QRegularExpression("^(?!CharacteristicPresentationFormat not found|"
                                            "qt\\.bluetooth|Cannot |Characteristic UUID|"
                                            "Service UUID|Missing BluetoothLeService|"
                                            "Null QBluetoothDeviceInfo).*"));
}

void TestBluetoothItems::managerDefaults()
{
    // Construction alone must neither start a discovery nor report an error, even where there is
    // no adapter to use.
    BluetoothLeManager manager;
    QCOMPARE(manager.state(), BluetoothLeManager::PoweredOff);
    QCOMPARE(manager.role(), BluetoothLeManager::Central);
    QCOMPARE(manager.discoveryRunning(), false);
    QCOMPARE(manager.discoveryTimeout(), 5000);
    QCOMPARE(manager.discoveredDevices(), QVariantList());
    QCOMPARE(manager.error(), BluetoothLeManager::NoError);
    QCOMPARE(manager.deviceList(), QList<BluetoothLeDevice *>());
    QCOMPARE(manager.localDeviceName(), QString()); // no adapter here
}

void TestBluetoothItems::discoveryWithoutAdapter()
{
    BluetoothLeManager manager;
    auto *declared = new BluetoothLeDevice(&manager);
    // A declared device is matched to discovered records by its objectName.
    declared->setObjectName(kSensorUuid);

    // The four handlers write into one list, which keeps the order of events across different
    // signals.
    QStringList events;
    connect(&manager, &BluetoothLeManager::stateChanged, this,
            [&](BluetoothLeManager::ManagerState state) {
                events << QStringLiteral("state %1").arg(state);
            });
    connect(
        &manager, &BluetoothLeManager::discoveredDevicesChanged, this,
        [&](const QVariantList &list) { events << QStringLiteral("list %1").arg(list.size()); });
    connect(&manager, &BluetoothLeManager::discoveryRunningChanged, this,
            [&](bool running) { events << QStringLiteral("running %1").arg(running); });
    connect(&manager, &BluetoothLeManager::errorChanged, this,
            [&](BluetoothLeManager::ManagerError) { events << QStringLiteral("error"); });
    QSignalSpy declaredDiscovered(declared, &BluetoothLeDevice::discoveredChanged);

    // No event loop runs between this call and the comparison, so the whole sequence, failure
    // included, has to happen inside the call.
    manager.setDeviceDiscovery(true);

    // The start shows a powered adapter and a running discovery; the agent's report that
    // there is no adapter takes both back and leaves an error.
    QCOMPARE(events,
             (QStringList { "state 1", "list 0", "running 1", "state 0", "error", "running 0" }));
    QCOMPARE(manager.state(), BluetoothLeManager::PoweredOff);
    // Either error is accepted for the missing adapter, so the test does not depend on which one
    // Qt reports.
    QVERIFY(manager.error() == BluetoothLeManager::InputOutputError
            || manager.error() == BluetoothLeManager::InvalidBluetoothAdapterError);
    QCOMPARE(manager.discoveryRunning(), false);
    QCOMPARE(manager.discoveredDevices(), QVariantList());
    // A declared device starts out as discovered. Starting the discovery turns that to false,
    // which is the one signal, and no record arrives to turn it back.
    QCOMPARE(declaredDiscovered.count(), 1);
    QCOMPARE(declared->isDiscovered(), false);
}

void TestBluetoothItems::discoveryOff()
{
    BluetoothLeManager manager;
    // A reported device makes the manager count as running, so the first call below is a real
    // change and the second is not.
    report(&manager, leDevice(QStringLiteral("Sensor"), -40));
    QSignalSpy running(&manager, &BluetoothLeManager::discoveryRunningChanged);
    manager.setDeviceDiscovery(false);
    QCOMPARE(running.count(), 1);
    QCOMPARE(running.at(0).at(0), QVariant(false));
    manager.setDeviceDiscovery(false);
    QCOMPARE(running.count(), 1);
    QCOMPARE(manager.discoveredDevices().size(), 1); // stopping keeps what was seen
}

// One report has to update four things together: the signal with the map, the list, the adapter
// state and the running flag. No discovery was started here, so the last two changes come from the
// report itself.
void TestBluetoothItems::discoveredDeviceMap()
{
    BluetoothLeManager manager;
    QSignalSpy discovered(&manager, &BluetoothLeManager::deviceDiscovered);
    QSignalSpy listChanged(&manager, &BluetoothLeManager::discoveredDevicesChanged);
    QSignalSpy state(&manager, &BluetoothLeManager::stateChanged);
    QSignalSpy running(&manager, &BluetoothLeManager::discoveryRunningChanged);

    report(&manager, leDevice(QStringLiteral("Sensor"), -57));

    QCOMPARE(discovered.count(), 1);
    const QVariantMap map = discovered.at(0).at(0).toMap();
    // A QVariantMap keeps its keys sorted, so this alphabetical list is the full set of keys,
    // whatever the order in which they were inserted.
    QCOMPARE(map.keys(), (QStringList { "address", "deviceInfo", "name", "rssi", "services" }));
    QCOMPARE(map.value("name"), QVariant(QStringLiteral("Sensor")));
    // The record has no hardware address, so the device UUID takes its place under the same key.
    QCOMPARE(map.value("address"), QVariant(kSensorUuid));
    QCOMPARE(map.value("rssi"), QVariant(-57));
    QCOMPARE(map.value("services").toStringList(),
             (QStringList { kHeartRateService,
                            QStringLiteral("{0000180f-0000-1000-8000-00805f9b34fb}") }));
    QCOMPARE(map.value("deviceInfo").value<QBluetoothDeviceInfo>().name(),
             QStringLiteral("Sensor"));
    QCOMPARE(listChanged.count(), 1);
    // The list holds the same map that the signal carried, so a handler may use either.
    QCOMPARE(manager.discoveredDevices(), QVariantList { map });
    QCOMPARE(state.count(), 1);
    QCOMPARE(manager.state(), BluetoothLeManager::PoweredOn);
    QCOMPARE(running.count(), 1);
    QCOMPARE(running.at(0).at(0), QVariant(true));
}

void TestBluetoothItems::discoveredDeviceByAddress()
{
    BluetoothLeManager manager;
    auto *declared = new BluetoothLeDevice(&manager);
    declared->setObjectName(QStringLiteral("11:22:33:44:55:66"));
    manager.setDeviceDiscovery(true); // fails here, but marks the device as not seen
    QCOMPARE(declared->isDiscovered(), false);

    // Both records have a null device UUID, so comparing by UUID alone would take the second for a
    // repeat of the first. The addresses differ in the last byte only, which also shows that the
    // whole address is compared.
    report(&manager, addressedDevice(QStringLiteral("11:22:33:44:55:66"), QStringLiteral("A")));
    report(&manager, addressedDevice(QStringLiteral("11:22:33:44:55:67"), QStringLiteral("B")));

    // Devices without a platform UUID stay apart and match by their address.
    QCOMPARE(manager.discoveredDevices().size(), 2);
    QCOMPARE(manager.discoveredDevices().at(0).toMap().value("address"),
             QVariant(QStringLiteral("11:22:33:44:55:66")));
    QCOMPARE(declared->isDiscovered(), true);
}

void TestBluetoothItems::deviceReportedTwice()
{
    BluetoothLeManager manager;
    auto *declared = new BluetoothLeDevice(&manager);
    declared->setObjectName(kSensorUuid);
    QSignalSpy discovered(&manager, &BluetoothLeManager::deviceDiscovered);
    QSignalSpy listChanged(&manager, &BluetoothLeManager::discoveredDevicesChanged);

    report(&manager, leDevice(QStringLiteral("Sensor"), -57));
    // Sets the item back to not discovered, so that the effect of the second report on it can be
    // seen.
    declared->discovered(false);
    report(&manager, leDevice(QStringLiteral("Renamed"), -30));

    // The repeat is recognised by its UUID although name and signal strength differ. It adds no
    // entry and emits neither signal, but it still marks the declared device as seen again.
    QCOMPARE(discovered.count(), 1);
    QCOMPARE(listChanged.count(), 1);
    QCOMPARE(manager.discoveredDevices().size(), 1);
    // The first map stays as it was.
    QCOMPARE(manager.discoveredDevices().at(0).toMap().value("name"),
             QVariant(QStringLiteral("Sensor")));
    QCOMPARE(declared->isDiscovered(), true);
}

void TestBluetoothItems::declaredDeviceWithoutIdentifier()
{
    BluetoothLeManager manager;
    auto *declared = new BluetoothLeDevice(&manager);
    // Without an objectName the item starts as discovered like any other, and the start of a
    // discovery clears that. The report afterwards cannot match it, because there is no identifier
    // to compare.
    QCOMPARE(declared->isDiscovered(), true);
    manager.setDeviceDiscovery(true);
    QCOMPARE(declared->isDiscovered(), false);
    report(&manager, leDevice(QStringLiteral("Sensor"), -57));
    QCOMPARE(declared->isDiscovered(), false);
}

// The last column is the expected number of rssiChanged signals. In the rows with 0 the strength
// stays at the -57 of the first report, although the update carries -20.
void TestBluetoothItems::signalStrengthUpdates_data()
{
    QTest::addColumn<bool>("lowEnergy");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("expectedRssi");
    QTest::addColumn<int>("announcements");

    QTest::newRow("signal strength") << true << int(QBluetoothDeviceInfo::Field::RSSI) << -20 << 1;
    // The set of all fields includes the signal strength bit, so it must have the same effect as
    // that bit alone; comparing the flags for equality would miss it.
    QTest::newRow("all fields") << true << int(QBluetoothDeviceInfo::Field::All) << -20 << 1;
    // The update holds a new strength but does not mark it as changed. The flags decide, so it is
    // not taken over.
    QTest::newRow("manufacturer data only")
        << true << int(QBluetoothDeviceInfo::Field::ManufacturerData) << -57 << 0;
    // The strength is marked as changed here, yet the record is not low energy and is therefore
    // skipped.
    QTest::newRow("classic device") << false << int(QBluetoothDeviceInfo::Field::RSSI) << -57 << 0;
}

void TestBluetoothItems::signalStrengthUpdates()
{
    QFETCH(bool, lowEnergy);
    QFETCH(int, fields);
    QFETCH(int, expectedRssi);
    QFETCH(int, announcements);

    BluetoothLeManager manager;
    auto *declared = new BluetoothLeDevice(&manager);
    declared->setObjectName(kSensorUuid);
    report(&manager, leDevice(QStringLiteral("Sensor"), -57));
    // Binds the item before the spy exists, so the announcements made by binding are not counted
    // as updates.
    declared->setDevice(manager.discoveredDevices().at(0).toMap());
    QSignalSpy rssi(declared, &BluetoothLeDevice::rssiChanged);

    QBluetoothDeviceInfo update = leDevice(QStringLiteral("Sensor"), -20);
    // This replaces the low-energy setting and does not add to it, which makes the record that of
    // a classic device.
    if (!lowEnergy)
        update.setCoreConfigurations(QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    // Goes through the manager, which has to find the declared device that belongs to the record
    // and pass the new strength on. The flags were stored as an int in the table and are turned
    // back here.
    QVERIFY(QMetaObject::invokeMethod(
        &manager, "updateDevice", Q_ARG(QBluetoothDeviceInfo, update),
        Q_ARG(QBluetoothDeviceInfo::Fields, QBluetoothDeviceInfo::Fields(fields))));

    QCOMPARE(rssi.count(), announcements);
    QCOMPARE(declared->rssi(), expectedRssi);
}

// An agent error has two separate effects, on the adapter state and on the error. Powered off,
// input/output and invalid adapter mean that the adapter cannot be used, so they change both; the
// other rows leave the state at powered on.
void TestBluetoothItems::agentErrors_data()
{
    QTest::addColumn<QBluetoothDeviceDiscoveryAgent::Error>("agentError");
    QTest::addColumn<BluetoothLeManager::ManagerState>("state");
    QTest::addColumn<BluetoothLeManager::ManagerError>("error");

    using Agent = QBluetoothDeviceDiscoveryAgent;
    QTest::newRow("no error") << Agent::NoError << BluetoothLeManager::PoweredOn
                              << BluetoothLeManager::NoError;
    QTest::newRow("powered off") << Agent::PoweredOffError << BluetoothLeManager::PoweredOff
                                 << BluetoothLeManager::PoweredOffError;
    QTest::newRow("input/output") << Agent::InputOutputError << BluetoothLeManager::PoweredOff
                                  << BluetoothLeManager::InputOutputError;
    QTest::newRow("invalid adapter")
        << Agent::InvalidBluetoothAdapterError << BluetoothLeManager::PoweredOff
        << BluetoothLeManager::InvalidBluetoothAdapterError;
    // A missing permission says nothing about the adapter's power, so the state stays on. The
    // manager reports the case as an unknown error.
    QTest::newRow("missing permissions")
        << Agent::MissingPermissionsError << BluetoothLeManager::PoweredOn
        << BluetoothLeManager::UnknownError;
    QTest::newRow("unknown") << Agent::UnknownError << BluetoothLeManager::PoweredOn
                             << BluetoothLeManager::UnknownError;
}

void TestBluetoothItems::agentErrors()
{
    QFETCH(QBluetoothDeviceDiscoveryAgent::Error, agentError);
    QFETCH(BluetoothLeManager::ManagerState, state);
    QFETCH(BluetoothLeManager::ManagerError, error);

    BluetoothLeManager manager;
    report(&manager, leDevice(QStringLiteral("Sensor"), -57)); // powered on and running
    // Created after the report, which had set the flag to true, so the one signal counted below
    // belongs to the error.
    QSignalSpy running(&manager, &BluetoothLeManager::discoveryRunningChanged);

    QVERIFY(QMetaObject::invokeMethod(&manager, "discoveryError",
                                      Q_ARG(QBluetoothDeviceDiscoveryAgent::Error, agentError)));
    // The manager was powered on before the call. A row that expects PoweredOff therefore proves a
    // change, and one that expects PoweredOn proves that the state was left alone.
    QCOMPARE(manager.state(), state);
    QCOMPARE(manager.error(), error);
    // Every report, the one of no error included, ends the discovery.
    QCOMPARE(running.count(), 1);
    QCOMPARE(running.at(0).at(0), QVariant(false));
}

void TestBluetoothItems::adapterErrors_data()
{
    QTest::addColumn<QBluetoothLocalDevice::Error>("adapterError");
    QTest::addColumn<BluetoothLeManager::ManagerError>("error");

    QTest::newRow("pairing") << QBluetoothLocalDevice::PairingError
                             << BluetoothLeManager::PairingError;
    QTest::newRow("permissions") << QBluetoothLocalDevice::MissingPermissionsError
                                 << BluetoothLeManager::UnknownError;
    QTest::newRow("unknown") << QBluetoothLocalDevice::UnknownError
                             << BluetoothLeManager::UnknownError;
    QTest::newRow("no error") << QBluetoothLocalDevice::NoError << BluetoothLeManager::NoError;
}

void TestBluetoothItems::adapterErrors()
{
    QFETCH(QBluetoothLocalDevice::Error, adapterError);
    QFETCH(BluetoothLeManager::ManagerError, error);

    BluetoothLeManager manager;
    QSignalSpy changed(&manager, &BluetoothLeManager::errorChanged);
    QVERIFY(QMetaObject::invokeMethod(&manager, "adapterError",
                                      Q_ARG(QBluetoothLocalDevice::Error, adapterError)));
    QCOMPARE(manager.error(), error);
    // A new manager already holds NoError, so reporting it again is no change and emits nothing.
    // In the other rows the error differs from the stored one.
    QCOMPARE(changed.count(), error == BluetoothLeManager::NoError ? 0 : 1);
    QCOMPARE(manager.state(), BluetoothLeManager::PoweredOff);
}

void TestBluetoothItems::hostModes_data()
{
    QTest::addColumn<QBluetoothLocalDevice::HostMode>("mode");
    QTest::addColumn<bool>("running");
    QTest::addColumn<BluetoothLeManager::ManagerState>("state");
    QTest::addColumn<bool>("peripheralRunning");

    // Both discoverable modes count as powered on and leave a running discovery alone.
    QTest::newRow("discoverable") << QBluetoothLocalDevice::HostDiscoverable << true
                                  << BluetoothLeManager::PoweredOn << true;
    QTest::newRow("limited inquiry") << QBluetoothLocalDevice::HostDiscoverableLimitedInquiry
                                     << true << BluetoothLeManager::PoweredOn << true;
    // Connectable is treated like powered off: it sets the state to PoweredOff and ends the
    // discovery, although an adapter in that mode does have power.
    QTest::newRow("connectable") << QBluetoothLocalDevice::HostConnectable << false
                                 << BluetoothLeManager::PoweredOff << false;
    QTest::newRow("powered off") << QBluetoothLocalDevice::HostPoweredOff << false
                                 << BluetoothLeManager::PoweredOff << false;
}

void TestBluetoothItems::hostModes()
{
    QFETCH(QBluetoothLocalDevice::HostMode, mode);
    QFETCH(bool, running);
    QFETCH(BluetoothLeManager::ManagerState, state);

    BluetoothLeManager manager;
    report(&manager, leDevice(QStringLiteral("Sensor"), -57)); // powered on and running
    QSignalSpy runningChanged(&manager, &BluetoothLeManager::discoveryRunningChanged);
    QSignalSpy stateChanged(&manager, &BluetoothLeManager::stateChanged);

    QVERIFY(QMetaObject::invokeMethod(&manager, "hostModeChanged",
                                      Q_ARG(QBluetoothLocalDevice::HostMode, mode)));
    QCOMPARE(manager.state(), state);
    // The manager starts out running and powered on, so a row that expects it to stay that way
    // must see no signal, and the others see one for each of the two properties.
    QCOMPARE(runningChanged.count(), running ? 0 : 1);
    QCOMPARE(stateChanged.count(), state == BluetoothLeManager::PoweredOn ? 0 : 1);

    // In the peripheral role the property reads the adapter's own host mode: powered off
    // here, whatever was reported.
    manager.setRole(BluetoothLeManager::Peripheral);
    QCOMPARE(manager.discoveryRunning(), false);
}

void TestBluetoothItems::roleChangeDeletesDevices()
{
    BluetoothLeManager manager;
    // A QPointer turns null when its object is deleted, so the test can watch for the deletion
    // without touching a dead device.
    QPointer<BluetoothLeDevice> first = new BluetoothLeDevice(&manager);
    QPointer<BluetoothLeDevice> second = new BluetoothLeDevice(&manager);
    QSignalSpy roleChanged(&manager, &BluetoothLeManager::roleChanged);

    // Central is the role a manager starts with. Setting it again must not emit, nor cost the user
    // the declared devices.
    manager.setRole(BluetoothLeManager::Central);
    QCOMPARE(roleChanged.count(), 0);
    QCOMPARE(manager.deviceList().size(), 2);

    manager.setRole(BluetoothLeManager::Peripheral);
    QCOMPARE(roleChanged.count(), 1);
    // The list has to be empty as soon as setRole() returns. The objects themselves may go a
    // little later, so the next check runs the event loop while it waits.
    QCOMPARE(manager.deviceList().size(), 0);
    QTRY_VERIFY(!first && !second);
}

void TestBluetoothItems::discoveryTimeout()
{
    QQmlEngine engine;
    // The timeout is set as a QML property while the object is being made, and must be in effect
    // once create() returns.
    auto object = create(engine, "BluetoothLeManager { discoveryTimeout: 1234 }");
    QVERIFY(object);
    auto *manager = qobject_cast<BluetoothLeManager *>(object.get());
    QCOMPARE(manager->discoveryTimeout(), 1234);

    QSignalSpy changed(manager, &BluetoothLeManager::discoveryTimeoutChanged);
    // Equal to the value set from QML, so there is nothing to announce.
    manager->setDiscoveryTimeout(1234);
    QCOMPARE(changed.count(), 0);
    manager->setDiscoveryTimeout(20000);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(manager->discoveryTimeout(), 20000);
}

void TestBluetoothItems::devicesListProperty()
{
    QQmlEngine engine;
    // The nested devices land in the devices list in the order in which they are written, and
    // names() reads them back through the same property that QML users see.
    auto object = create(engine, R"(
        BluetoothLeManager {
            id: manager
            property var clearResult
            BluetoothLeDevice { objectName: "first" }
            BluetoothLeDevice { objectName: "second" }
            function names() {
                var result = []
                for (var i = 0; i < devices.length; ++i)
                    result.push(devices[i].objectName)
                return result
            }
            function tryClear() { devices = [] }
        })");
    QVERIFY(object);
    auto *manager = qobject_cast<BluetoothLeManager *>(object.get());
    QVariant names;
    // A function declared in QML without types returns a QVariant to C++, so the return argument
    // has to be of that type.
    QMetaObject::invokeMethod(manager, "names", Q_RETURN_ARG(QVariant, names));
    QCOMPARE(names.toStringList(), (QStringList { "first", "second" }));

    // Clearing through the list changes nothing; a device given the manager as parent
    // joins the list.
    QMetaObject::invokeMethod(manager, "tryClear");
    auto *outside = new BluetoothLeDevice(manager);
    outside->setObjectName(QStringLiteral("outside"));
    QMetaObject::invokeMethod(manager, "names", Q_RETURN_ARG(QVariant, names));
    QCOMPARE(names.toStringList(), (QStringList { "first", "second", "outside" }));
}

// Follows a device map through JavaScript and back: the manager emits it, the handler compares the
// address and gives the map to setDevice(). The Qt record under deviceInfo has to survive that
// trip, since the item takes its data from it.
void TestBluetoothItems::deviceMapThroughQml()
{
    QQmlEngine engine;
    const QByteArray source = R"(
        BluetoothLeManager {
            id: manager
            property var seen: []
            BluetoothLeDevice { id: sensor; objectName: "SENSOR" }
            BluetoothLeDevice { id: other }
            onDeviceDiscovered: device => {
                seen.push(device.name)
                if (device.address === sensor.objectName)
                    sensor.setDevice(device)
            }
            function bindOther() { other.setDevice(manager.discoveredDevices[0]) }
            function bindPlain() { other.setDevice({ name: "x", deviceInfo: "x" }) }
        })";
    // SENSOR is a placeholder in the raw string. Filling it in from the constant keeps the
    // declared identifier and the reported record equal.
    auto object = create(engine, QByteArray(source).replace("SENSOR", kSensorUuid.toLatin1()));
    QVERIFY(object);
    auto *manager = qobject_cast<BluetoothLeManager *>(object.get());
    const auto devices = manager->deviceList();
    QCOMPARE(devices.size(), 2);

    // The handler runs inside this call, so the first device is bound by the time the call returns
    // and can be checked at once.
    report(manager, leDevice(QStringLiteral("Sensor"), -57));
    QCOMPARE(object->property("seen").toStringList(), QStringList { "Sensor" });
    QCOMPARE(devices.at(0)->name(), QStringLiteral("Sensor"));
    QCOMPARE(devices.at(0)->address(), kSensorUuid);
    QCOMPARE(devices.at(0)->rssi(), -57);
    QCOMPARE(devices.at(0)->isDiscovered(), true);

    // Binds from the stored list and not from the signal, and gives the same device to a second
    // item. That item has no objectName, so an explicit binding does not depend on the identifier.
    QMetaObject::invokeMethod(manager, "bindOther");
    QCOMPARE(devices.at(1)->address(), kSensorUuid);

    QTest::ignoreMessage(QtWarningMsg, "Null QBluetoothDeviceInfo");
    // The map has a deviceInfo entry, but it is text and not a device record. It is refused with a
    // warning, and the item keeps the device it was bound to.
    QMetaObject::invokeMethod(manager, "bindPlain");
    QCOMPARE(devices.at(1)->address(), kSensorUuid);

    // The maps carry their own device records and outlive the manager.
    const QVariantMap map = manager->discoveredDevices().at(0).toMap();
    // Deletes the manager together with its declared devices, so the pointers in the devices list
    // must not be used after this line.
    object.reset();
    BluetoothLeDevice late;
    late.setDevice(map);
    QCOMPARE(late.name(), QStringLiteral("Sensor"));
}

void TestBluetoothItems::deviceDefaults()
{
    QQmlEngine engine;
    auto object = create(engine, "BluetoothLeDevice {}");
    QVERIFY(object);
    auto *device = qobject_cast<BluetoothLeDevice *>(object.get());
    // A device counts as discovered until a discovery has run without finding it.
    QCOMPARE(device->isDiscovered(), true);
    QCOMPARE(device->isConnected(), false);
    QCOMPARE(device->name(), QString());
    QCOMPARE(device->address(), QString());
    QCOMPARE(device->rssi(), 0);
    QCOMPARE(device->error(), BluetoothLeDevice::NoError);
    QCOMPARE(device->objectName(), QString());
    QCOMPARE(device->serviceList().size(), 0);

    // A device record at construction names the item after it.
    BluetoothLeDevice created(nullptr, leDevice(QStringLiteral("Sensor"), -3));
    QCOMPARE(created.objectName(), kSensorUuid);
    QCOMPARE(created.rssi(), -3);
}

void TestBluetoothItems::setDeviceAnnouncesEveryTime()
{
    BluetoothLeDevice device;
    // Puts the flag in the opposite state first, so that the check at the end shows binding set it
    // to true.
    device.discovered(false);
    QSignalSpy name(&device, &BluetoothLeDevice::nameChanged);
    QSignalSpy address(&device, &BluetoothLeDevice::addressChanged);
    QSignalSpy discovered(&device, &BluetoothLeDevice::discoveredChanged);

    const QVariantMap map = mapOf(addressedDevice(QStringLiteral("11:22:33:44:55:66"), "Tag"));
    device.setDevice(map);
    device.setDevice(map);
    // Two calls with the same map give two signals of each kind. They announce that a binding took
    // place and not that a value differs, so handlers must cope with repeats.
    QCOMPARE(name.count(), 2);
    QCOMPARE(address.count(), 2);
    QCOMPARE(discovered.count(), 2);
    QCOMPARE(name.at(1).at(0), QVariant(QStringLiteral("Tag")));
    QCOMPARE(address.at(1).at(0), QVariant(QStringLiteral("11:22:33:44:55:66")));
    QCOMPARE(device.isDiscovered(), true);
    QCOMPARE(device.objectName(), QString()); // binding does not rename the item
}

// Rows cover a map with no record at all and maps where deviceInfo holds something else. Text or a
// number that looks like a handle is no substitute for the record.
void TestBluetoothItems::setDeviceRefusesMapsWithoutInfo_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::newRow("empty") << QVariantMap();
    QTest::newRow("no handle") << QVariantMap { { "name", "Sensor" }, { "address", kSensorUuid } };
    QTest::newRow("text handle") << QVariantMap { { "deviceInfo", QStringLiteral("0x1234") } };
    QTest::newRow("number handle") << QVariantMap { { "deviceInfo", 1234 } };
}

void TestBluetoothItems::setDeviceRefusesMapsWithoutInfo()
{
    QFETCH(QVariantMap, map);
    BluetoothLeDevice device;
    // Binds a proper record first, so the test can show that a refused map leaves it in place.
    device.setDevice(mapOf(leDevice(QStringLiteral("Sensor"), -40)));
    QSignalSpy name(&device, &BluetoothLeDevice::nameChanged);
    QTest::ignoreMessage(QtWarningMsg, "Null QBluetoothDeviceInfo");
    // The second argument asks for a connection as well, as in connectWithoutAdapter(). Even then
    // the refused map must not alter the item.
    device.setDevice(map, true);
    QCOMPARE(name.count(), 0);
    QCOMPARE(device.name(), QStringLiteral("Sensor"));
}

void TestBluetoothItems::disconnectBeforeConnect()
{
    BluetoothLeDevice device;
    QSignalSpy connected(&device, &BluetoothLeDevice::connectedChanged);
    QSignalSpy error(&device, &BluetoothLeDevice::errorChanged);
    // There is no controller yet. The call must neither create one nor report an error or a change
    // of connection.
    device.disconnect();
    QCOMPARE(device.controller(), nullptr);
    QCOMPARE(connected.count(), 0);
    QCOMPARE(error.count(), 0);
}

void TestBluetoothItems::connectWithoutAdapter()
{
    BluetoothLeDevice device;
    QSignalSpy error(&device, &BluetoothLeDevice::errorChanged);
    QSignalSpy connected(&device, &BluetoothLeDevice::connectedChanged);
    QSignalSpy services(&device, &BluetoothLeDevice::servicesChanged);

    device.setDevice(mapOf(leDevice(QStringLiteral("Sensor"), -40)), true);
    // The QPointer would turn null if the controller were deleted, so the comparison further down
    // proves that the same object is still in use.
    QPointer<QLowEnergyController> controller = device.controller();
    QVERIFY(controller);
    // Creating the controller announces the services once. The count is still 1 after the second
    // connect(), because no new controller is made then.
    QCOMPARE(services.count(), 1);
    // The error may arrive after the call has returned, so the check runs the event loop until it
    // does.
    QTRY_COMPARE(error.count(), 1);
    QCOMPARE(device.error(), BluetoothLeDevice::InvalidBluetoothAdapterError);

    // Another record does not replace the controller; connecting again reuses it, and the
    // same error is announced again.
    device.setDevice(mapOf(addressedDevice(QStringLiteral("11:22:33:44:55:66"), "Tag")));
    device.connect();
    QCOMPARE(device.controller(), controller.data());
    QTRY_COMPARE(error.count(), 2);
    QCOMPARE(services.count(), 1);
    device.disconnect();
    // No attempt got as far as a link, so neither the failures nor the disconnect() may announce a
    // change of connection.
    QCOMPARE(connected.count(), 0);
    QCOMPARE(device.isConnected(), false);

    // An unbound item still tries and reports through its error.
    BluetoothLeDevice unbound;
    QSignalSpy unboundError(&unbound, &BluetoothLeDevice::errorChanged);
    unbound.connect();
    QTRY_COMPARE(unboundError.count(), 1);
    // Which error an unbound item gets is left open; the test asks only that there is one.
    QVERIFY(unbound.error() != BluetoothLeDevice::NoError);
    QCOMPARE(unbound.isConnected(), false);
}

void TestBluetoothItems::controllerSignalsWithoutLink()
{
    BluetoothLeDevice device;
    QSignalSpy connected(&device, &BluetoothLeDevice::connectedChanged);
    QSignalSpy services(&device, &BluetoothLeDevice::servicesChanged);
    QSignalSpy finished(&device, &BluetoothLeDevice::serviceDiscoveryFinished);

    // Before a controller exists there is nothing to ask for services.
    QVERIFY(QMetaObject::invokeMethod(&device, "deviceConnected"));
    QVERIFY(QMetaObject::invokeMethod(&device, "serviceDiscovered",
                                      Q_ARG(QBluetoothUuid, QBluetoothUuid(quint16(0x180d)))));
    QCOMPARE(connected.count(), 1);
    QCOMPARE(device.isConnected(), true);
    QCOMPARE(services.count(), 0);

    // A controller that discovered nothing gives no service object.
    device.connect();
    // This one signal comes from creating the controller. The count staying at 1 after the next
    // slot call shows that a service which cannot be created is not announced.
    QCOMPARE(services.count(), 1);
    QVERIFY(QMetaObject::invokeMethod(&device, "serviceDiscovered",
                                      Q_ARG(QBluetoothUuid, QBluetoothUuid(quint16(0x180d)))));
    QCOMPARE(services.count(), 1);
    QCOMPARE(device.serviceList().size(), 0);

    QVERIFY(QMetaObject::invokeMethod(&device, "deviceServiceDiscoveryFinished"));
    QVERIFY(QMetaObject::invokeMethod(&device, "deviceDisconnected"));
    QCOMPARE(finished.count(), 1);
    // One signal for the connection at the start of the test and one for its end here.
    QCOMPARE(connected.count(), 2);
    QCOMPARE(device.isConnected(), false);
}

void TestBluetoothItems::declaredServices()
{
    QQmlEngine engine;
    // A declared service belongs inside its device, so it completes without a warning.
    QTest::failOnWarning(
        "Missing BluetoothLeService parent for service, service will not be registered");
    // One UUID is a number and the other braced text; both must end up as the same kind of full
    // text in objectName.
    auto object = create(engine, R"(
        BluetoothLeDevice {
            BluetoothLeService { uuid: 0x180d; name: "Heart Rate" }
            BluetoothLeService { uuid: "{0000180f-0000-1000-8000-00805f9b34fb}" }
        })");
    QVERIFY(object);
    auto *device = qobject_cast<BluetoothLeDevice *>(object.get());
    const auto services = device->serviceList();
    QCOMPARE(services.size(), 2);
    QCOMPARE(services.at(0)->objectName(), kHeartRateService);
    QCOMPARE(services.at(1)->objectName(),
             QStringLiteral("{0000180f-0000-1000-8000-00805f9b34fb}"));
    // The mark shows that the service was declared inside a device. serviceOutsideDevice() checks
    // that it stays false elsewhere.
    QCOMPARE(services.at(0)->fromQml(), true);
    // A declared service is a description until a platform service is bound to it, so it is not
    // valid yet, though name and UUID can be read.
    QCOMPARE(services.at(0)->isValid(), false);
    QCOMPARE(services.at(0)->name(), QStringLiteral("Heart Rate"));
    // Reads the list the way QML does, which has to agree with what serviceList() returns in C++.
    QCOMPARE(QQmlListReference(object.get(), "services").count(), 2);
}

void TestBluetoothItems::serviceUuid()
{
    BluetoothLeService service;
    QSignalSpy changed(&service, &BluetoothLeService::uuidChanged);
    // An unset UUID is empty text here, not an invalid variant and not the null UUID that an
    // unbound characteristic shows.
    QCOMPARE(service.uuid(), QVariant(QString()));

    // Undefined is treated as nothing to store, so it neither emits nor uses up the one assignment
    // that is allowed.
    service.setUuid(QVariant());
    QCOMPARE(changed.count(), 0);

    service.setUuid(kHeartRateService);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0), QVariant(kHeartRateService));
    QCOMPARE(service.uuid(), QVariant(kHeartRateService));
    QCOMPARE(service.objectName(), kHeartRateService);

    // The pattern looks for 180d, the UUID already stored, and not for the 180f being refused.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Service UUID already set .*180d"));
    service.setUuid(0x180f);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(service.objectName(), kHeartRateService);
    QCOMPARE(service.gattService(), nullptr);
    // A null service has to be accepted and leaves the item invalid, as it was before.
    service.setService(nullptr);
    QCOMPARE(service.isValid(), false);
}

void TestBluetoothItems::serviceUuidWithoutBraces()
{
    BluetoothLeService service;
    QSignalSpy changed(&service, &BluetoothLeService::uuidChanged);
    QTest::ignoreMessage(QtWarningMsg, "Service UUID failed");
    service.setUuid(QStringLiteral("0000180d-0000-1000-8000-00805f9b34fb"));
    // The signal is emitted although the text was refused. Unlike a characteristic, which takes
    // the null UUID as its name in this case, the service keeps an empty objectName.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(service.objectName(), QString());
}

void TestBluetoothItems::serviceName()
{
    BluetoothLeService service;
    QSignalSpy serviceChanged(&service, &BluetoothLeService::serviceChanged);
    QSignalSpy nameChanged(&service, &BluetoothLeService::nameChanged);
    service.setName(QStringLiteral("Heart Rate"));
    service.setName(QStringLiteral("Heart Rate"));
    QCOMPARE(service.name(), QStringLiteral("Heart Rate"));
    // A new name emits serviceChanged as well as nameChanged. The second call with the same name
    // emits neither.
    QCOMPARE(serviceChanged.count(), 1);
    QCOMPARE(nameChanged.count(), 1);
}

// A service expects to be declared inside a device. Anywhere else it is still created, but it
// warns and is not registered, and the two cases here are no parent at all and an owner that is a
// manager.
void TestBluetoothItems::serviceOutsideDevice()
{
    QQmlEngine engine;
    QTest::ignoreMessage(
        QtWarningMsg,
        "Missing BluetoothLeService parent for service, service will not be registered");
    auto object = create(engine, "BluetoothLeService { uuid: 0x180d }");
    QVERIFY(object);
    QCOMPARE(qobject_cast<BluetoothLeService *>(object.get())->fromQml(), false);

    // Each ignoreMessage() covers one occurrence of the warning, so the second object needs its
    // own.
    QTest::ignoreMessage(
        QtWarningMsg,
        "Missing BluetoothLeService parent for service, service will not be registered");
    auto inManager = create(engine, "BluetoothLeManager { property var s: BluetoothLeService {} }");
    QVERIFY(inManager);
}

void TestBluetoothItems::serviceCharacteristicsList()
{
    QQmlEngine engine;
    auto object = create(engine, R"(
        BluetoothLeService {
            uuid: 0x180d
            BluetoothLeCharacteristic { uuid: 0x2a37; name: "Measurement" }
            BluetoothLeCharacteristic { uuid: 0x2a38; name: "Location" }
            function names() {
                var result = []
                for (var i = 0; i < characteristics.length; ++i)
                    result.push(characteristics[i].name)
                return result
            }
            function dropAll() { characteristics = [] }
        })");
    QVERIFY(object);
    auto *service = qobject_cast<BluetoothLeService *>(object.get());
    QVariant names;
    QMetaObject::invokeMethod(service, "names", Q_RETURN_ARG(QVariant, names));
    QCOMPARE(names.toStringList(), (QStringList { "Measurement", "Location" }));
    // Copies the pointers now. dropAll() empties the service's list later, and the test still
    // needs to reach the items then.
    const auto items = service->characteristicList();
    // The list gives the nested items the service as parent, which ties their lifetime to it and
    // lets them find the service they belong to.
    QCOMPARE(items.at(0)->parent(), service);
    QCOMPARE(items.at(0)->objectName(), QStringLiteral("{00002a37-0000-1000-8000-00805f9b34fb}"));

    // Reading and writing an item whose service has no platform object does nothing.
    QSignalSpy errors(service, &BluetoothLeService::readWriteError);
    items.at(0)->read();
    items.at(0)->write(QByteArray::fromHex("01"), 2);
    QCOMPARE(errors.count(), 0);

    // Assigning an empty array does clear this list, unlike the devices list of a manager. The
    // item objects stay alive; they are merely no longer listed.
    QMetaObject::invokeMethod(service, "dropAll");
    QCOMPARE(service->characteristicList().size(), 0);
    // Deleting an item that has already left the list must not disturb the service.
    delete items.at(1);
    QCOMPARE(service->characteristicList().size(), 0);
}

// The application object supplies the event loop that the waiting checks above depend on, without
// needing a display.
QTEST_GUILESS_MAIN(TestBluetoothItems)
#include "tst_bluetoothitems.moc"
