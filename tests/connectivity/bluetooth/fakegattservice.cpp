/*
 * Plays a remote GATT service by recording requests and letting a test send the answers. Reads and
 * writes are only appended to lists; no value comes back until the test calls answerRead or
 * notify. What the lookups return depends on m_state, which finishDiscovery and disconnectDevice
 * change. Signals are emitted within these calls, so directly connected slots have run when they
 * return.
 */
#include "fakegattservice.h"

FakeGattService::FakeGattService(const QBluetoothUuid &uuid, const QString &name,
                                 const QList<BluetoothGattCharacteristic> &characteristics)
    : m_uuid(uuid)
    , m_name(name)
    , m_characteristics(characteristics)
{ }

// Like Qt's service, it lists its characteristics only once their discovery has finished,
// and none once the device is gone.
QList<BluetoothGattCharacteristic> FakeGattService::characteristics() const
{
    if (m_state != QLowEnergyService::RemoteServiceDiscovered)
        return {};
    return m_characteristics;
}

BluetoothGattCharacteristic FakeGattService::characteristic(const QBluetoothUuid &uuid) const
{
    // Goes through characteristics(), so before discovery and after a disconnect the result is a
    // default-constructed entry, as for an unknown UUID.
    const auto listed = characteristics();
    for (const BluetoothGattCharacteristic &candidate : listed) {
        if (candidate.uuid == uuid)
            return candidate;
    }
    return {};
}

void FakeGattService::readCharacteristic(const QBluetoothUuid &characteristic)
{
    m_reads.append(characteristic);
}

void FakeGattService::writeCharacteristic(const QBluetoothUuid &characteristic,
                                          const QByteArray &value,
                                          QLowEnergyService::WriteMode mode)
{
    m_writes.append({ characteristic, QBluetoothUuid(), value, mode });
}

void FakeGattService::writeDescriptor(const QBluetoothUuid &characteristic,
                                      const QBluetoothUuid &descriptor, const QByteArray &value)
{
    m_writes.append({ characteristic, descriptor, value, QLowEnergyService::WriteWithResponse });
}

void FakeGattService::finishDiscovery()
{
    m_state = QLowEnergyService::RemoteServiceDiscovered;
    emit stateChanged(m_state);
}

void FakeGattService::notify(const QBluetoothUuid &characteristic, const QByteArray &value)
{
    // Stored before the signal, so a slot that looks the characteristic up finds the new value. An
    // unknown UUID stores nothing but is still signalled.
    if (BluetoothGattCharacteristic *target = find(characteristic))
        target->value = value;
    emit characteristicChanged(characteristic, value);
}

void FakeGattService::answerRead(const QBluetoothUuid &characteristic, const QByteArray &value)
{
    if (BluetoothGattCharacteristic *target = find(characteristic))
        target->value = value;
    emit characteristicRead(characteristic, value);
}

void FakeGattService::disconnectDevice()
{
    m_state = QLowEnergyService::InvalidService;
    emit stateChanged(m_state);
}

// Searches the stored list whatever the state is. The pointer refers into m_characteristics and
// holds only while that list is unchanged.
BluetoothGattCharacteristic *FakeGattService::find(const QBluetoothUuid &uuid)
{
    for (BluetoothGattCharacteristic &candidate : m_characteristics) {
        if (candidate.uuid == uuid)
            return &candidate;
    }
    return nullptr;
}
