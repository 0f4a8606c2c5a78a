/*
 * Joins a local adapter, a discovery agent and the device items declared inside it into one QML
 * object. The private slots receive what the agent and the adapter report, and change the
 * properties through setters that emit only when a value differs. The public slots double as the
 * property setters, so QML starts a scan simply by writing discoveryRunning. Device items are held
 * as QObject children, apart from the maps that describe what a scan has seen.
 */
#pragma once

#include "bluetoothledevice.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QVariantList>

// The root of the Bluetooth LE items: owns the local adapter and an LE device discovery,
// publishes every newly seen device as a device map and tells the device items declared
// inside it whether their device was seen.
class BluetoothLeManager : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ManagerState state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString localDeviceName READ localDeviceName CONSTANT)
    Q_PROPERTY(Role role READ role WRITE setRole NOTIFY roleChanged)
    Q_PROPERTY(bool discoveryRunning READ discoveryRunning WRITE setDeviceDiscovery NOTIFY
                   discoveryRunningChanged)
    Q_PROPERTY(int discoveryTimeout READ discoveryTimeout WRITE setDiscoveryTimeout NOTIFY
                   discoveryTimeoutChanged)
    Q_PROPERTY(
        QVariantList discoveredDevices READ discoveredDevices NOTIFY discoveredDevicesChanged)
    Q_PROPERTY(ManagerError error READ error NOTIFY errorChanged)
    Q_PROPERTY(QQmlListProperty<BluetoothLeDevice> devices READ devices NOTIFY devicesChanged)
    Q_CLASSINFO("DefaultProperty", "devices")

public:
    enum ManagerState : int { PoweredOff = 0, PoweredOn = 1 };
    Q_ENUM(ManagerState)
    enum ManagerError : int {
        // These numbers are the manager's own. Errors of the agent and of the adapter both end up
        // here, so they have to be translated case by case and cannot be cast.
        NoError = 0,
        PoweredOffError = 1,
        InputOutputError = 2,
        InvalidBluetoothAdapterError = 3,
        PairingError = 4,
        UnknownError = 5
    };
    Q_ENUM(ManagerError)
    enum Role : int { Central = 0, Peripheral = 1 };
    Q_ENUM(Role)

    explicit BluetoothLeManager(QObject *parent = nullptr);
    ~BluetoothLeManager() override;

    ManagerState state() const;
    QString localDeviceName() const;
    Role role() const;
    bool discoveryRunning() const;
    int discoveryTimeout() const;
    QVariantList discoveredDevices() const;
    ManagerError error() const;
    QQmlListProperty<BluetoothLeDevice> devices();
    QList<BluetoothLeDevice *> deviceList() const;

    // Required by QQmlParserStatus; nothing needs preparing before the properties are set.
    void classBegin() override;
    void componentComplete() override;

public slots:
    // Writing the state changes what is reported, not the power of the adapter.
    void setState(BluetoothLeManager::ManagerState state);
    void setRole(BluetoothLeManager::Role role);
    // Passing true always begins afresh: known maps are dropped and child devices become
    // undiscovered. Passing false stops the agent but keeps the maps.
    void setDeviceDiscovery(bool on);
    // In milliseconds; the value is handed to the agent at once.
    void setDiscoveryTimeout(int ms);

signals:
    void stateChanged(BluetoothLeManager::ManagerState state);
    void roleChanged(BluetoothLeManager::Role role);
    void discoveryRunningChanged(bool deviceDiscovery);
    void discoveryTimeoutChanged(int discoveryTimeout);
    void discoveredDevicesChanged(const QVariantList &devices);
    void errorChanged(BluetoothLeManager::ManagerError error);
    void devicesChanged(const QList<BluetoothLeDevice *> &discoveredDevices);
    // Sent once for each identifier until the next scan is started. The map has the keys name,
    // address, services, rssi and deviceInfo.
    void deviceDiscovered(const QVariantMap &device);
    void serviceDiscoveryFinished();

private slots:
    void addDevice(const QBluetoothDeviceInfo &info);
    void updateDevice(const QBluetoothDeviceInfo &info, QBluetoothDeviceInfo::Fields updatedFields);
    void discoveryStopped();
    void discoveryError(QBluetoothDeviceDiscoveryAgent::Error error);
    void adapterError(QBluetoothLocalDevice::Error error);
    void hostModeChanged(QBluetoothLocalDevice::HostMode mode);

private:
    void setError(ManagerError error);
    void setRunning(bool running);
    bool isKnown(const QString &identifier) const;
    // Gives null when no direct child carries the identifier as its object name.
    BluetoothLeDevice *childDevice(const QString &identifier) const;

    static void appendDevice(QQmlListProperty<BluetoothLeDevice> *list, BluetoothLeDevice *device);
    static qsizetype deviceCount(QQmlListProperty<BluetoothLeDevice> *list);
    static BluetoothLeDevice *deviceAt(QQmlListProperty<BluetoothLeDevice> *list, qsizetype index);

    // Created in the constructor as a child of the manager, like the agent below, and not replaced
    // afterwards.
    QBluetoothLocalDevice *m_localDevice = nullptr;
    QBluetoothDeviceDiscoveryAgent *m_agent = nullptr;
    // One QVariantMap for each identifier, in the order of first sighting.
    QVariantList m_discoveredDevices;
    ManagerState m_state = PoweredOff;
    Role m_role = Central;
    ManagerError m_error = NoError;
    // The last value announced by discoveryRunningChanged, kept to suppress repeated signals.
    bool m_running = false;
    int m_timeout = 5000;
};
