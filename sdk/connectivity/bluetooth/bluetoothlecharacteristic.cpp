/*
 * Presents a GATT characteristic to QML and decodes its bytes. Bytes reported by the device enter
 * through rawValue with internal set, which stores and decodes them and emits the change signals.
 * Bytes or Base64 text assigned from QML go through writeAssignedValue and write to the GATT
 * service and leave the stored bytes alone. setCharacteristic binds a record, and characteristic()
 * later asks the service for the current one by UUID. The service is found through the QObject
 * parent, so an item without a BluetoothLeService as parent can neither start a read nor write.
 */
#include "bluetoothlecharacteristic.h"

#include "bluetoothhelper.h"
#include "bluetoothleservice.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace {

// These are the format codes of the presentation format descriptor, whose first byte
// setCharacteristic stores as the data format, so the numbers must not change. A code left out
// here, such as 19, decodes to an invalid QVariant.
enum Format {
    Boolean = 1,
    TwoBit = 2,
    Nibble = 3,
    Uint8 = 4,
    Uint12 = 5,
    Uint16 = 6,
    Uint24 = 7,
    Uint32 = 8,
    Uint48 = 9,
    Uint64 = 10,
    Sint8 = 12,
    Sint12 = 13,
    Sint16 = 14,
    Sint24 = 15,
    Sint32 = 16,
    Sint48 = 17,
    Sint64 = 18,
    Float32 = 20,
    Float64 = 21,
    Utf8s = 25,
    Utf16s = 26
};

// Short values count as if their missing last bytes were zero.
quint64 littleEndian(const QByteArray &bytes, int count)
{
    // The first byte is the lowest: bytes 34 12 with count 2 give 0x1234. A count above 8 would
    // shift past the 64 bits of the result.
    quint64 result = 0;
    for (int i = 0; i < count && i < bytes.size(); ++i)
        result |= quint64(uchar(bytes.at(i))) << (8 * i);
    return result;
}

// Reads a two's complement number of the given width and extends its sign. With 12 bits, the bytes
// FF 0F give 0x0FFF; bit 11 is set, so the bits above it are filled and the result is -1.
qint64 signedLittleEndian(const QByteArray &bytes, int bits)
{
    const quint64 raw = littleEndian(bytes, (bits + 7) / 8);
    // Shifting a 64-bit value by 64 is undefined, so the full width returns before the mask is
    // built.
    if (bits >= 64)
        return static_cast<qint64>(raw);
    const quint64 mask = (quint64(1) << bits) - 1;
    quint64 value = raw & mask;
    if (value & (quint64(1) << (bits - 1)))
        value |= ~mask;
    return static_cast<qint64>(value);
}

const QBluetoothUuid
    kPresentationFormatUuid(QBluetoothUuid::DescriptorType::CharacteristicPresentationFormat);

} // namespace

BluetoothLeCharacteristic::BluetoothLeCharacteristic(QObject *parent)
    : BluetoothLeCharacteristic(parent, BluetoothGattCharacteristic())
{ }

// The default constructor comes through here with an empty record, so such an item is named with
// the null UUID's text until setUuid gets a valid UUID.
BluetoothLeCharacteristic::BluetoothLeCharacteristic(
    QObject *parent, const BluetoothGattCharacteristic &characteristic)
    : QObject(parent)
{
    setCharacteristic(characteristic);
    setObjectName(BluetoothHelper::uuidText(characteristic.uuid));
}

