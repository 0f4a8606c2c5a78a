import QtQuick
import QtTest
import Sarvo 4.0

// The native object bridge as QML sees it on the desktop: no platform classes, no bindings.
TestCase {
    name: "NativeBridge"

    Component {
        id: nativeView
        // Not shown: drawing is checked in a real window elsewhere.
        NativeView { visible: false; width: 10; height: 10 }
    }

    Component {
        id: androidBinding
        NativeViewBinding {
            viewClassName: "com.example.AdView"
            onCreateView: { throw new Error("never runs on the desktop") }
        }
    }

    SignalSpy { id: androidSpy; signalName: "androidBindingChanged" }
    SignalSpy { id: iosSpy; signalName: "iosBindingChanged" }

    function test_classLookups_data() {
        return ["X", "", "com.google.android.gms.ads.AdView", "GADBannerView"].map(
                    function(name) { return { tag: name || "empty", name: name } })
    }

    function test_classLookups(data) {
        compare(NativeObjectUtils.getClass(data.name), undefined)
    }

    function test_threadEnum() {
        compare(NativeObject.CurrentThread, 0)
        compare(NativeObject.UiThread, 1)
        compare(NativeObject.BackgroundThread, 2)
    }

    function test_viewWithoutBinding() {
        ignoreWarning("NativeView: no binding for this platform available.")
        var view = createTemporaryObject(nativeView, null, { androidBinding: androidBinding })
        verify(view)
        compare(view.binding, null)
        compare(view.androidBinding, androidBinding)
        compare(view.iosBinding, null)

        androidSpy.target = view
        iosSpy.target = view
        view.androidBinding = androidBinding
        compare(androidSpy.count, 0)
        view.iosBinding = androidBinding
        view.iosBinding = androidBinding
        compare(iosSpy.count, 1)
        compare(iosSpy.signalArguments[0][0], androidBinding)
    }

    function test_uncreatable_data() {
        return [
            { tag: "NativeObject",
              reason: "This type is only created by NativeView methods and properties." },
            { tag: "NativeClass",
              reason: "This type is only created by NativeObjectUtils and NativeView methods "
                      + "and properties." }
        ]
    }

    function test_uncreatable(data) {
        var message = ""
        try {
            Qt.createQmlObject("import Sarvo 4.0\n" + data.tag + " {}", this)
        } catch (error) {
            message = error.qmlErrors.map(function(e) { return e.message }).join("\n")
        }
        verify(message.indexOf(data.reason) >= 0, message)
    }
}
