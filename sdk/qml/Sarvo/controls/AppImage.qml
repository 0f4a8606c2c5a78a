import QtQuick

// An image that shows a default picture when its own source cannot be loaded.
Image {
    id: image

    // Resolved against the document that assigns it, like any url property.
    property url defaultSource
    readonly property bool error: status === Image.Error
                                  || source.toString() === defaultSource.toString()

    source: defaultSource

    onStatusChanged: {
        // Assigning the same url again does not reload, so a failing default ends here.
        if (status === Image.Error)
            source = defaultSource
    }
}
