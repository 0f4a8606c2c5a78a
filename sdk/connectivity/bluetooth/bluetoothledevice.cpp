/*
 * Wraps a remote Bluetooth LE device for QML: it holds the device record, drives a
 * QLowEnergyController and keeps the services as its direct children. The record has to be set
 * before the first connect(), which creates the controller from it. Once connected, the device
 * asks for its services; a discovered one is bound to the child whose object name is its UUID
 * text, or gets a new child. The controller's signals drive the connection state, so connect() and
 * disconnect() return before anything has changed.
 */
#include "bluetoothledevice.h"

#include "bluetoothhelper.h"
#include "bluetoothplatformservice.h"

#include <QLowEnergyService>

BluetoothLeDevice::BluetoothLeDevice(QObject *parent)
    : BluetoothLeDevice(parent, QBluetoothDeviceInfo())
{ }

BluetoothLeDevice::BluetoothLeDevice(QObject *parent, const QBluetoothDeviceInfo &deviceInfo)
    : QObject(parent)
    , m_deviceInfo(deviceInfo)
{
    setObjectName(deviceInfo.isValid() ? BluetoothHelper::deviceIdentifier(deviceInfo) : QString());
}

QString BluetoothLeDevice::name() const { return m_deviceInfo.name(); }

QString BluetoothLeDevice::address() const
{
    // The check keeps an invalid record's address empty; deviceIdentifier would give the null
    // UUID's text.
    return m_deviceInfo.isValid() ? BluetoothHelper::deviceIdentifier(m_deviceInfo) : QString();
}

short BluetoothLeDevice::rssi() const
{
    // An empty record reports a placeholder strength of its own.
    return m_deviceInfo.isValid() ? static_cast<short>(m_deviceInfo.rssi()) : short(0);
}

bool BluetoothLeDevice::isDiscovered() const { return m_discovered; }

bool BluetoothLeDevice::isConnected() const { return m_connected; }

BluetoothLeDevice::Error BluetoothLeDevice::error() const { return m_error; }

// The list has no storage of its own, its functions work on the child objects. The last null
// leaves out the clear function, so QML cannot empty the list.
QQmlListProperty<BluetoothLeService> BluetoothLeDevice::services()
{
    return QQmlListProperty<BluetoothLeService>(this, nullptr, &BluetoothLeDevice::appendService,
                                                &BluetoothLeDevice::serviceCount,
                                                &BluetoothLeDevice::serviceAt, nullptr);
}

QList<BluetoothLeService *> BluetoothLeDevice::serviceList() const
{
    return findChildren<BluetoothLeService *>(QString(), Qt::FindDirectChildrenOnly);
}

QBluetoothDeviceInfo BluetoothLeDevice::deviceInfo() const { return m_deviceInfo; }

QLowEnergyController *BluetoothLeDevice::controller() const { return m_controller; }

void BluetoothLeDevice::setDevice(const QVariantMap &device)
{
    const QVariant handle = device.value(QStringLiteral("deviceInfo"));
    // The type must match exactly: for a missing or foreign entry value() would return an empty
    // record, which would then replace the current one.
    if (handle.metaType() != QMetaType::fromType<QBluetoothDeviceInfo>()) {
        qWarning("Null QBluetoothDeviceInfo");
        return;
    }
    m_deviceInfo = handle.value<QBluetoothDeviceInfo>();
    m_discovered = true;
    emit nameChanged(name());
    emit addressChanged(address());
    emit discoveredChanged(true);
}

void BluetoothLeDevice::setDevice(const QVariantMap &device, bool connect)
{
    setDevice(device);
    // The parameter hides the method of the same name, hence the explicit this.
    if (connect)
        this->connect();
}

