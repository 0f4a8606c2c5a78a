import QtQuick
import QtTest
import Sarvo 4.0

TestCase {
    name: "NativeUtilsFromQml"

    SignalSpy {
        id: insetsSpy
        target: NativeUtils
        signalName: "safeAreaInsetsChanged"
    }

    function init() {
        NativeUtils.setSimulatedEdgeInset(0, 0, 0, 0)
        insetsSpy.clear()
    }

    function test_oneObjectThreeNames() {
        verify(NativeUtils === nativeUtils)
        verify(ZeroConf === nativeUtils)
    }

    function test_statusBarStaysHidden_data() {
        return [0, 1, 2, 3].map(function(style) { return { tag: "style " + style, style: style } })
    }

    function test_statusBarStaysHidden(data) {
        compare(platformStatusBarVisible, false)
        NativeUtils.setStatusBarStyle(data.style)
        compare(platformStatusBarVisible, false)
        compare(NativeUtils.statusBarHeight(), 0)
    }

    function test_enums() {
        compare(NativeUtils.StatusBarStyleBlack, 2)
        compare(NativeUtils.ScreenOrientationUnspecified, -1)
        compare(NativeUtils.ScreenOrientationLandscape, 3)
        compare(NativeUtils.SoftInputModeAdjustNothing, 3)
        compare(NativeUtils.preferredScreenOrientation, NativeUtils.ScreenOrientationDefault)
    }

    function test_simulatedInsets() {
        NativeUtils.setSimulatedEdgeInset(44, 0, 34, 0)
        compare(insetsSpy.count, 1)
        compare(NativeUtils.safeAreaInsets.top, 44)
        compare(NativeUtils.safeAreaInsets.left, 0)
        compare(NativeUtils.safeAreaInsets.bottom, 34)
        compare(NativeUtils.safeAreaInsets.right, 0)
        compare(insetsSpy.signalArguments[0][0].bottom, 34)
        NativeUtils.setSimulatedEdgeInset(44, 0, 34, 0)
        compare(insetsSpy.count, 2)
        verify(NativeUtils.safeAreaInsets == insetsSpy.signalArguments[1][0])
    }

    function test_announceInsetsFromQml() {
        NativeUtils.setSimulatedEdgeInset(1, 2, 3, 4)
        NativeUtils.safeAreaInsetsChanged(NativeUtils.safeAreaInsets)
        compare(insetsSpy.count, 2)
        compare(insetsSpy.signalArguments[1][0].right, 4)
    }

    function test_desktopAnswers() {
        compare(NativeUtils.deviceModel(), "unknown")
        compare(NativeUtils.deviceManufacturer(), "unknown")
        compare(NativeUtils.connectionType, "unknown")
        compare(NativeUtils.galleryPhotos.length, 0)
        compare(NativeUtils.getContacts().length, 0)
        compare(NativeUtils.openApp("x"), false)
        compare(NativeUtils.networkServiceDiscoveryActive, false)
    }

    function test_refusesUnsafeSchemes() {
        ignoreWarning("NativeUtils.openUrl(): not handing a URL with the scheme \"javascript\""
                      + " to the desktop")
        compare(NativeUtils.openUrl("javascript:alert(1)"), false)
    }
}
