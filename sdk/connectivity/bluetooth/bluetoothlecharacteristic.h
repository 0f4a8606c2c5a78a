/*
 * Exposes a characteristic to QML as properties, signals and invokable calls. The setters behind
 * valueBase64 and valueRaw lead to the slots base64value and rawValue, whose internal flag tells a
 * report from the device from an assignment. The bound record, the last reported bytes and the
 * decoded value are held apart, and the getters choose between them by property flags and data
 * format.
 */
#pragma once

#include "bluetoothgattservice.h"

#include <QBluetoothUuid>
#include <QByteArray>
#include <QLowEnergyCharacteristic>
#include <QObject>
#include <QVariant>
#include <QVariantList>

class BluetoothLeService;

// One GATT characteristic of a BluetoothLeService: declared in QML with the UUID it
// expects, or created by the service for a discovered characteristic nobody declared.
class BluetoothLeCharacteristic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ isValid NOTIFY isValidChanged)
    Q_PROPERTY(int dataFormat READ dataFormat WRITE setFormat NOTIFY formatChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QVariant uuid READ uuid WRITE setUuid NOTIFY characteristicChanged)
    Q_PROPERTY(QString valueBase64 READ valueBase64 WRITE setValueBase64 NOTIFY valueBase64Changed)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QByteArray valueRaw READ valueRaw WRITE setValueRaw NOTIFY valueRawChanged)
    Q_PROPERTY(QVariantList properties READ properties NOTIFY propertiesChanged)
    Q_PROPERTY(QVariantList descriptors READ descriptors NOTIFY descriptorsChanged)

public:
    // The bits equal those of QLowEnergyCharacteristic::PropertyType; properties() casts from one
    // to the other and would report wrong flags if they differed.
    enum PropertyType : int {
        Unknown = 0,
        Broadcasting = 1,
        Read = 2,
        WriteNoResponse = 4,
        Write = 8,
        Notify = 16,
        Indicate = 32,
        WriteSigned = 64,
        ExtendedProperty = 128
    };
    Q_DECLARE_FLAGS(PropertyTypes, PropertyType)
    Q_FLAG(PropertyTypes)

    enum CharacteristicReadWriteError : int {
        NoError = 0,
        ReadNotAllowed = 1,
        WriteNotAllowed = 2,
    };
    Q_ENUM(CharacteristicReadWriteError)

    explicit BluetoothLeCharacteristic(QObject *parent = nullptr);
    BluetoothLeCharacteristic(QObject *parent, const BluetoothGattCharacteristic &characteristic);

    // The value of raw bytes in a GATT presentation format; invalid for formats that
    // have no decoding here.
    static QVariant decodeValue(const QByteArray &bytes, int format);

    bool isValid() const;
    int dataFormat() const;
    QString name() const;
    QVariant uuid() const;
    QString valueBase64();
    QVariant value();
    QByteArray valueRaw();
    QVariantList properties() const;
    QVariantList descriptors() const;

    // Emits its change signals at every call, even when the new record equals the old one.
    void setCharacteristic(const BluetoothGattCharacteristic &characteristic);
    // Asks the service again at each call, so two calls can return different values.
    BluetoothGattCharacteristic characteristic() const;

    Q_INVOKABLE void read();
    // The mode is a QLowEnergyService::WriteMode; the default 0 is WriteWithResponse.
    Q_INVOKABLE void write(const QByteArray &data, int mode = 0);

public slots:
    void setUuid(const QVariant &value);
    void setValue(const QVariant &value);
    void setFormat(int format);
    void setName(const QString &name);
    void rawValue(const QByteArray &bytes, bool internal);
    void base64value(const QString &text, bool internal);

signals:
    void isValidChanged(bool isValid);
    void formatChanged(int format);
    void nameChanged(const QString &name);
    void characteristicChanged();
    void valueBase64Changed(const QString &base64value);
    void valueChanged(const QVariant &value);
    void valueRawChanged(const QByteArray &rawValue);
    void propertiesChanged(const QVariantList &properties);
    void descriptorsChanged(const QVariantList &descriptors);
    void readWriteError(const QString &characteristicName, const QString &characteristicUuid,
                        BluetoothLeCharacteristic::CharacteristicReadWriteError error);

private:
    // Private, but QML still reaches both setters as WRITE accessors, because the code moc
    // generates belongs to the class.
    void setValueBase64(const QString &text);
    void setValueRaw(const QByteArray &bytes);
    bool readable() const;
    bool writable() const;
    void writeAssignedValue(const QByteArray &bytes);
    void reportReadNotAllowed();
    BluetoothLeService *serviceParent() const;
    BluetoothGattService *boundService() const;

    // The record as it was when bound; its value may be older than the one characteristic()
    // returns.
    BluetoothGattCharacteristic m_characteristic;
    QLowEnergyCharacteristic::PropertyTypes m_properties;
    // Returned by value() only while m_dataFormat is -1.
    QVariant m_value;
    // The last bytes given to rawValue with internal set; value() decodes them when a format is
    // known.
    QByteArray m_raw;
    // The UUID as it was given to setUuid; once it is not null, another one is refused.
    QVariant m_uuidValue;
    QBluetoothUuid m_uuid;
    QString m_name;
    // -1 until the descriptor or setFormat gives a code. This differs from 0, which is a code that
    // decodes to an invalid value.
    int m_dataFormat = -1;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BluetoothLeCharacteristic::PropertyTypes)
