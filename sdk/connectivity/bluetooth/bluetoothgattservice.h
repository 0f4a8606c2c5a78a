#pragma once

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyService>
#include <QObject>
#include <QString>

#include <optional>

struct BluetoothGattDescriptor
{
    QBluetoothUuid uuid;
    QString name;
    QByteArray value;
};

// A characteristic as its service knows it at the moment of asking.
struct BluetoothGattCharacteristic
{
    bool valid = false;
    QBluetoothUuid uuid;
    QString name;
    QLowEnergyCharacteristic::PropertyTypes properties;
    QByteArray value;
    QList<BluetoothGattDescriptor> descriptors;

    std::optional<BluetoothGattDescriptor> descriptor(const QBluetoothUuid &descriptorUuid) const;
};

// What the service and characteristic items need of a GATT service on a connected device.
// Characteristics and descriptors are named by their UUIDs, as the items are. Qt's
// QLowEnergyService stands behind it in the product (BluetoothPlatformService); Qt offers no
// way to make such a service outside a controller connected to a real device, so this is
// also where tests put a service of their own.
class BluetoothGattService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QLowEnergyService::ServiceState state() const = 0;
    virtual QString serviceName() const = 0;
    virtual QBluetoothUuid serviceUuid() const = 0;
    virtual QList<BluetoothGattCharacteristic> characteristics() const = 0;
    // An invalid characteristic when the service has none with that UUID.
    virtual BluetoothGattCharacteristic characteristic(const QBluetoothUuid &uuid) const = 0;

    // Discovers the characteristics, their descriptors and values; stateChanged reports
    // the end.
    virtual void discoverDetails() = 0;
    // The value arrives through characteristicRead.
    virtual void readCharacteristic(const QBluetoothUuid &characteristic) = 0;
    virtual void writeCharacteristic(const QBluetoothUuid &characteristic, const QByteArray &value,
                                     QLowEnergyService::WriteMode mode)
        = 0;
    virtual void writeDescriptor(const QBluetoothUuid &characteristic,
                                 const QBluetoothUuid &descriptor, const QByteArray &value)
        = 0;

signals:
    void stateChanged(QLowEnergyService::ServiceState state);
    // The device notified or indicated a new value.
    void characteristicChanged(const QBluetoothUuid &characteristic, const QByteArray &value);
    void characteristicRead(const QBluetoothUuid &characteristic, const QByteArray &value);
};