QVariant BluetoothLeCharacteristic::decodeValue(const QByteArray &bytes, int format)
{
    switch (format) {
    case Boolean:
        // Only the lowest bit counts, so 0x02 gives false, as does an empty value.
        return QVariant(!bytes.isEmpty() && (uchar(bytes.at(0)) & 1));
    case TwoBit:
    case Nibble:
    case Uint48:
    case Uint64:
        return QVariant(static_cast<qulonglong>(littleEndian(bytes, 8)));
    case Uint8:
        return QVariant(static_cast<int>(littleEndian(bytes, 1)));
    case Uint12:
    case Uint16:
        return QVariant(static_cast<int>(littleEndian(bytes, 2)));
    case Uint24:
    case Uint32:
        return QVariant(static_cast<uint>(littleEndian(bytes, 4)));
    case Sint8:
        return QVariant(static_cast<qlonglong>(signedLittleEndian(bytes, 8)));
    case Sint12:
        return QVariant(static_cast<qlonglong>(signedLittleEndian(bytes, 12)));
    case Sint16:
        return QVariant(static_cast<qlonglong>(signedLittleEndian(bytes, 16)));
    case Sint24:
        return QVariant(static_cast<qlonglong>(signedLittleEndian(bytes, 24)));
    case Sint32:
        return QVariant(static_cast<qlonglong>(signedLittleEndian(bytes, 32)));
    case Sint48:
        return QVariant(static_cast<qlonglong>(signedLittleEndian(bytes, 48)));
    case Sint64:
        return QVariant(static_cast<qlonglong>(signedLittleEndian(bytes, 64)));
    case Float32: {
        // The bytes are put together as an integer first, so the result does not depend on the
        // host's byte order; memcpy then reuses the bits unchanged. Bytes 00 00 80 3F give 1.0.
        const auto bits = static_cast<quint32>(littleEndian(bytes, 4));
        float number;
        std::memcpy(&number, &bits, sizeof number);
        return QVariant(number);
    }
    case Float64: {
        const quint64 bits = littleEndian(bytes, 8);
        double number;
        std::memcpy(&number, &bits, sizeof number);
        return QVariant(number);
    }
    case Utf8s:
        return QVariant(QString::fromUtf8(bytes));
    case Utf16s: {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return QVariant(QString(decoder(bytes)));
    }
    default:
        return QVariant();
    }
}

bool BluetoothLeCharacteristic::isValid() const { return characteristic().valid; }

int BluetoothLeCharacteristic::dataFormat() const { return m_dataFormat; }

// A name in the bound record wins; the one set through setName shows only while the record has
// none.
QString BluetoothLeCharacteristic::name() const
{
    const QString &platformName = m_characteristic.name;
    return platformName.isEmpty() ? m_name : platformName;
}

QVariant BluetoothLeCharacteristic::uuid() const
{
    return QVariant(BluetoothHelper::uuidText(m_characteristic.uuid));
}

// A characteristic with the Read property takes its value from the service's current record; one
// that can only notify uses the bytes rawValue stored last. With neither property the getter emits
// readWriteError and returns an empty string.
QString BluetoothLeCharacteristic::valueBase64()
{
    if (m_properties.testFlag(QLowEnergyCharacteristic::Read))
        return QString::fromLatin1(characteristic().value.toBase64());
    if (m_properties.testFlag(QLowEnergyCharacteristic::Notify))
        return QString::fromLatin1(m_raw.toBase64());
    reportReadNotAllowed();
    return QString();
}

QVariant BluetoothLeCharacteristic::value()
{
    if (!readable()) {
        reportReadNotAllowed();
        return QVariant();
    }
    // -1 means that no format is known, so the stored value is returned as it is. Otherwise the
    // raw bytes are decoded at each call, so a changed format also applies to bytes received
    // earlier.
    if (m_dataFormat == -1)
        return m_value;
    return decodeValue(m_raw, m_dataFormat);
}

// Picks its source in the same order as valueBase64: the service for Read, the stored bytes for
// Notify.
QByteArray BluetoothLeCharacteristic::valueRaw()
{
    if (m_properties.testFlag(QLowEnergyCharacteristic::Read))
        return characteristic().value;
    if (m_properties.testFlag(QLowEnergyCharacteristic::Notify))
        return m_raw;
    reportReadNotAllowed();
    return QByteArray();
}

