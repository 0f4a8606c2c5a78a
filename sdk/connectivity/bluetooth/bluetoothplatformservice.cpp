/*
 * Adapts a QLowEnergyService to the BluetoothGattService interface, so that its users deal in
 * UUIDs and plain descriptions instead of platform objects. Signals are passed on with each
 * characteristic reduced to its UUID. In the other direction, each request looks the platform
 * characteristic up again by UUID, so no platform handles are kept between calls. Requests return
 * at once, and their results come back as signals.
 */
#include "bluetoothplatformservice.h"

#include <QLowEnergyDescriptor>

BluetoothPlatformService::BluetoothPlatformService(QLowEnergyService *service, QObject *parent)
    : BluetoothGattService(parent)
    , m_service(service)
{
    // Takes ownership: the platform service, which must not be null, is destroyed with this
    // adapter.
    service->setParent(this);
    // The arguments match, so the signal is connected straight to the interface's signal.
    QObject::connect(service, &QLowEnergyService::stateChanged, this,
                     &BluetoothGattService::stateChanged);
    QObject::connect(
        service, &QLowEnergyService::characteristicChanged, this,
        [this](const QLowEnergyCharacteristic &characteristic, const QByteArray &value) {
            emit characteristicChanged(characteristic.uuid(), value);
        });
    QObject::connect(
        service, &QLowEnergyService::characteristicRead, this,
        [this](const QLowEnergyCharacteristic &characteristic, const QByteArray &value) {
            emit characteristicRead(characteristic.uuid(), value);
        });
}

// Makes a copy of the moment: the value is what the platform holds now, and later changes do not
// reach a description already handed out.
BluetoothGattCharacteristic
BluetoothPlatformService::describe(const QLowEnergyCharacteristic &characteristic)
{
    BluetoothGattCharacteristic description;
    // An unknown characteristic still yields a description, so callers have to look at this flag
    // before using the rest.
    description.valid = characteristic.isValid();
    description.uuid = characteristic.uuid();
    description.name = characteristic.name();
    description.properties = characteristic.properties();
    description.value = characteristic.value();
    const auto descriptors = characteristic.descriptors();
    for (const QLowEnergyDescriptor &descriptor : descriptors)
        description.descriptors.append(
            { descriptor.uuid(), descriptor.name(), descriptor.value() });
    return description;
}

QLowEnergyService::ServiceState BluetoothPlatformService::state() const
{
    return m_service->state();
}

QString BluetoothPlatformService::serviceName() const { return m_service->serviceName(); }

QBluetoothUuid BluetoothPlatformService::serviceUuid() const { return m_service->serviceUuid(); }

QList<BluetoothGattCharacteristic> BluetoothPlatformService::characteristics() const
{
    // Built anew on each call, so a caller that needs several entries should keep the returned
    // list.
    QList<BluetoothGattCharacteristic> list;
    const auto platformCharacteristics = m_service->characteristics();
    for (const QLowEnergyCharacteristic &characteristic : platformCharacteristics)
        list.append(describe(characteristic));
    return list;
}

BluetoothGattCharacteristic
BluetoothPlatformService::characteristic(const QBluetoothUuid &uuid) const
{
    // A UUID the service does not have gives a description whose valid flag is false.
    return describe(m_service->characteristic(uuid));
}

void BluetoothPlatformService::discoverDetails()
{
    // Full discovery also reads the values of characteristics and descriptors, which is why
    // describe() can fill them in without a separate read.
    m_service->discoverDetails(QLowEnergyService::FullDiscovery);
}

void BluetoothPlatformService::readCharacteristic(const QBluetoothUuid &characteristic)
{
    // The value is delivered through characteristicRead, not returned here.
    m_service->readCharacteristic(m_service->characteristic(characteristic));
}

void BluetoothPlatformService::writeCharacteristic(const QBluetoothUuid &characteristic,
                                                   const QByteArray &value,
                                                   QLowEnergyService::WriteMode mode)
{
    // The mode is passed through unchanged; the caller must choose one the characteristic
    // supports.
    m_service->writeCharacteristic(m_service->characteristic(characteristic), value, mode);
}

void BluetoothPlatformService::writeDescriptor(const QBluetoothUuid &characteristic,
                                               const QBluetoothUuid &descriptor,
                                               const QByteArray &value)
{
    // Asking an invalid characteristic for a descriptor gives an invalid descriptor, so the single
    // test below covers a missing characteristic and a missing descriptor.
    const QLowEnergyDescriptor target
        = m_service->characteristic(characteristic).descriptor(descriptor);
    // When either is missing nothing is written, and the caller gets no signal from here.
    if (target.isValid())
        m_service->writeDescriptor(target, value);
}
