import QtQuick
import SarvoInternal 4.0

// Loads, in publish builds, the version-check document that the publisher keeps on a web
// server, and shows it above its siblings. The document is code: it is instantiated only
// when its signature (the base64 Ed25519 signature at `source` + ".sig") verifies against
// the publisher key that the application configures in `publicKey`, or in config.json as
// "versionCheckPublicKey".
Item {
    id: loader

    property bool active: _systemAvailable() && system.publishBuild
    property url source: ""
    property string publicKey: _configuredKey()
    readonly property Item item: _item

    property Item _item: null
    property int _generation: 0

    function _systemAvailable() {
        return typeof system !== "undefined" && system !== null
    }

    function _configuredKey() {
        var key = _systemAvailable() ? system.getConfigValue("versionCheckPublicKey") : undefined
        return key ? String(key) : ""
    }

    function _clear() {
        ++_generation
        visible = false
        if (_item) {
            _item.destroy()
            _item = null
        }
    }

    function _fetch(url, done) {
        var request = new XMLHttpRequest()
        request.responseType = "arraybuffer"
        request.onreadystatechange = function () {
            if (request.readyState !== XMLHttpRequest.DONE)
                return
            done(request.status === 200 ? request.response : null)
        }
        request.open("GET", url)
        request.send()
    }

    function _reload() {
        _clear()
        var address = String(source)
        if (!active || address === "")
            return
        var generation = _generation
        _fetch(address, function (document) {
            if (generation !== loader._generation || !document)
                return
            loader._fetch(address + ".sig", function (signature) {
                if (generation !== loader._generation || !signature)
                    return
                loader._instantiate(address, document, signature)
            })
        })
    }

    function _instantiate(address, document, signature) {
        if (!DocumentSignature.verify(document, signature, publicKey)) {
            console.warn("VersionCheckLoader: the document's signature does not verify, "
                         + "it is not loaded:", address)
            return
        }
        try {
            // A network address as the document's own would make the engine fetch the
            // directory beside it, unverified and blocking the event loop.
            _item = Qt.createQmlObject(DocumentSignature.toText(document), loader,
                                       "qrc:/versioncheck/document.qml")
        } catch (error) {
            console.warn("VersionCheckLoader: the document does not load:", address)
            return
        }
        visible = true
    }

    anchors.fill: parent
    z: 1
    visible: false

    onActiveChanged: Qt.callLater(_reload) // qmllint disable type
    onSourceChanged: Qt.callLater(_reload) // qmllint disable type
    onPublicKeyChanged: Qt.callLater(_reload) // qmllint disable type
    Component.onCompleted: Qt.callLater(_reload) // qmllint disable type
}