QVariantList BluetoothLeCharacteristic::properties() const
{
    QVariantList flags;
    const auto present = m_characteristic.properties;
    // The flag doubles from 1 to 128, so the list holds the set bits as separate numbers:
    // properties 0x0A give 2 and 8.
    for (int flag = Broadcasting; flag <= ExtendedProperty; flag <<= 1) {
        if (present.testFlag(static_cast<QLowEnergyCharacteristic::PropertyType>(flag)))
            flags.append(flag);
    }
    return flags;
}

QVariantList BluetoothLeCharacteristic::descriptors() const
{
    QVariantList list;
    const auto platformDescriptors = characteristic().descriptors;
    for (const BluetoothGattDescriptor &descriptor : platformDescriptors) {
        list.append(
            QVariantMap { { QStringLiteral("name"), descriptor.name },
                          { QStringLiteral("uuid"), BluetoothHelper::uuidText(descriptor.uuid) },
                          { QStringLiteral("value"), descriptor.value } });
    }
    return list;
}

void BluetoothLeCharacteristic::setCharacteristic(const BluetoothGattCharacteristic &characteristic)
{
    // Must come first: isValid(), properties() and descriptors() below all start from this record.
    m_characteristic = characteristic;

    const auto presentationFormat = characteristic.descriptor(kPresentationFormatUuid);
    if (presentationFormat) {
        const QByteArray &format = presentationFormat->value;
        // An empty descriptor gives 0, a code without a decoding. The uchar cast keeps codes above
        // 127 positive. When the descriptor is missing, the format set before stays in force.
        m_dataFormat = format.isEmpty() ? 0 : uchar(format.at(0));
        emit formatChanged(m_dataFormat);
    } else {
        qWarning("%s",
                 qPrintable(QStringLiteral("CharacteristicPresentationFormat not found for ")
                            + characteristic.name));
    }

    m_properties = characteristic.properties;

    emit isValidChanged(isValid());
    emit propertiesChanged(properties());
    emit descriptorsChanged(descriptors());
}

// The bound characteristic as its service knows it now: its value and validity follow the
// device after binding.
BluetoothGattCharacteristic BluetoothLeCharacteristic::characteristic() const
{
    BluetoothGattService *service = boundService();
    // An item without a service, or whose record is not valid yet, has nothing to ask for and
    // answers with the record it holds.
    if (!service || !m_characteristic.valid)
        return m_characteristic;
    return service->characteristic(m_characteristic.uuid);
}

// Only starts the read. Without a bound service it does nothing and emits no error.
void BluetoothLeCharacteristic::read()
{
    if (BluetoothGattService *service = boundService())
        service->readCharacteristic(m_characteristic.uuid);
}

void BluetoothLeCharacteristic::write(const QByteArray &data, int mode)
{
    BluetoothGattService *service = boundService();
    if (!service)
        return;

    // A mode is matched with its own property: WriteWithoutResponse needs WriteNoResponse, so a
    // characteristic that has only Write refuses it with WriteNotAllowed.
    const auto present = m_characteristic.properties;
    const bool permitted = (mode == QLowEnergyService::WriteWithResponse
                            && present.testFlag(QLowEnergyCharacteristic::Write))
        || (mode == QLowEnergyService::WriteWithoutResponse
            && present.testFlag(QLowEnergyCharacteristic::WriteNoResponse))
        || (mode == QLowEnergyService::WriteSigned
            && present.testFlag(QLowEnergyCharacteristic::WriteSigned))
        || mode < QLowEnergyService::WriteWithResponse || mode > QLowEnergyService::WriteSigned;
    if (!permitted) {
        emit readWriteError(m_characteristic.name, uuid().toString(), WriteNotAllowed);
        return;
    }
    service->writeCharacteristic(m_characteristic.uuid, data,
                                 static_cast<QLowEnergyService::WriteMode>(mode));
}

