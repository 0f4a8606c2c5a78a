import QtQuick

// What a web page hosting the application shares with it. No such page exists on this
// platform, so the object only holds its values.
QtObject {
    property bool autoInitialize: true
    property int serverPort: -1
    property url url
    property string title: ""

    signal clientInitialized(var message)
    signal initializeChannel

    function clientReady(message) {
        clientInitialized(message)
    }

    onInitializeChannel: {
        if (!autoInitialize)
            autoInitialize = true
    }
}
