/*
 * Looks a descriptor up by UUID with a linear scan; the first match is returned as a copy.
 */
#include "bluetoothgattservice.h"

std::optional<BluetoothGattDescriptor>
BluetoothGattCharacteristic::descriptor(const QBluetoothUuid &descriptorUuid) const
{
    for (const BluetoothGattDescriptor &candidate : descriptors) {
        if (candidate.uuid == descriptorUuid)
            return candidate;
    }
    return std::nullopt;
}
