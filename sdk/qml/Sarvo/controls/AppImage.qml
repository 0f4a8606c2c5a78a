import QtQuick
import SarvoInternal 4.0 as Internal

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

    // Whether the implicit size is the default picture's (see _followDefaultSize).
    property bool _sizedByDefault: false

    // A failed image has no size of its own, so one that its user gave no size would shrink
    // to nothing: while the default picture is shown, the image's implicit size is the
    // default's, as if the default had loaded in its place. Only the implicit size: a size the
    // user gives (set, bound or anchored) always wins. Whatever loads later brings its own;
    // when the default goes with nothing loaded in its place (it fails as well, or is taken
    // away), the image has no picture and gets its own size back: none.
    function _followDefaultSize() {
        if (_defaultShown) {
            _sizedByDefault = true
            if (implicitWidth !== defaultImage.implicitWidth
                    || implicitHeight !== defaultImage.implicitHeight)
                Internal.ItemSizing.setImplicitSize(image, defaultImage.implicitWidth,
                                                    defaultImage.implicitHeight)
        } else if (_sizedByDefault) {
            _sizedByDefault = false
            if (status !== Image.Ready)
                Internal.ItemSizing.setImplicitSize(image, 0, 0)
        }
    }

    on_DefaultShownChanged: _followDefaultSize()
    // The image sets a size of its own before its status says why: 0 x 0 when another source
    // fails too, the picture's when one loads. Judged once the status has caught up.
    onImplicitWidthChanged: Qt.callLater(_followDefaultSize) // qmllint disable type
    onImplicitHeightChanged: Qt.callLater(_followDefaultSize) // qmllint disable type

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
