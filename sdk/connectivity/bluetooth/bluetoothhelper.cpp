/*
 * Turns UUIDs given from QML into Qt's type and back into the braced text used for object names.
 * Input that cannot be read gives the null UUID and no message, so callers have to test for it.
 */
#include "bluetoothhelper.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>

namespace {

// The Bluetooth base UUID 00000000-0000-1000-8000-00805f9b34fb without its first 32 bits.
constexpr quint16 kBaseData2 = 0x0000;
constexpr quint16 kBaseData3 = 0x1000;
constexpr uchar kBaseData4[8] = { 0x80, 0x00, 0x00, 0x80, 0x5f, 0x9b, 0x34, 0xfb };

} // namespace

QBluetoothUuid BluetoothHelper::parseUuidFromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        // The number fills the first 32 bits: 0x180F gives {0000180f-0000-1000-8000-00805f9b34fb}.
        const auto first = static_cast<quint32>(value.toLongLong());
        return QBluetoothUuid(QUuid(first, kBaseData2, kBaseData3, kBaseData4[0], kBaseData4[1],
                                    kBaseData4[2], kBaseData4[3], kBaseData4[4], kBaseData4[5],
                                    kBaseData4[6], kBaseData4[7]));
    }
    case QMetaType::Double: {
        // QML hands whole numbers over as doubles when they pass through JavaScript.
        const double number = value.toDouble();
        // The range test comes first because casting a double outside quint32's range is
        // undefined. The round trip then rejects fractions: 6159 passes, 6159.5 gives the null
        // UUID.
        if (number >= 0 && number <= 0xffffffffu
            && number == static_cast<double>(static_cast<quint32>(number)))
            return parseUuidFromVariant(QVariant(static_cast<quint32>(number)));
        return QBluetoothUuid();
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        // QUuid::fromString also accepts text without braces, so they are checked here.
        if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')))
            return QBluetoothUuid(QUuid::fromString(text));
        return QBluetoothUuid();
    }
    default:
        return QBluetoothUuid();
    }
}

QString BluetoothHelper::uuidText(const QBluetoothUuid &uuid)
{
    return uuid.toString(QUuid::WithBraces);
}

QString BluetoothHelper::deviceIdentifier(const QBluetoothDeviceInfo &info)
{
    const QBluetoothUuid uuid = info.deviceUuid();
    // With neither a UUID nor an address the result is the null UUID's text, not an empty string.
    if (!uuid.isNull() || info.address().isNull())
        return uuidText(uuid);
    return info.address().toString();
}
