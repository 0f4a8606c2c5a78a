/*
 * Declares the item that stands between a GATT service object and the characteristic items QML
 * works with. It can exist unbound, holding just the name and UUID it was declared with, until
 * setService() hands it a service object. From then on, the private slots follow that object's
 * state and values, and the getters prefer what it reports.
 */
#pragma once

#include "bluetoothgattservice.h"
#include "bluetoothlecharacteristic.h"

#include <QBluetoothUuid>
#include <QList>
#include <QLowEnergyService>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QVariant>

// A forward declaration is enough here and necessary too: the device header includes this one, so
// including it back would form a cycle.
class BluetoothLeDevice;

// One GATT service of a connected device: declared in QML inside a BluetoothLeDevice with
// the UUID it expects, or created by the device for a discovered service nobody declared.
class BluetoothLeService : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QVariant uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(QQmlListProperty<BluetoothLeCharacteristic> characteristics READ characteristics
                   NOTIFY characteristicsChanged)
    Q_CLASSINFO("DefaultProperty", "characteristics")

public:
    explicit BluetoothLeService(QObject *parent = nullptr);
    // Takes ownership of the service object.
    BluetoothLeService(QObject *parent, BluetoothGattService *service);
    ~BluetoothLeService() override;

    bool isValid() const;
    QString name() const;
    QVariant uuid() const;
    QQmlListProperty<BluetoothLeCharacteristic> characteristics();
    // Holds the items still alive, so it can be shorter than the stored list.
    QList<BluetoothLeCharacteristic *> characteristicList() const;

    // Takes ownership of the service object and releases the one bound before.
    void setService(BluetoothGattService *service);
    // Null until a service is bound; ownership stays with this item.
    BluetoothGattService *gattService() const;
    // Becomes true in componentComplete(), and only when the parent is a device.
    bool fromQml() const;
    void setDevice(BluetoothLeDevice *device);
    BluetoothLeDevice *device() const;

    void classBegin() override;
    void componentComplete() override;

public slots:
    // Takes effect once; a UUID already set, by QML or by binding a service, is kept.
    void setUuid(const QVariant &uuid);
    void setName(const QString &name);

signals:
    void validChanged(bool valid);
    void nameChanged(const QString &name);
    void uuidChanged(const QVariant &uuid);
    void characteristicsChanged(const QList<BluetoothLeCharacteristic *> &characteristics);
    void serviceChanged();
    // Passed on from the characteristic items, so a listener need not connect to each of them.
    void readWriteError(const QString &characteristicName, const QString &characteristicUuid,
                        BluetoothLeCharacteristic::CharacteristicReadWriteError error);

private slots:
    void updateState(QLowEnergyService::ServiceState state);
    void updateCharacteristic(const QBluetoothUuid &characteristic, const QByteArray &value);

private:
    // The service must not be null; callers test this first.
    void attach(BluetoothGattService *service);
    BluetoothLeCharacteristic *childCharacteristic(const QString &uuidText) const;
    void bindCharacteristic(const BluetoothGattCharacteristic &characteristic);

    static void appendCharacteristic(QQmlListProperty<BluetoothLeCharacteristic> *list,
                                     BluetoothLeCharacteristic *characteristic);
    static qsizetype characteristicCount(QQmlListProperty<BluetoothLeCharacteristic> *list);
    static BluetoothLeCharacteristic *
    characteristicAt(QQmlListProperty<BluetoothLeCharacteristic> *list, qsizetype index);
    static void clearCharacteristics(QQmlListProperty<BluetoothLeCharacteristic> *list);

    QString m_name;
    // The UUID in the form it was assigned, which is also what marks it as set.
    QVariant m_uuidValue;
    // The parsed form; it is null when the assigned value was no valid UUID.
    QBluetoothUuid m_uuid;
    // A plain pointer to a child object. setService() resets it when it releases the service.
    BluetoothGattService *m_service = nullptr;
    QPointer<BluetoothLeDevice> m_device;
    // Guarded pointers, because QML can destroy an item while it is still listed.
    QList<QPointer<BluetoothLeCharacteristic>> m_characteristics;
    bool m_fromQml = false;
};
