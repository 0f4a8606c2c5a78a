import QtQuick
import "../styles"

// Shows an item or a component as a modal layer over the whole window: a dimming background
// that blocks the user interface, the content in a container that keeps to the safe area,
// fades in and out, closing on a tap outside and on the back key. While open it is an entry
// of the window's modal stack, so that navigation leaves the back key to it.
Item {
    id: overlay

    // Public interface
    readonly property bool isOpen: _.isOpen
    readonly property bool isOpening: (!!openAnimation && openAnimation.running)
                                      || (!!backgroundOpenAnimation
                                          && backgroundOpenAnimation.running)
    readonly property bool isClosing: (!!closeAnimation && closeAnimation.running)
                                      || (!!backgroundCloseAnimation
                                          && backgroundCloseAnimation.running)
    readonly property bool isAnimating: isOpening || isClosing
    property bool keepBackgroundVisible: false
    property var sourceItem: null
    property url sourceUrl: ""
    readonly property Item contentItem: overlayContentItem
    readonly property Item item: _.item
    default property alias sourceItems: overlayContentItem.data
    property Item backgroundItem: Rectangle {
        anchors.fill: parent
        color: overlay.backgroundColor
    }
    property color backgroundColor: Theme.dialog.overlayColor
    property bool blockBackground: true
    property bool closeOnBackgroundClick: true
    property bool closeWithBackButton: closeOnBackgroundClick
    property bool useSafeArea: true
    property bool useLocalViewArea: false
    property int backgroundAnimationDuration: 150
    property int animationDuration: 150
    property Animation openAnimation: NumberAnimation {
        property: "opacity"
        from: 0
        to: 1
        duration: overlay.animationDuration
    }
    property Animation closeAnimation: NumberAnimation {
        property: "opacity"
        to: 0
        duration: overlay.animationDuration
    }
    property Animation backgroundOpenAnimation: NumberAnimation {
        property: "opacity"
        from: 0
        to: 1
        duration: overlay.backgroundAnimationDuration
    }
    property Animation backgroundCloseAnimation: NumberAnimation {
        property: "opacity"
        to: 0
        duration: overlay.backgroundAnimationDuration
    }

    signal opening
    signal opened
    signal closing(bool keepBackground)
    signal closed
    signal itemWillDestroy
    signal backgroundClicked

    function open() {
        if (isOpen || isOpening)
            return
        Qt.callLater(_.openingStep) // qmllint disable type
    }

    function close(keepBackground) {
        if (!isOpen || isClosing)
            return
        Qt.callLater(_.closingStep, keepBackground) // qmllint disable type
    }

    function setSource(source, properties) {
        _.useProperties = true
        _.componentProperties = properties === undefined || properties === null ? {}
                                                                                   : properties
        if (_.isComponent(source)) {
            sourceUrl = ""
            sourceItem = source
        } else {
            sourceItem = null
            sourceUrl = source
        }
        _.updateSource()
    }

    anchors.fill: parent
    visible: isOpen || isAnimating || _.keepBackgroundOneTime
    enabled: visible

    onIsOpenChanged: {
        if (isOpen) {
            opened()
        } else {
            overlayContentItem.opacity = 1
            backgroundItemSlot.opacity = 1
            closed()
        }
    }

    onSourceItemChanged: {
        if (sourceItem && sourceUrl.toString() !== "") // qmllint disable type
            sourceUrl = ""
        _.scheduleSourceUpdate()
    }

    onSourceUrlChanged: {
        if (sourceUrl.toString() !== "" && sourceItem) // qmllint disable type
            sourceItem = null
        _.scheduleSourceUpdate()
    }

    onUseSafeAreaChanged: {
        if (useSafeArea)
            useLocalViewArea = false
    }

    onUseLocalViewAreaChanged: {
        if (useLocalViewArea)
            useSafeArea = false
    }

    onBackgroundItemChanged: _.placeBackground()

    Component.onCompleted: {
        // A declared value does not always reach the change handlers above.
        if (useLocalViewArea)
            useSafeArea = false
        _.placeBackground()
        _.updateSource()
        _.originalOverlayParent = parent
        var app = _.application()
        if (app && app.contentItem)
            parent = app.contentItem
        _.completed = true
    }

    // Internals
    QtObject {
        id: _

        property bool completed: false
        property bool isOpen: false
        readonly property bool isActiveModal: {
            var app = overlay.parent ? application() : null
            var stack = app ? app.modalStack : null
            return !!stack && stack.length > 0 && stack[stack.length - 1] === overlay
        }
        property bool keepBackgroundOneTime: false
        property Item item: null
        property Item originalItemParent: null
        property Item originalOverlayParent: null
        property var sourceComponent: null
        property var componentProperties: ({})
        property bool isDynamicItemInstance: false
        property bool isReparentedItem: false
        property var useProperties: false
        property bool usedDefaultOpenAnimationTarget: false
        property bool usedDefaultCloseAnimationTarget: false
        property var pendingComponent: null

        function application() {
            return typeof getApplication === "function" ? getApplication() : null
        }

        function isComponent(value) {
            return !!value && String(value).indexOf("QQmlComponent") !== -1
        }

        function isRunning(animation) {
            return !!animation && animation.running
        }

        // Returns whether the overlay supplied the target.
        function supplyTarget(animation, target) {
            if (animation.target !== undefined && !animation.target) {
                animation.target = target
                return true
            }
            return false
        }

        function pushModal() {
            var app = application()
            if (!app || !app.modalStack)
                return
            app.modalStack.push(overlay)
            app.modalStackChanged()
        }

        // Removes this overlay's own entry: overlays and sheets closed in another order than
        // the reverse of their opening would otherwise leave a closed one on the stack, and
        // with it the back key blocked.
        function popModal() {
            var app = application()
            var stack = app ? app.modalStack : null
            var index = stack ? stack.lastIndexOf(overlay) : -1
            if (index < 0)
                return
            stack.splice(index, 1)
            app.modalStackChanged()
        }

        function raise() {
            var app = application()
            var siblings = app && app.contentItem ? app.contentItem.children
                                                  : overlay.parent ? overlay.parent.children : []
            var highest = 1
            for (var i = 0; i < siblings.length; ++i)
                highest = Math.max(highest, siblings[i].z)
            if (overlay.z !== highest)
                overlay.z = highest + 1
        }

        function openingStep() {
            if (sourceComponent)
                createItem()
            pushModal()
            raise()
            if (!keepBackgroundOneTime && overlay.backgroundItem
                    && overlay.backgroundOpenAnimation) {
                supplyTarget(overlay.backgroundOpenAnimation, backgroundItemSlot)
                overlay.backgroundOpenAnimation.start()
                overlay.backgroundOpenAnimation.stopped.connect(openingFinished)
            }
            if (overlay.openAnimation) {
                if (supplyTarget(overlay.openAnimation, overlayContentItem))
                    usedDefaultOpenAnimationTarget = true
                overlay.openAnimation.start()
                overlay.openAnimation.stopped.connect(openingFinished)
            }
            overlay.opening()
            if (!isRunning(overlay.openAnimation) && !isRunning(overlay.backgroundOpenAnimation))
                openingFinished()
        }

        function openingFinished() {
            if (isRunning(overlay.openAnimation) || isRunning(overlay.backgroundOpenAnimation))
                return
            disconnectFrom(overlay.openAnimation, openingFinished)
            disconnectFrom(overlay.backgroundOpenAnimation, openingFinished)
            if (isOpen)
                return
            isOpen = true
            keepBackgroundOneTime = false
        }

        function closingStep(keepBackground) {
            keepBackgroundOneTime = keepBackground !== undefined ? !!keepBackground
                                                                 : overlay.keepBackgroundVisible
            popModal()
            if (overlay.closeAnimation) {
                if (supplyTarget(overlay.closeAnimation, overlayContentItem))
                    usedDefaultCloseAnimationTarget = true
                overlay.closeAnimation.start()
                overlay.closeAnimation.stopped.connect(closingFinished)
            }
            if (!keepBackgroundOneTime && overlay.backgroundItem
                    && overlay.backgroundCloseAnimation) {
                supplyTarget(overlay.backgroundCloseAnimation, backgroundItemSlot)
                overlay.backgroundCloseAnimation.start()
                overlay.backgroundCloseAnimation.stopped.connect(closingFinished)
            }
            overlay.closing(keepBackgroundOneTime)
            if (!isRunning(overlay.closeAnimation) && !isRunning(overlay.backgroundCloseAnimation))
                closingFinished()
        }

        function closingFinished() {
            if (isRunning(overlay.closeAnimation) || isRunning(overlay.backgroundCloseAnimation))
                return
            disconnectFrom(overlay.closeAnimation, closingFinished)
            disconnectFrom(overlay.backgroundCloseAnimation, closingFinished)
            if (!isOpen)
                return
            deleteItem()
            overlay.z = 0
            isOpen = false
        }

        function disconnectFrom(animation, handler) {
            if (!animation)
                return
            try {
                animation.stopped.disconnect(handler)
            } catch (error) {
                // It was never attached: the animation was not started by this step.
            }
        }

        function createItem() {
            if (!sourceComponent || isDynamicItemInstance)
                return
            var instance = sourceComponent.createObject(overlayContentItem, componentProperties)
            if (!instance)
                return
            item = instance
            isDynamicItemInstance = true
        }

        function deleteItem() {
            if (!isDynamicItemInstance || !item)
                return
            overlay.itemWillDestroy()
            var instance = item
            isDynamicItemInstance = false
            item = null
            instance.destroy()
        }

        function scheduleSourceUpdate() {
            if (completed && !useProperties)
                Qt.callLater(updateSource) // qmllint disable type
        }

        function updateSource() {
            if (isReparentedItem && item) {
                if (item.parent !== originalItemParent)
                    item.parent = originalItemParent
                isReparentedItem = false
            }
            if (isDynamicItemInstance)
                deleteItem()
            item = null
            sourceComponent = null
            usedDefaultOpenAnimationTarget = false
            usedDefaultCloseAnimationTarget = false
            if (useProperties)
                useProperties = false
            else
                componentProperties = {}
            if (pendingComponent) {
                pendingComponent.statusChanged.disconnect(componentStatusChanged)
                pendingComponent = null
            }

            var source = overlay.sourceItem
            if (!source && overlay.sourceUrl.toString() !== "") {
                var component = Qt.createComponent(overlay.sourceUrl)
                if (component.status === Component.Loading) {
                    pendingComponent = component
                    component.statusChanged.connect(componentStatusChanged)
                } else {
                    takeComponent(component)
                }
            } else if (isComponent(source)) {
                sourceComponent = source
                if (overlay.isOpen)
                    createItem()
            } else if (source) {
                if (source.parent !== overlayContentItem) {
                    originalItemParent = source.parent ? source.parent : overlayContentItem
                    source.parent = overlayContentItem
                }
                item = source
                isReparentedItem = true
            }
        }

        function componentStatusChanged() {
            var component = pendingComponent
            if (!component || component.status === Component.Loading)
                return
            component.statusChanged.disconnect(componentStatusChanged)
            pendingComponent = null
            takeComponent(component)
        }

        function takeComponent(component) {
            if (component.status === Component.Ready) {
                sourceComponent = component
                if (overlay.isOpen)
                    createItem()
            } else if (component.status === Component.Error) {
                console.error("Error loading component:", component.errorString())
            }
        }

        function placeBackground() {
            var children = backgroundItemSlot.children
            for (var i = children.length - 1; i >= 0; --i) {
                if (children[i] !== overlay.backgroundItem)
                    children[i].parent = null
            }
            if (overlay.backgroundItem)
                overlay.backgroundItem.parent = backgroundItemSlot
        }

        function viewport() {
            if (overlay.useSafeArea) {
                var insets = Theme._nativeUtilsAvailable ? nativeUtils.safeAreaInsets : null
                var left = insets ? insets.left : 0
                var top = insets ? insets.top : 0
                var right = insets ? insets.right : 0
                var bottom = insets ? insets.bottom : 0
                return Qt.rect(left, top, overlay.width - right - left,
                               overlay.height - bottom - top)
            }
            if (overlay.useLocalViewArea) {
                var local = originalOverlayParent
                if (!local)
                    return Qt.rect(0, 0, 0, 0)
                // Read so that the area follows the declaring item's size and the overlay's
                // move into the window.
                var size = Qt.size(local.width, local.height)
                if (!overlay.parent)
                    return Qt.rect(0, 0, 0, 0)
                return overlay.mapFromItem(local, 0, 0, size.width, size.height)
            }
            return Qt.rect(0, 0, overlay.width, overlay.height)
        }
    }

    Connections {
        target: _.completed ? _.application() : null
        ignoreUnknownSignals: true

        function onBackButtonPressedGlobally(event) {
            if (event.accepted)
                return
            if (overlay.visible && !overlay.isAnimating && _.isActiveModal) {
                if (overlay.closeWithBackButton)
                    overlay.close()
                event.accepted = true
            }
        }
    }

    Item {
        id: backgroundItemSlot

        anchors.fill: parent
    }

    MouseArea {
        x: overlay.backgroundItem ? backgroundItemSlot.childrenRect.x : 0
        y: overlay.backgroundItem ? backgroundItemSlot.childrenRect.y : 0
        width: overlay.backgroundItem ? backgroundItemSlot.childrenRect.width
                                      : backgroundItemSlot.width
        height: overlay.backgroundItem ? backgroundItemSlot.childrenRect.height
                                       : backgroundItemSlot.height
        enabled: overlay.blockBackground
        onClicked: {
            overlay.backgroundClicked()
            if (overlay.closeOnBackgroundClick)
                overlay.close()
        }
    }

    // Presses on the content's area that no content item takes end here.
    MouseArea {
        id: mouseArea

        x: overlayContentItem.x + overlayContentItem.childrenRect.x
        y: overlayContentItem.y + overlayContentItem.childrenRect.y
        width: overlayContentItem.childrenRect.width
        height: overlayContentItem.childrenRect.height
    }

    Item {
        id: overlayContentItem

        readonly property rect viewport: _.viewport()

        x: viewport.x
        y: viewport.y
        width: viewport.width
        height: viewport.height
    }
}
