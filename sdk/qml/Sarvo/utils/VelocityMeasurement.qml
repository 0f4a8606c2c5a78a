import QtQuick

// Measures how fast a numeric property of an item changes, in units per second; falls back
// to 0 once the value has rested for 200 ms.
Item {
    id: measurement

    property Item target: parent
    property string property: "x"
    readonly property real currentVelocity: _velocity

    function timeUntil(value) {
        return (value - target[property]) / currentVelocity
    }

    property real _velocity: 0
    property var _connectedTarget: null
    property string _connectedSignal: ""
    property real changeTime: 0
    property int lastValue: 0
    // Tests pin the clock; null reads the system time.
    property var _clock: null

    function _disconnect() {
        if (_connectedTarget && _connectedSignal
                && typeof _connectedTarget[_connectedSignal] === "function") {
            _connectedTarget[_connectedSignal].disconnect(_valueChanged)
        }
        _connectedTarget = null
        _connectedSignal = ""
    }

    function _connect() {
        _disconnect()
        var signalName = property + "Changed"
        if (!target || typeof target[signalName] !== "function")
            return
        target[signalName].connect(_valueChanged)
        _connectedTarget = target
        _connectedSignal = signalName
    }

    function _valueChanged() {
        if (!enabled)
            return
        var now = _clock ? _clock() : Date.now() // qmllint disable type
        var value = target[property]
        if (changeTime > 0 && now > changeTime)
            _velocity = (value - lastValue) / (now - changeTime) * 1000
        lastValue = value
        changeTime = now
        idleTimer.restart()
    }

    onTargetChanged: _connect()
    onPropertyChanged: _connect()
    Component.onCompleted: _connect()
    Component.onDestruction: _disconnect()

    Timer {
        id: idleTimer
        interval: 200
        onTriggered: measurement._velocity = 0
    }
}