void BluetoothLeDevice::connect()
{
    // A controller that exists is reused; connecting its signals a second time would run the slots
    // twice for one event.
    if (m_controller) {
        m_controller->connectToDevice();
        return;
    }
    m_controller = QLowEnergyController::createCentral(m_deviceInfo, this);
    // QObject:: is spelled out because the class's own connect() hides it. The signals are
    // connected before connectToDevice(), so none is missed.
    QObject::connect(m_controller, &QLowEnergyController::connected, this,
                     &BluetoothLeDevice::deviceConnected);
    QObject::connect(m_controller, &QLowEnergyController::errorOccurred, this,
                     &BluetoothLeDevice::controllerError);
    QObject::connect(m_controller, &QLowEnergyController::disconnected, this,
                     &BluetoothLeDevice::deviceDisconnected);
    QObject::connect(m_controller, &QLowEnergyController::serviceDiscovered, this,
                     &BluetoothLeDevice::serviceDiscovered);
    QObject::connect(m_controller, &QLowEnergyController::discoveryFinished, this,
                     &BluetoothLeDevice::deviceServiceDiscoveryFinished);
    m_controller->connectToDevice();
    emit servicesChanged(serviceList());
}

// Only makes the request; m_connected changes when the controller reports the end in
// deviceDisconnected().
void BluetoothLeDevice::disconnect()
{
    if (m_controller)
        m_controller->disconnectFromDevice();
}

void BluetoothLeDevice::discovered(bool flag)
{
    if (flag == m_discovered)
        return;
    m_discovered = flag;
    emit discoveredChanged(flag);
}

void BluetoothLeDevice::updateFields(const QBluetoothDeviceInfo &deviceInfo,
                                     QBluetoothDeviceInfo::Fields updatedFields)
{
    // Only the signal strength is taken over; an update without the RSSI field changes nothing and
    // emits nothing.
    if (!updatedFields.testFlag(QBluetoothDeviceInfo::Field::RSSI))
        return;
    m_deviceInfo.setRssi(deviceInfo.rssi());
    emit rssiChanged(rssi());
}

void BluetoothLeDevice::deviceConnected()
{
    m_connected = true;
    // Services can be discovered only on a connected device, so this is the earliest point to ask
    // for them.
    if (m_controller)
        m_controller->discoverServices();
    emit connectedChanged(true);
}

void BluetoothLeDevice::controllerError(QLowEnergyController::Error error)
{
    // The cast relies on Error having the same numbers as the controller's enum.
    m_error = static_cast<Error>(error);
    emit errorChanged(m_error);
}

void BluetoothLeDevice::deviceDisconnected()
{
    m_connected = false;
    emit connectedChanged(false);
}

void BluetoothLeDevice::serviceDiscovered(const QBluetoothUuid &serviceUuid)
{
    if (!m_controller)
        return;
    QLowEnergyService *serviceObject = m_controller->createServiceObject(serviceUuid);
    if (!serviceObject)
        return;
    const QString uuidText = BluetoothHelper::uuidText(serviceUuid);
    serviceObject->setObjectName(uuidText);

    // The match is by exact text, so a child is found only if its object name has the form
    // uuidText gives. A child found this way is bound to the new service object, and no second one
    // is made beside it.
    auto *service = findChild<BluetoothLeService *>(uuidText, Qt::FindDirectChildrenOnly);
    auto *boundService = new BluetoothPlatformService(serviceObject);
    if (service)
        service->setService(boundService);
    else
        service = new BluetoothLeService(this, boundService);
    if (!service->fromQml())
        service->setDevice(this);
    emit servicesChanged(serviceList());
}

void BluetoothLeDevice::deviceServiceDiscoveryFinished() { emit serviceDiscoveryFinished(); }

void BluetoothLeDevice::appendService(QQmlListProperty<BluetoothLeService> *list,
                                      BluetoothLeService *service)
{
    // Setting the parent is all that appending takes, since serviceList() searches the direct
    // children. A null entry is skipped.
    if (service)
        service->setParent(list->object);
}

qsizetype BluetoothLeDevice::serviceCount(QQmlListProperty<BluetoothLeService> *list)
{
    return static_cast<BluetoothLeDevice *>(list->object)->serviceList().size();
}

BluetoothLeService *BluetoothLeDevice::serviceAt(QQmlListProperty<BluetoothLeService> *list,
                                                 qsizetype index)
{
    // The children are searched anew at each call, so an index is good only until a service is
    // added or removed; one out of range gives null.
    const auto items = static_cast<BluetoothLeDevice *>(list->object)->serviceList();
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}