void BluetoothLeCharacteristic::setUuid(const QVariant &value)
{
    // The first value that is not null is final, even if it did not parse: m_uuidValue keeps it,
    // and later calls are logged and dropped.
    if (!m_uuidValue.isNull()) {
        qWarning() << "Characteristic UUID already set" << m_uuidValue;
        return;
    }
    const QBluetoothUuid parsed = BluetoothHelper::parseUuidFromVariant(value);
    if (value == m_uuidValue)
        return;
    m_uuidValue = value;
    m_uuid = parsed;
    // The object name is the key by which items are matched, so a UUID that did not parse must not
    // replace it.
    if (parsed.isNull())
        qWarning("Characteristic UUID failed");
    else
        setObjectName(BluetoothHelper::uuidText(parsed));
    emit characteristicChanged();
}

// Changes the local value only; nothing is sent to the device, and the next bytes reported by it
// replace the value.
void BluetoothLeCharacteristic::setValue(const QVariant &value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(value);
}

void BluetoothLeCharacteristic::setFormat(int format)
{
    if (format == m_dataFormat)
        return;
    m_dataFormat = format;
    emit formatChanged(format);
}

void BluetoothLeCharacteristic::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(name);
}

void BluetoothLeCharacteristic::rawValue(const QByteArray &bytes, bool internal)
{
    if (internal) {
        // Both fields are set before the first signal, so a slot that calls value() already gets
        // the new bytes decoded.
        m_raw = bytes;
        m_value = decodeValue(bytes, m_dataFormat);
        emit valueRawChanged(bytes);
        emit valueBase64Changed(QString::fromLatin1(bytes.toBase64()));
        emit valueChanged(m_value);
        return;
    }
    writeAssignedValue(bytes);
}

void BluetoothLeCharacteristic::base64value(const QString &text, bool internal)
{
    if (internal) {
        emit valueChanged(m_value);
        return;
    }
    // Checked before decoding, so a characteristic that cannot be written reports WriteNotAllowed
    // whatever the text is.
    if (!writable()) {
        emit readWriteError(name(), uuid().toString(), WriteNotAllowed);
        return;
    }
    // Without the abort flag Qt skips characters that are not Base64 and decodes the rest, which
    // would send bytes to the device that nobody meant.
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        qWarning() << "Characteristic valueBase64 is not Base64 text, nothing written:" << text;
        return;
    }
    writeAssignedValue(*decoded);
}

// An assigned value goes to the device; the stored value changes only when the device
// reports it back (a read or a notification).
void BluetoothLeCharacteristic::writeAssignedValue(const QByteArray &bytes)
{
    // The service is tested here because write() returns silently without one, and the assignment
    // would vanish with no error.
    if (!writable() || !boundService()) {
        emit readWriteError(name(), uuid().toString(), WriteNotAllowed);
        return;
    }
    // writable() has already required the Write property, the one write() demands for this mode.
    write(bytes, QLowEnergyService::WriteWithResponse);
}

void BluetoothLeCharacteristic::setValueBase64(const QString &text) { base64value(text, false); }

void BluetoothLeCharacteristic::setValueRaw(const QByteArray &bytes) { rawValue(bytes, false); }

// Notify is enough, since the bytes last reported are kept in m_raw and can be shown without a
// read.
bool BluetoothLeCharacteristic::readable() const
{
    return m_properties.testFlag(QLowEnergyCharacteristic::Read)
        || m_properties.testFlag(QLowEnergyCharacteristic::Notify);
}

// Validity is asked of the service now, while the property comes from the bound record.
// WriteNoResponse alone does not count, as assigned values are written with response.
bool BluetoothLeCharacteristic::writable() const
{
    return isValid() && m_characteristic.properties.testFlag(QLowEnergyCharacteristic::Write);
}

void BluetoothLeCharacteristic::reportReadNotAllowed()
{
    emit readWriteError(name(), uuid().toString(), ReadNotAllowed);
}

BluetoothLeService *BluetoothLeCharacteristic::serviceParent() const
{
    // The cast gives null for a missing parent as well as for one of another class, and
    // boundService() passes that on as null.
    return qobject_cast<BluetoothLeService *>(parent());
}

BluetoothGattService *BluetoothLeCharacteristic::boundService() const
{
    BluetoothLeService *service = serviceParent();
    return service ? service->gattService() : nullptr;
}
