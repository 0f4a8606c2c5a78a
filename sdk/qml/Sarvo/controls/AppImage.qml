import QtQuick

// An image that shows a default picture while its own source cannot be loaded.
Image {
    id: image

    // Resolved against the document that assigns it, like any url property.
    property url defaultSource
    readonly property bool error: status === Image.Error
                                  || source.toString() === defaultSource.toString() // qmllint disable type

    // The default picture is drawn over the failed image rather than assigned to `source`:
    // an assignment would replace the caller's binding for good, and a bound address that
    // becomes valid later would never be shown.
    readonly property bool _defaultShown: status === Image.Error
                                          && defaultImage.status === Image.Ready
    readonly property Image _defaultImage: defaultImage

    source: defaultSource

    // Whether the image has taken the default picture's size (see _followDefaultSize).
    property bool _sizedByDefault: false

    // A failed image has no size of its own, so one that its user gave no size shrinks to
    // nothing: it takes the default picture's size, as if the default had loaded in its
    // place, and gives it back (following its own implicit size again) once the default is
    // no longer shown. A size of the user's own is never 0 x 0 while a picture is wanted.
    function _followDefaultSize() {
        if (_defaultShown && !_sizedByDefault && width === 0 && height === 0) {
            _sizedByDefault = true
            width = Qt.binding(function () { return defaultImage.implicitWidth })
            height = Qt.binding(function () { return defaultImage.implicitHeight })
        } else if (!_defaultShown && _sizedByDefault) {
            _sizedByDefault = false
            width = undefined
            height = undefined
        }
    }

    on_DefaultShownChanged: _followDefaultSize()
    onWidthChanged: _followDefaultSize()
    onHeightChanged: _followDefaultSize()

    Image {
        id: defaultImage

        anchors.fill: parent
        source: image.status === Image.Error ? image.defaultSource : ""
        visible: image._defaultShown
        fillMode: image.fillMode
        horizontalAlignment: image.horizontalAlignment
        verticalAlignment: image.verticalAlignment
        mirror: image.mirror
        smooth: image.smooth
        mipmap: image.mipmap
        asynchronous: image.asynchronous
        cache: image.cache
        autoTransform: image.autoTransform
    }
}
