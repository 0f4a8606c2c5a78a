/*
 * Presents one GATT service as an item and keeps its characteristic items in step with the
 * platform. attach() takes over a service object, requests its details and listens to its signals.
 * Once the details are there, updateState() binds each characteristic to the child item whose
 * object name is the same UUID text, or creates an item for it. Values that are read or notified
 * later find their item by that same name, so the object names are the key that holds the two
 * sides together.
 */
#include "bluetoothleservice.h"

#include "bluetoothhelper.h"
#include "bluetoothledevice.h"

namespace {

const QString kUnknownName = QStringLiteral("Unknown Name");
const QBluetoothUuid
    kClientConfigurationUuid(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
// The descriptor value is a 16-bit little-endian number, so the bytes 01 00 stand for 1, which
// turns on notifications and leaves indications off.
const QByteArray kEnableNotifications = QByteArray::fromHex("0100");

} // namespace

BluetoothLeService::BluetoothLeService(QObject *parent)
    : QObject(parent)
{ }

BluetoothLeService::BluetoothLeService(QObject *parent, BluetoothGattService *service)
    : QObject(parent)
{
    // A null service leaves a plain unbound item without an object name.
    if (!service)
        return;
    attach(service);
    setObjectName(BluetoothHelper::uuidText(service->serviceUuid()));
}

BluetoothLeService::~BluetoothLeService() = default;

bool BluetoothLeService::isValid() const
{
    // True from the moment a usable service is attached, even before its characteristics are
    // known.
    return m_service && m_service->state() != QLowEnergyService::InvalidService;
}

QString BluetoothLeService::name() const
{
    if (!m_service)
        return m_name;
    const QString platformName = m_service->serviceName();
    if (platformName == kUnknownName)
        return platformName;
    // A name given to the item goes before the platform's: with "Pulse" set and "Heart Rate"
    // reported, the result is "Pulse".
    return m_name.isEmpty() ? platformName : m_name;
}

QVariant BluetoothLeService::uuid() const
{
    // A bound service answers with its real UUID; before that, the value assigned to the item is
    // returned as text.
    if (m_service)
        return QVariant(BluetoothHelper::uuidText(m_service->serviceUuid()));
    return QVariant(m_uuidValue.toString());
}

QQmlListProperty<BluetoothLeCharacteristic> BluetoothLeService::characteristics()
{
    return QQmlListProperty<BluetoothLeCharacteristic>(
        this, nullptr, &BluetoothLeService::appendCharacteristic,
        &BluetoothLeService::characteristicCount, &BluetoothLeService::characteristicAt,
        &BluetoothLeService::clearCharacteristics);
}

// Leaves out items that were destroyed since they were added. The count and index callbacks both
// use this filtered list, so they agree with each other.
QList<BluetoothLeCharacteristic *> BluetoothLeService::characteristicList() const
{
    QList<BluetoothLeCharacteristic *> list;
    for (const auto &characteristic : m_characteristics) {
        if (characteristic)
            list.append(characteristic);
    }
    return list;
}

void BluetoothLeService::setService(BluetoothGattService *service)
{
    // Binding the same object again must stop here, or the code below would release the very
    // service it is about to attach.
    if (service == m_service)
        return;
    if (m_service) {
        // deleteLater() destroys the old service only later, so it is disconnected first to keep
        // its remaining signals from reaching this item.
        m_service->disconnect(this);
        m_service->deleteLater();
        m_service = nullptr;
    }
    if (!service)
        return;
    attach(service);

    // Runs after attach(), so name() already takes the new service into account. The stored
    // result, like the UUID below, remains available once the service is released.
    m_name = name();
    // Written directly because setUuid() refuses a second value. A later setUuid() is refused for
    // the same reason.
    m_uuidValue = QVariant(BluetoothHelper::uuidText(service->serviceUuid()));
    m_uuid = service->serviceUuid();

    // The signals come after all fields are set, so a handler sees the item fully bound.
    emit nameChanged(name());
    emit uuidChanged(uuid());
    emit validChanged(isValid());
    emit characteristicsChanged(characteristicList());
}

BluetoothGattService *BluetoothLeService::gattService() const { return m_service; }

bool BluetoothLeService::fromQml() const { return m_fromQml; }

void BluetoothLeService::setDevice(BluetoothLeDevice *device) { m_device = device; }

BluetoothLeDevice *BluetoothLeService::device() const { return m_device; }

void BluetoothLeService::classBegin() { }

void BluetoothLeService::componentComplete()
{
    // A declared service belongs inside a device; QML documents derived from the device
    // type carry a suffix after the class name.
    const QObject *owner = parent();
    // The prefix test also accepts a class name such as BluetoothLeDevice_QML_3. If it fails, the
    // item lives on with fromQml() false.
    if (owner && QByteArray(owner->metaObject()->className()).startsWith("BluetoothLeDevice"))
        m_fromQml = true;
    else
        qWarning("Missing BluetoothLeService parent for service, service will not be registered");
}

// The UUID can be set once; later calls only log a warning, because the object name used for
// matching depends on it.
void BluetoothLeService::setUuid(const QVariant &uuid)
{
    if (!m_uuidValue.isNull()) {
        qWarning() << "Service UUID already set" << m_uuidValue;
        return;
    }
    const QBluetoothUuid parsed = BluetoothHelper::parseUuidFromVariant(uuid);
    // The stored value is still null here, so assigning an empty variant ends without a signal.
    if (uuid == m_uuidValue)
        return;
    // From here on the UUID counts as set, whether or not it could be parsed. Only a parsed one
    // becomes the object name.
    m_uuidValue = uuid;
    m_uuid = parsed;
    if (parsed.isNull())
        qWarning("Service UUID failed");
    else
        setObjectName(BluetoothHelper::uuidText(parsed));
    emit uuidChanged(m_uuidValue);
}

void BluetoothLeService::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit serviceChanged();
    // Announces the name as name() resolves it, which can differ from the argument while a service
    // is bound.
    emit nameChanged(this->name());
}

