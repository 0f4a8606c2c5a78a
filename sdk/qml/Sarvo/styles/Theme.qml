pragma Singleton
import QtQuick
import SarvoInternal 4.0
import "listview"

// Every app-wide look value: the platform style in force and its flags, default sizes,
// palette shortcuts, fonts and one style object per control family. Defaults are live
// expressions over the platform flags, so switching `platform` restyles everything that the
// application did not assign itself.
//
// This document must not import the Sarvo module: that module declares it as its singleton.
Item {
    id: theme

    property string platform: internal.initialPlatform()

    readonly property bool isAndroid: platform === "android"
    readonly property bool isWinPhone: platform === "winphone"
    readonly property bool isIos: platform === "ios"
    readonly property bool isWindows: platform === "windows"
    readonly property bool isOSX: platform === "osx"
    readonly property bool isLinux: platform === "linux"
    readonly property bool isWasm: platform === "wasm"
    readonly property bool isDesktop: isWindows || isOSX || isLinux || isWasm
    readonly property bool isPortrait: app ? !!app.portrait : false // qmllint disable type

    property real contentPadding: isAndroid ? 16 : 15
    property real defaultIconSize: isAndroid ? 20 : 16
    property real stackViewTransitionDuration: internal.defaultStackViewTransitionDuration

    // The style objects come first so that the shortcuts below find them on first evaluation.
    property ThemeColors colors: internal.create(internal.colorsComponent)
    property ThemeNavigationBar navigationBar: internal.create(internal.navigationBarComponent)
    property ThemeTabControl tabBar: internal.create(internal.tabBarComponent)
    property ThemeNavigationTabControl navigationTabBar:
        internal.create(internal.navigationTabBarComponent)
    property ThemeAppButton appButton: internal.create(internal.appButtonComponent)
    property ThemeAppCheckBox appCheckBox: internal.create(internal.appCheckBoxComponent)
    property ThemeAppRadio appRadio: internal.create(internal.appRadioComponent)
    property ThemeDialog dialog: internal.create(internal.dialogComponent)
    property ThemeSimpleRow listItem: internal.create(internal.listItemComponent)
    property ThemeSimpleSection listSection: internal.create(internal.listSectionComponent)
    property ThemeSimpleSection listSectionCompact:
        internal.create(internal.listSectionCompactComponent)
    property ThemeNavigationAppDrawer navigationAppDrawer:
        internal.create(internal.navigationAppDrawerComponent)

    readonly property color tintColor: colors.tintColor
    readonly property color tintLightColor: colors.tintLightColor
    readonly property color textColor: colors.textColor
    readonly property color secondaryTextColor: colors.secondaryTextColor
    readonly property color placeholderTextColor: colors.placeholderTextColor
    readonly property color inputCursorColor: colors.inputCursorColor
    readonly property color inputSelectionColor: colors.inputSelectionColor
    readonly property color backgroundColor: colors.backgroundColor
    readonly property color selectedBackgroundColor: colors.selectedBackgroundColor
    readonly property color secondaryBackgroundColor: colors.secondaryBackgroundColor
    readonly property color dividerColor: colors.dividerColor
    readonly property color disclosureColor: colors.disclosureColor
    readonly property color disabledColor: colors.disabledColor
    readonly property color controlBackgroundColor: colors.controlBackgroundColor
    readonly property color scrollbarColor: colors.scrollbarColor
    readonly property int statusBarStyle: colors.statusBarStyle
    readonly property int statusBarHeight: internal.internalStatusBarHeight
    readonly property int safeAreaTop: internal.internalSafeAreaTop
    readonly property real statusBarOpacity: colors.statusBarOpacity

    property QtObject normalFont: internal.defaultFont
    property QtObject boldFont: internal.defaultFont
    property QtObject iconFont: internal.defaultFont
    property QtObject androidIconFont: internal.defaultAndroidIconFont

    readonly property bool isInitialized: app ? !!app.themeInitialized : false // qmllint disable type
    property QtObject app: null

    readonly property bool _nativeUtilsAvailable: typeof nativeUtils !== "undefined"
                                                  && nativeUtils !== null
                                                  && nativeUtils.safeAreaInsets !== undefined

    signal didReset

    function reset(softReset) {
        if (!softReset)
            platform = internal.initialPlatform()

        colors = internal.replace(colors, internal.colorsComponent)
        navigationBar = internal.replace(navigationBar, internal.navigationBarComponent)
        tabBar = internal.replace(tabBar, internal.tabBarComponent)
        navigationTabBar = internal.replace(navigationTabBar, internal.navigationTabBarComponent)

        normalFont = internal.defaultFont
        boldFont = internal.defaultFont
        // A loader that never got its file is no font: until FontAwesome is loaded the
        // placeholder stands in, and the rule of the first initialisation applies below.
        iconFont = internal.defaultFontInitialized ? internal.defaultIconFont
                                                   : internal.defaultFont
        androidIconFont = internal.defaultAndroidIconFont

        stackViewTransitionDuration = internal.defaultStackViewTransitionDuration

        navigationAppDrawer = internal.replace(navigationAppDrawer,
                                               internal.navigationAppDrawerComponent)
        appButton = internal.replace(appButton, internal.appButtonComponent)
        dialog = internal.replace(dialog, internal.dialogComponent)
        appCheckBox = internal.replace(appCheckBox, internal.appCheckBoxComponent)
        appRadio = internal.replace(appRadio, internal.appRadioComponent)
        listItem = internal.replace(listItem, internal.listItemComponent)
        listSection = internal.replace(listSection, internal.listSectionComponent)
        listSectionCompact = internal.replace(listSectionCompact,
                                              internal.listSectionCompactComponent)

        // A hard reset makes the window emit initTheme, where the application may bring its
        // own icon font again; otherwise, or when it does not, FontAwesome is loaded now.
        if (!softReset)
            didReset()
        internal.loadIconFontOnce()
    }

    function dp(value) {
        return app ? app.dp(value) : value // qmllint disable type
    }

    function computeStatusBarHeight() {
        var style = colors ? colors.statusBarStyle : 2
        if (style === 0 || (style === 3 && platform === "android") || !_nativeUtilsAvailable)
            return 0
        return nativeUtils.statusBarHeight()
    }

    onAppChanged: internal.followApp()

    Item {
        id: internal

        property alias colorsComponent: colorsComponent
        property alias navigationBarComponent: navigationBarComponent
        property alias tabBarComponent: tabBarComponent
        property alias navigationTabBarComponent: navigationTabBarComponent
        property alias appButtonComponent: appButtonComponent
        property alias dialogComponent: dialogComponent
        property alias appCheckBoxComponent: appCheckBoxComponent
        property alias appRadioComponent: appRadioComponent
        property alias navigationAppDrawerComponent: navigationAppDrawerComponent
        property alias listItemComponent: listItemComponent
        property alias listSectionComponent: listSectionComponent
        property alias listSectionCompactComponent: listSectionCompactComponent

        property alias defaultFont: defaultFont
        property alias defaultIconFont: defaultIconFont
        property alias defaultAndroidIconFont: defaultAndroidIconFont
        property bool defaultFontInitialized: false
        property real defaultStackViewTransitionDuration: theme.isIos ? 500 : 250

        property int internalStatusBarHeight: theme.computeStatusBarHeight()
        property int internalSafeAreaTop: !theme._nativeUtilsAvailable
                                          || (theme.isAndroid && theme.colors
                                              && theme.colors.statusBarStyle === 3)
                                          ? 0 : nativeUtils.safeAreaInsets.top

        // The window whose initTheme signal we follow.
        property QtObject connectedApp: null

        function initialPlatform() {
            // Qt reports a WebAssembly build as "unix".
            if (typeof system !== "undefined" && system && system.isPlatform(System.Wasm))
                return "wasm"
            return Qt.platform.os
        }

        function create(component) {
            return component.createObject(internal)
        }

        function replace(current, component) {
            var created = component.createObject(internal)
            if (current)
                current.destroy()
            return created
        }

        function followApp() {
            if (connectedApp === theme.app)
                return
            if (connectedApp)
                connectedApp.initTheme.disconnect(loadIconFontOnce) // qmllint disable type
            connectedApp = theme.app
            // A script connection runs after the window's own signal handlers, so an icon
            // font that the application assigns in its initTheme handler is seen here.
            if (connectedApp)
                connectedApp.initTheme.connect(loadIconFontOnce)
        }

        // Loading FontAwesome only now lets an application bring its own icon font of the
        // same family; a loader without a file must not be handed out before, as some text
        // engines crash on it.
        function loadIconFontOnce() {
            if (defaultFontInitialized || theme.iconFont !== defaultFont)
                return
            defaultIconFont.source = Qt.resolvedUrl("../resources/fa.ttf")
            defaultFontInitialized = true
            theme.iconFont = defaultIconFont
        }

        Component { id: colorsComponent; ThemeColors {} }
        Component { id: navigationBarComponent; ThemeNavigationBar {} }
        Component { id: tabBarComponent; ThemeTabControl {} }
        Component { id: navigationTabBarComponent; ThemeNavigationTabControl {} }
        Component { id: appButtonComponent; ThemeAppButton {} }
        Component { id: dialogComponent; ThemeDialog {} }
        Component { id: appCheckBoxComponent; ThemeAppCheckBox {} }
        Component { id: appRadioComponent; ThemeAppRadio {} }
        Component { id: navigationAppDrawerComponent; ThemeNavigationAppDrawer {} }
        Component { id: listItemComponent; ThemeSimpleRow {} }
        Component { id: listSectionComponent; ThemeSimpleSection {} }
        Component { id: listSectionCompactComponent; ThemeSimpleSectionCompact {} }

        // The platform's default user-interface font; a family is never set to "" to get it,
        // which renders badly on several platforms.
        Text {
            id: defaultFontText
            visible: false
        }

        QtObject {
            id: defaultFont
            property string name: defaultFontText.font.family
        }

        FontLoader {
            id: defaultIconFont
        }

        FontLoader {
            id: defaultAndroidIconFont
            source: "../resources/materialicons.ttf"
        }

        Connections {
            target: theme._nativeUtilsAvailable ? nativeUtils : null
            ignoreUnknownSignals: true

            // The native height has no notification a binding could follow.
            function onStatusBarHeightChanged() {
                internal.internalStatusBarHeight = Qt.binding(function () {
                    return theme.computeStatusBarHeight()
                })
            }
        }
    }
}
