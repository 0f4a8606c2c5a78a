/*
 * Gives QML an item for one remote device, whose discovery state is pushed in from outside and
 * whose connection goes through a QLowEnergyController. The manager feeds scan results in through
 * discovered() and updateFields(), while the private slots have the shape of the controller's own
 * reports on connection, errors and services. The scalar properties have no setters, so QML acts
 * on the item through setDevice(), connect() and disconnect() and follows it through the change
 * signals.
 */
#pragma once

#include "bluetoothleservice.h"

#include <QBluetoothDeviceInfo>
#include <QList>
#include <QLowEnergyController>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QVariantMap>

// One remote Bluetooth LE device: bound to a discovered device by the manager's device map,
// connected as a central, and the owner of the service items of what it discovers.
class BluetoothLeDevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString address READ address NOTIFY addressChanged)
    Q_PROPERTY(short rssi READ rssi NOTIFY rssiChanged)
    Q_PROPERTY(bool discovered READ isDiscovered NOTIFY discoveredChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
    Q_PROPERTY(Error error READ error NOTIFY errorChanged)
    Q_PROPERTY(QQmlListProperty<BluetoothLeService> services READ services NOTIFY servicesChanged)
    Q_CLASSINFO("DefaultProperty", "services")

public:
    // The values are taken from QLowEnergyController::Error, so a controller error converts with a
    // plain cast. An enumerator added here needs the controller's value as well.
    enum Error : int {
        NoError = QLowEnergyController::NoError,
        UnknownError = QLowEnergyController::UnknownError,
        UnknownRemoteDeviceError = QLowEnergyController::UnknownRemoteDeviceError,
        NetworkError = QLowEnergyController::NetworkError,
        InvalidBluetoothAdapterError = QLowEnergyController::InvalidBluetoothAdapterError,
        ConnectionError = QLowEnergyController::ConnectionError,
        AdvertisingError = QLowEnergyController::AdvertisingError,
        RemoteHostClosedError = QLowEnergyController::RemoteHostClosedError,
        AuthorizationError = QLowEnergyController::AuthorizationError
    };
    Q_ENUM(Error)

    explicit BluetoothLeDevice(QObject *parent = nullptr);
    BluetoothLeDevice(QObject *parent, const QBluetoothDeviceInfo &deviceInfo);

    QString name() const;
    QString address() const;
    short rssi() const;
    bool isDiscovered() const;
    bool isConnected() const;
    Error error() const;
    QQmlListProperty<BluetoothLeService> services();
    QList<BluetoothLeService *> serviceList() const;
    QBluetoothDeviceInfo deviceInfo() const;
    QLowEnergyController *controller() const;

    // Expects a map as the manager publishes it: "address" holds the identifier and "deviceInfo"
    // the QBluetoothDeviceInfo itself.
    Q_INVOKABLE void setDevice(const QVariantMap &device);
    Q_INVOKABLE void setDevice(const QVariantMap &device, bool connect);
    // This name and disconnect() hide the QObject functions of the same name, so signal
    // connections made inside this class must be written QObject::connect().
    Q_INVOKABLE void connect();
    Q_INVOKABLE void disconnect();

    // Used by the manager.
    void discovered(bool flag);
    // The manager calls this only for devices that report low energy support; updatedFields names
    // the parts of deviceInfo that changed.
    void updateFields(const QBluetoothDeviceInfo &deviceInfo,
                      QBluetoothDeviceInfo::Fields updatedFields);

signals:
    void nameChanged(const QString &name);
    void addressChanged(const QString &address);
    void rssiChanged(short rssi);
    void discoveredChanged(bool discovered);
    void connectedChanged(bool connected);
    void errorChanged(BluetoothLeDevice::Error error);
    void servicesChanged(const QList<BluetoothLeService *> &services);
    void serviceDiscoveryFinished();

private slots:
    void deviceConnected();
    void controllerError(QLowEnergyController::Error error);
    void deviceDisconnected();
    void serviceDiscovered(const QBluetoothUuid &serviceUuid);
    void deviceServiceDiscoveryFinished();

private:
    // QQmlListProperty takes plain function pointers, so these callbacks are static and must reach
    // the device through list->object.
    static void appendService(QQmlListProperty<BluetoothLeService> *list,
                              BluetoothLeService *service);
    static qsizetype serviceCount(QQmlListProperty<BluetoothLeService> *list);
    static BluetoothLeService *serviceAt(QQmlListProperty<BluetoothLeService> *list,
                                         qsizetype index);

    QBluetoothDeviceInfo m_deviceInfo;
    // Starts true, so an item counts as discovered until the manager begins a scan and calls
    // discovered(false).
    bool m_discovered = true;
    bool m_connected = false;
    Error m_error = NoError;
    // Turns null by itself when the controller is destroyed, so it has to be tested before each
    // use.
    QPointer<QLowEnergyController> m_controller;
};
