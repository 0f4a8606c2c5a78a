/*
 * Runs a low energy scan and turns the signals of the discovery agent and the local adapter into
 * one state, one error and one running flag for QML. Starting a scan clears the published device
 * maps and marks the child devices as unseen. Each report then goes through addDevice(), which
 * publishes a map the first time an identifier appears and marks the matching child as seen; later
 * updates go straight to that child. The device items have no list of their own: they are the
 * direct QObject children, found by object name.
 */
#include "bluetoothlemanager.h"

#include "bluetoothhelper.h"

// The adapter and the agent are children of the manager, which therefore deletes neither by hand.
BluetoothLeManager::BluetoothLeManager(QObject *parent)
    : QObject(parent)
    , m_localDevice(new QBluetoothLocalDevice(this))
    , m_agent(new QBluetoothDeviceDiscoveryAgent(this))
{
    m_running = m_agent->isActive();
    // The agent's own default differs; a manager made outside QML never completes.
    m_agent->setLowEnergyDiscoveryTimeout(m_timeout);

    QObject::connect(m_localDevice, &QBluetoothLocalDevice::errorOccurred, this,
                     &BluetoothLeManager::adapterError);
    QObject::connect(m_localDevice, &QBluetoothLocalDevice::hostModeStateChanged, this,
                     &BluetoothLeManager::hostModeChanged);
    QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                     &BluetoothLeManager::discoveryError);
    QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                     &BluetoothLeManager::addDevice);
    QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                     &BluetoothLeManager::updateDevice);
    // A scan that runs out and one that is stopped end in the same slot, so the running flag falls
    // either way.
    QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this,
                     &BluetoothLeManager::discoveryStopped);
    QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::canceled, this,
                     &BluetoothLeManager::discoveryStopped);
}

BluetoothLeManager::~BluetoothLeManager()
{
    // The agent reports its cancellation while it stops; nobody is left to hear it.
    m_agent->disconnect(this);
    // The adapter is destroyed by the QObject base destructor, after this class's members are
    // gone, so its signals must not reach the slots any more.
    m_localDevice->disconnect(this);
}

BluetoothLeManager::ManagerState BluetoothLeManager::state() const { return m_state; }

QString BluetoothLeManager::localDeviceName() const { return m_localDevice->name(); }

BluetoothLeManager::Role BluetoothLeManager::role() const { return m_role; }

// The answer depends on the role: a peripheral is running while the adapter is discoverable to
// others, a central while its own scan is active. Both are asked live instead of reading
// m_running, which serves to detect changes.
bool BluetoothLeManager::discoveryRunning() const
{
    if (m_role == Peripheral) {
        const auto mode = m_localDevice->hostMode();
        return mode == QBluetoothLocalDevice::HostDiscoverable
            || mode == QBluetoothLocalDevice::HostDiscoverableLimitedInquiry;
    }
    return m_agent->isActive();
}

int BluetoothLeManager::discoveryTimeout() const { return m_agent->lowEnergyDiscoveryTimeout(); }

QVariantList BluetoothLeManager::discoveredDevices() const { return m_discoveredDevices; }

BluetoothLeManager::ManagerError BluetoothLeManager::error() const { return m_error; }

QQmlListProperty<BluetoothLeDevice> BluetoothLeManager::devices()
{
    // The last argument, the clear callback, is null: QML can add devices to the list but not
    // empty it.
    return QQmlListProperty<BluetoothLeDevice>(this, nullptr, &BluetoothLeManager::appendDevice,
                                               &BluetoothLeManager::deviceCount,
                                               &BluetoothLeManager::deviceAt, nullptr);
}

QList<BluetoothLeDevice *> BluetoothLeManager::deviceList() const
{
    // A null name matches children of any name. The direct-children option keeps out devices
    // nested deeper in the object tree.
    return findChildren<BluetoothLeDevice *>(QString(), Qt::FindDirectChildrenOnly);
}

void BluetoothLeManager::classBegin() { }

