/*
 * Declares an adapter that puts one QLowEnergyService behind the BluetoothGattService interface.
 * Callers address characteristics and descriptors by QBluetoothUuid and get
 * BluetoothGattCharacteristic descriptions back, so they need not handle Qt's own characteristic
 * objects. Discovery, reads and writes return nothing, so their outcome can't be taken from the
 * call itself.
 */
#pragma once

#include "bluetoothgattservice.h"

#include <QLowEnergyCharacteristic>
#include <QLowEnergyService>

// A GATT service of Qt Bluetooth, as the service and characteristic items use it.
class BluetoothPlatformService : public BluetoothGattService
{
    Q_OBJECT

public:
    // Takes ownership of the service object.
    explicit BluetoothPlatformService(QLowEnergyService *service, QObject *parent = nullptr);

    // Static, so a characteristic can be described without an instance of this class.
    static BluetoothGattCharacteristic describe(const QLowEnergyCharacteristic &characteristic);

    QLowEnergyService::ServiceState state() const override;
    QString serviceName() const override;
    QBluetoothUuid serviceUuid() const override;
    QList<BluetoothGattCharacteristic> characteristics() const override;
    BluetoothGattCharacteristic characteristic(const QBluetoothUuid &uuid) const override;

    void discoverDetails() override;
    void readCharacteristic(const QBluetoothUuid &characteristic) override;
    void writeCharacteristic(const QBluetoothUuid &characteristic, const QByteArray &value,
                             QLowEnergyService::WriteMode mode) override;
    void writeDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor,
                         const QByteArray &value) override;

private:
    QLowEnergyService *m_service;
};