void BluetoothLeService::updateState(QLowEnergyService::ServiceState state)
{
    // Characteristics are complete only in this state; the earlier steps of the discovery are
    // passed over.
    if (state != QLowEnergyService::RemoteServiceDiscovered || !m_service)
        return;
    const auto platformCharacteristics = m_service->characteristics();
    for (const BluetoothGattCharacteristic &characteristic : platformCharacteristics)
        bindCharacteristic(characteristic);
}

// Serves both finished reads and notifications. A value for a characteristic without an item is
// dropped.
void BluetoothLeService::updateCharacteristic(const QBluetoothUuid &characteristic,
                                              const QByteArray &value)
{
    BluetoothLeCharacteristic *item = childCharacteristic(BluetoothHelper::uuidText(characteristic));
    if (item)
        item->rawValue(value, true);
}

void BluetoothLeService::attach(BluetoothGattService *service)
{
    m_service = service;
    // The parent link carries the ownership: the service object is destroyed together with this
    // item.
    service->setParent(this);
    // In this state only the service's UUID is known. The details arrive later and are announced
    // by a state change.
    if (service->state() == QLowEnergyService::RemoteService)
        service->discoverDetails();
    QObject::connect(service, &BluetoothGattService::stateChanged, this,
                     &BluetoothLeService::updateState);
    QObject::connect(service, &BluetoothGattService::characteristicChanged, this,
                     &BluetoothLeService::updateCharacteristic);
    QObject::connect(service, &BluetoothGattService::characteristicRead, this,
                     &BluetoothLeService::updateCharacteristic);
}

BluetoothLeCharacteristic *BluetoothLeService::childCharacteristic(const QString &uuidText) const
{
    return findChild<BluetoothLeCharacteristic *>(uuidText, Qt::FindDirectChildrenOnly);
}

// Needs a bound service, which updateState() checks beforehand. A declared item is reused, so its
// QML bindings and handlers stay in place.
void BluetoothLeService::bindCharacteristic(const BluetoothGattCharacteristic &characteristic)
{
    BluetoothLeCharacteristic *item
        = childCharacteristic(BluetoothHelper::uuidText(characteristic.uuid));
    if (item)
        item->setCharacteristic(characteristic);
    else
        item = new BluetoothLeCharacteristic(this, characteristic);

    // A declared item is already in the list, and a repeated discovery brings back the same items;
    // without the test they would be listed twice.
    if (!characteristicList().contains(item))
        m_characteristics.append(item);
    // Sent for each characteristic, so a service with three of them emits it three times.
    emit characteristicsChanged(characteristicList());

    // The unique connection keeps an error from being forwarded twice when an item is bound again.
    QObject::connect(item, &BluetoothLeCharacteristic::readWriteError, this,
                     &BluetoothLeService::readWriteError, Qt::UniqueConnection);

    // A characteristic has this descriptor when it can send values unasked. Writing it subscribes,
    // and the values then arrive in updateCharacteristic().
    if (characteristic.descriptor(kClientConfigurationUuid))
        m_service->writeDescriptor(characteristic.uuid, kClientConfigurationUuid,
                                   kEnableNotifications);
}

void BluetoothLeService::appendCharacteristic(QQmlListProperty<BluetoothLeCharacteristic> *list,
                                              BluetoothLeCharacteristic *characteristic)
{
    auto *service = static_cast<BluetoothLeService *>(list->object);
    // Adds to the list without touching the parent, whereas childCharacteristic() searches only
    // direct children.
    if (characteristic)
        service->m_characteristics.append(characteristic);
}

qsizetype BluetoothLeService::characteristicCount(QQmlListProperty<BluetoothLeCharacteristic> *list)
{
    return static_cast<BluetoothLeService *>(list->object)->characteristicList().size();
}

BluetoothLeCharacteristic *
BluetoothLeService::characteristicAt(QQmlListProperty<BluetoothLeCharacteristic> *list,
                                     qsizetype index)
{
    const auto items = static_cast<BluetoothLeService *>(list->object)->characteristicList();
    // An index out of range gives null instead of reading past the list.
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

void BluetoothLeService::clearCharacteristics(QQmlListProperty<BluetoothLeCharacteristic> *list)
{
    // Forgets the entries but destroys no items. Those that are children can still be found by
    // name and are listed again at the next binding.
    static_cast<BluetoothLeService *>(list->object)->m_characteristics.clear();
}
