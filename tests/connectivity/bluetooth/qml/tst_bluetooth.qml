import QtQuick
import QtTest
import Sarvo 4.0
import Tundo 4.0 as Tundo

// The Bluetooth LE items as the application's engine offers them, with no adapter present:
// declared trees, their defaults, and the failure a discovery ends in.
TestCase {
    id: testCase
    name: "BluetoothLe"

    property int _created: 0

    function create(source) {
        ++_created
        return Qt.createQmlObject(source, testCase,
                                  "file:///nonexistent/tst_bluetooth_dynamic_" + _created + ".qml")
    }

    Component {
        id: managerComponent
        BluetoothLeManager {
            discoveryTimeout: 2500
            BluetoothLeDevice {
                id: sensor
                objectName: "{6e400001-b5a3-f393-e0a9-e50e24dcca9e}"
                BluetoothLeService {
                    uuid: 0x180d
                    name: "Heart Rate"
                    BluetoothLeCharacteristic { uuid: 0x2a37; name: "Measurement"; dataFormat: 6 }
                }
            }
        }
    }

    SignalSpy { id: stateSpy; signalName: "stateChanged" }
    SignalSpy { id: runningSpy; signalName: "discoveryRunningChanged" }
    SignalSpy { id: errorSpy; signalName: "errorChanged" }
    SignalSpy { id: listSpy; signalName: "discoveredDevicesChanged" }

    function test_registeredInBothModules_data() {
        return [
            { tag: "Sarvo manager", module: "Sarvo 4.0", type: "BluetoothLeManager" },
            { tag: "Sarvo device", module: "Sarvo 4.0", type: "BluetoothLeDevice" },
            { tag: "Sarvo characteristic", module: "Sarvo 4.0", type: "BluetoothLeCharacteristic" },
            { tag: "Tundo manager", module: "Tundo 4.0", type: "BluetoothLeManager" },
            { tag: "Tundo device", module: "Tundo 4.0", type: "BluetoothLeDevice" },
            { tag: "Tundo characteristic", module: "Tundo 4.0", type: "BluetoothLeCharacteristic" }
        ]
    }

    function test_registeredInBothModules(data) {
        if (data.type === "BluetoothLeCharacteristic")
            ignoreWarning("CharacteristicPresentationFormat not found for ")
        var object = create("import " + data.module + "\n" + data.type + " {}")
        verify(object)
        object.destroy()
    }

    function test_serviceRegistered_data() {
        return [ { tag: "Sarvo", module: "Sarvo 4.0" }, { tag: "Tundo", module: "Tundo 4.0" } ]
    }

    function test_serviceRegistered(data) {
        var device = create("import " + data.module + "\nBluetoothLeDevice { BluetoothLeService {} }")
        verify(device)
        compare(device.services.length, 1)
        compare(device.services[0].valid, false)
        device.destroy()
    }

    function test_declaredTree() {
        ignoreWarning("CharacteristicPresentationFormat not found for ")
        failOnWarning("Missing BluetoothLeService parent for service, service will not be registered")
        var manager = createTemporaryObject(managerComponent, testCase)
        verify(manager)
        compare(manager.state, BluetoothLeManager.PoweredOff)
        compare(manager.role, BluetoothLeManager.Central)
        compare(manager.error, BluetoothLeManager.NoError)
        compare(manager.discoveryRunning, false)
        compare(manager.discoveryTimeout, 2500)
        compare(manager.discoveredDevices.length, 0)
        compare(manager.devices.length, 1)

        var device = manager.devices[0]
        compare(device.discovered, true)
        compare(device.connected, false)
        compare(device.name, "")
        compare(device.address, "")
        compare(device.error, BluetoothLeDevice.NoError)
        compare(device.services.length, 1)

        var service = device.services[0]
        compare(service.name, "Heart Rate")
        compare(service.objectName, "{0000180d-0000-1000-8000-00805f9b34fb}")
        compare(service.valid, false)
        compare(service.characteristics.length, 1)

        var characteristic = service.characteristics[0]
        compare(characteristic.name, "Measurement")
        compare(characteristic.dataFormat, 6)
        compare(characteristic.valid, false)
        compare(characteristic.properties.length, 0)
        compare(characteristic.descriptors.length, 0)
        compare(characteristic.objectName, "{00002a37-0000-1000-8000-00805f9b34fb}")
    }

    function test_discoveryWithoutAdapter() {
        ignoreWarning("CharacteristicPresentationFormat not found for ")
        var manager = createTemporaryObject(managerComponent, testCase)
        stateSpy.target = manager
        runningSpy.target = manager
        errorSpy.target = manager
        listSpy.target = manager
        stateSpy.clear(); runningSpy.clear(); errorSpy.clear(); listSpy.clear()

        manager.discoveryRunning = true

        // Raised, then taken back by the agent's report that nothing can be searched.
        compare(runningSpy.count, 2)
        compare(runningSpy.signalArguments[0][0], true)
        compare(runningSpy.signalArguments[1][0], false)
        compare(stateSpy.count, 2)
        compare(manager.state, BluetoothLeManager.PoweredOff)
        compare(errorSpy.count, 1)
        verify(manager.error === BluetoothLeManager.InputOutputError
               || manager.error === BluetoothLeManager.InvalidBluetoothAdapterError)
        compare(listSpy.count, 1)
        compare(manager.discoveryRunning, false)
        compare(manager.devices[0].discovered, false)

        manager.discoveryRunning = false
        compare(runningSpy.count, 2)
    }

    function test_connectWithoutAdapter() {
        var device = create("import Sarvo 4.0\nBluetoothLeDevice {}")
        var spy = createTemporaryObject(signalSpyComponent, testCase,
                                        { target: device, signalName: "errorChanged" })
        device.disconnect()
        compare(spy.count, 0)
        device.connect()
        tryCompare(spy, "count", 1)
        verify(device.error !== BluetoothLeDevice.NoError)
        compare(device.connected, false)
        device.destroy()
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }

    function test_roleChangeDropsDevices() {
        ignoreWarning("CharacteristicPresentationFormat not found for ")
        var manager = createTemporaryObject(managerComponent, testCase)
        manager.role = BluetoothLeManager.Central
        compare(manager.devices.length, 1)
        manager.role = BluetoothLeManager.Peripheral
        compare(manager.role, BluetoothLeManager.Peripheral)
        compare(manager.devices.length, 0)
        compare(manager.discoveryRunning, false)
    }
}
