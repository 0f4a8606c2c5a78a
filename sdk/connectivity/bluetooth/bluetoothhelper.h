#pragma once

#include <QBluetoothUuid>
#include <QString>
#include <QVariant>

class QBluetoothDeviceInfo;

// Conversions shared by the Bluetooth LE items: UUIDs given from QML and the text that
// identifies a device, a service or a characteristic (its object name).
class BluetoothHelper
{
public:
    // An integer is a short UUID on the Bluetooth base UUID; a string must be a UUID in
    // braces. Anything else gives the null UUID.
    static QBluetoothUuid parseUuidFromVariant(const QVariant &value);

    // Lower-case hexadecimal in braces, the form item names are matched in.
    static QString uuidText(const QBluetoothUuid &uuid);

    // The device UUID in braces where the platform reports one; BlueZ reports none and
    // offers the hardware address instead, which then identifies the device.
    static QString deviceIdentifier(const QBluetoothDeviceInfo &info);
};