void BluetoothLeManager::componentComplete() { m_agent->setLowEnergyDiscoveryTimeout(m_timeout); }

// Records and announces the state only; the adapter itself is not switched on or off.
void BluetoothLeManager::setState(BluetoothLeManager::ManagerState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void BluetoothLeManager::setRole(BluetoothLeManager::Role role)
{
    if (role == m_role)
        return;
    // The devices belong to the old role. Taking away the parent removes them from deviceList() at
    // once, so handlers of roleChanged already see an empty list, while deleteLater() lets calls
    // still running on a device finish first.
    const auto items = deviceList();
    for (BluetoothLeDevice *device : items) {
        device->setParent(nullptr);
        device->deleteLater();
    }
    m_role = role;
    emit roleChanged(role);
}

void BluetoothLeManager::setDeviceDiscovery(bool on)
{
    if (!on) {
        // If stopping makes the agent report a cancellation, discoveryStopped() lowers the flag
        // too; whichever call comes second changes nothing and emits nothing.
        m_agent->stop();
        setRunning(false);
        return;
    }

    // The adapter is assumed to be on until discoveryError() says otherwise, which can happen
    // before start() returns.
    setState(PoweredOn);
    const auto items = deviceList();
    for (BluetoothLeDevice *device : items)
        device->discovered(false);
    // isKnown() searches this list, so emptying it lets devices from an earlier scan be announced
    // again.
    m_discoveredDevices.clear();
    emit discoveredDevicesChanged(m_discoveredDevices);
    // Without a usable adapter the agent reports its error from within start(); the flag
    // is raised first so that the report can lower it again.
    setRunning(true);
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void BluetoothLeManager::setDiscoveryTimeout(int ms)
{
    if (ms == m_timeout)
        return;
    m_timeout = ms;
    m_agent->setLowEnergyDiscoveryTimeout(ms);
    emit discoveryTimeoutChanged(ms);
}

// Handles first and repeated reports alike. Two reports with the same identifier give one map and
// one deviceDiscovered signal, but both call discovered(true) on the child item. The map keeps the
// name and signal strength of the first report.
void BluetoothLeManager::addDevice(const QBluetoothDeviceInfo &info)
{
    // This identifier is the map's "address", the key isKnown() compares and the object name
    // childDevice() looks for. All three must keep coming from the same helper, or devices stop
    // matching.
    const QString identifier = BluetoothHelper::deviceIdentifier(info);
    if (!isKnown(identifier)) {
        QStringList services;
        const auto uuids = info.serviceUuids();
        for (const QBluetoothUuid &uuid : uuids)
            services.append(BluetoothHelper::uuidText(uuid));
        // The map carries its own copy of the device info, so a device item can be bound
        // with it whatever becomes of this manager.
        const QVariantMap device { { QStringLiteral("name"), info.name() },
                                   { QStringLiteral("address"), identifier },
                                   { QStringLiteral("services"), services },
                                   { QStringLiteral("rssi"), int(info.rssi()) },
                                   { QStringLiteral("deviceInfo"), QVariant::fromValue(info) } };
        // Appended before the signals go out, so a handler that reads discoveredDevices finds the
        // new entry.
        m_discoveredDevices.append(device);
        emit deviceDiscovered(device);
        emit discoveredDevicesChanged(m_discoveredDevices);
    }

    // A report proves that the adapter is on and scanning, so both values are set even for a
    // device already known.
    setState(PoweredOn);
    setRunning(true);
    if (BluetoothLeDevice *item = childDevice(identifier))
        item->discovered(true);
}

void BluetoothLeManager::updateDevice(const QBluetoothDeviceInfo &info,
                                      QBluetoothDeviceInfo::Fields updatedFields)
{
    // The flag test passes low energy devices and those that support both modes; classic-only
    // devices, and those whose configuration is unknown, are ignored.
    if (!info.coreConfigurations().testFlag(QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    // Only a child item takes the update. The maps in m_discoveredDevices stay as they were first
    // published.
    if (BluetoothLeDevice *item = childDevice(BluetoothHelper::deviceIdentifier(info)))
        item->updateFields(info, updatedFields);
}

void BluetoothLeManager::discoveryStopped() { setRunning(false); }

void BluetoothLeManager::discoveryError(QBluetoothDeviceDiscoveryAgent::Error error)
{
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::NoError:
        setState(PoweredOn);
        setError(NoError);
        break;
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        setState(PoweredOff);
        setError(PoweredOffError);
        break;
    // No usable adapter (BlueZ reports a missing one as an input/output error): the
    // discovery never ran, which must not read as a powered-on adapter without error.
    case QBluetoothDeviceDiscoveryAgent::InputOutputError:
        setState(PoweredOff);
        setError(InputOutputError);
        break;
    case QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError:
        setState(PoweredOff);
        setError(InvalidBluetoothAdapterError);
        break;
    // Other errors do not tell whether the adapter is powered, so the state is left alone.
    default:
        setError(UnknownError);
        break;
    }
    // Lowers the flag that setDeviceDiscovery() raised before it called start().
    setRunning(false);
}

// Adapter errors change only the error value; the power state and the running flag follow the
// agent and the host mode.
void BluetoothLeManager::adapterError(QBluetoothLocalDevice::Error error)
{
    switch (error) {
    case QBluetoothLocalDevice::NoError:
        setError(NoError);
        break;
    case QBluetoothLocalDevice::PairingError:
        setError(PairingError);
        break;
    default:
        setError(UnknownError);
        break;
    }
}

void BluetoothLeManager::hostModeChanged(QBluetoothLocalDevice::HostMode mode)
{
    switch (mode) {
    // The same two modes that discoveryRunning() tests for a peripheral.
    case QBluetoothLocalDevice::HostDiscoverable:
    case QBluetoothLocalDevice::HostDiscoverableLimitedInquiry:
        setRunning(true);
        setState(PoweredOn);
        break;
    case QBluetoothLocalDevice::HostConnectable:
    case QBluetoothLocalDevice::HostPoweredOff:
        setRunning(false);
        setState(PoweredOff);
        break;
    }
}

// Emits on a change of value only. Two scans in a row that fail for the same reason give one
// errorChanged, while discoveryRunningChanged goes up and down for each.
void BluetoothLeManager::setError(ManagerError error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged(error);
}

void BluetoothLeManager::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit discoveryRunningChanged(running);
}

bool BluetoothLeManager::isKnown(const QString &identifier) const
{
    // A linear search with an exact, case-sensitive comparison of the identifier text.
    for (const QVariant &entry : m_discoveredDevices) {
        const QVariantMap device = entry.toMap();
        if (device.value(QStringLiteral("address")).toString() == identifier)
            return true;
    }
    return false;
}

BluetoothLeDevice *BluetoothLeManager::childDevice(const QString &identifier) const
{
    // Matches on the object name, so a device item is found only while its name equals the
    // identifier.
    return findChild<BluetoothLeDevice *>(identifier, Qt::FindDirectChildrenOnly);
}

void BluetoothLeManager::appendDevice(QQmlListProperty<BluetoothLeDevice> *list,
                                      BluetoothLeDevice *device)
{
    // Setting the parent is what adds a device, since deviceList() is read from the children. A
    // null device is ignored.
    if (device)
        device->setParent(list->object);
}

qsizetype BluetoothLeManager::deviceCount(QQmlListProperty<BluetoothLeDevice> *list)
{
    return static_cast<BluetoothLeManager *>(list->object)->deviceList().size();
}

BluetoothLeDevice *BluetoothLeManager::deviceAt(QQmlListProperty<BluetoothLeDevice> *list,
                                                qsizetype index)
{
    // The list is built anew on each access, so an index holds only until a child is added or
    // removed. An index outside it, such as 2 with two devices, gives null.
    const auto items = static_cast<BluetoothLeManager *>(list->object)->deviceList();
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}
