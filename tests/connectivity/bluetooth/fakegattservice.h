#pragma once

#include "bluetoothgattservice.h"

#include <QList>

// A GATT service of a device that is not there: the test sets its characteristics, plays the
// device's answers (discovery done, a notified value, a completed read) and reads back what
// the items asked of it.
class FakeGattService : public BluetoothGattService
{
    Q_OBJECT

public:
    struct Write
    {
        QBluetoothUuid characteristic;
        QBluetoothUuid descriptor; // null for a write of the characteristic's value
        QByteArray value;
        QLowEnergyService::WriteMode mode = QLowEnergyService::WriteWithResponse;
    };

    FakeGattService(const QBluetoothUuid &uuid, const QString &name,
                    const QList<BluetoothGattCharacteristic> &characteristics);

    QLowEnergyService::ServiceState state() const override { return m_state; }
    QString serviceName() const override { return m_name; }
    QBluetoothUuid serviceUuid() const override { return m_uuid; }
    QList<BluetoothGattCharacteristic> characteristics() const override;
    BluetoothGattCharacteristic characteristic(const QBluetoothUuid &uuid) const override;

    void discoverDetails() override { ++m_discoveries; }
    void readCharacteristic(const QBluetoothUuid &characteristic) override;
    void writeCharacteristic(const QBluetoothUuid &characteristic, const QByteArray &value,
                             QLowEnergyService::WriteMode mode) override;
    void writeDescriptor(const QBluetoothUuid &characteristic, const QBluetoothUuid &descriptor,
                         const QByteArray &value) override;

    // The device's side.
    void finishDiscovery();
    void notify(const QBluetoothUuid &characteristic, const QByteArray &value);
    void answerRead(const QBluetoothUuid &characteristic, const QByteArray &value);
    void disconnectDevice();

    int discoveries() const { return m_discoveries; }
    const QList<QBluetoothUuid> &reads() const { return m_reads; }
    const QList<Write> &writes() const { return m_writes; }

private:
    BluetoothGattCharacteristic *find(const QBluetoothUuid &uuid);

    QBluetoothUuid m_uuid;
    QString m_name;
    QList<BluetoothGattCharacteristic> m_characteristics;
    QLowEnergyService::ServiceState m_state = QLowEnergyService::RemoteService;
    int m_discoveries = 0;
    QList<QBluetoothUuid> m_reads;
    QList<Write> m_writes;
};
