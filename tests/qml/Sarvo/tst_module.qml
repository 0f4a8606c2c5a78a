import QtQuick
import QtTest
import Sarvo 4.0 as Sarvo
import "qrc:/qml/Sarvo/styles" as Styles

// The module definition: one import offers documents and class-based types alike, internal
// documents stay hidden, and singletons exist once whichever way they are reached.
TestCase {
    id: testCase
    name: "Module"

    property int _created: 0

    // Each document gets a URL of its own (the engine caches compiled documents by URL),
    // outside every directory of the suite so that no directory import helps it.
    function create(source) {
        ++_created
        return Qt.createQmlObject(source, testCase,
                                  "file:///nonexistent/tst_module_dynamic_" + _created + ".qml")
    }

    function test_publicTypes_data() {
        return [
            { tag: "Storage", source: "import Sarvo\nStorage {}" },
            { tag: "Settings", source: "import Sarvo\nSettings {}" },
            { tag: "ThemeColors", source: "import Sarvo\nThemeColors {}" },
            { tag: "StyleSimpleRow", source: "import Sarvo\nStyleSimpleRow {}" },
            { tag: "StyleSimpleSection", source: "import Sarvo\nStyleSimpleSection {}" },
            { tag: "Utils", source: "import Sarvo\nUtils {}" },
            { tag: "AppItem", source: "import Sarvo\nAppItem {}" },
        ]
    }

    function test_publicTypes(data) {
        var object = create(data.source)
        verify(object !== null)
        object.destroy()
    }

    function test_singletonsAndClassBasedTypes() {
        verify(Sarvo.Theme !== null && Sarvo.Theme !== undefined)
        compare(typeof Sarvo.Theme.reset, "function")
        compare(Sarvo.IconType.heart, "\uf004")
        verify(Sarvo.FileUtils !== undefined && Sarvo.FileUtils !== null)
        compare(typeof Sarvo.FileUtils.cropPathAndKeepFilename, "function")
        compare(Sarvo.System.Linux, 7)
        compare(typeof Sarvo.DateFormatter.prettyDateTime, "function")
        verify(Sarvo.InputDialog !== null && Sarvo.InputDialog !== undefined)
        verify(Sarvo.System === system)
    }

    function test_internalDocumentsDoNotResolve_data() {
        return [
            { tag: "DensityHelper" }, { tag: "FPSDisplay" }, { tag: "WebObject" },
            { tag: "VelocityMeasurement" }, { tag: "DesktopScrollHelper" },
            { tag: "ThemeDialog" }, { tag: "RippleContainer" },
        ]
    }

    function test_internalDocumentsDoNotResolve(data) {
        var failed = false
        try {
            var object = create("import Sarvo\n" + data.tag + " {}")
            object.destroy()
        } catch (error) {
            failed = true
            verify(String(error.qmlErrors[0].message).indexOf(data.tag) >= 0,
                   error.qmlErrors[0].message)
        }
        verify(failed, data.tag + " must not be offered by the module")
    }

    function test_themeIsOneObject() {
        verify(Sarvo.Theme === Styles.Theme)
        // The style documents beside the theme reach it by name as well.
        var row = create("import Sarvo\nStyleSimpleRow {}")
        compare(row.minimumHeight, Styles.Theme.listItem.minimumHeight)
        verify(row._source === Sarvo.Theme.listItem)
        row.destroy()
    }

    function test_iconTypeIsOneObject() {
        Sarvo.IconType.heart = "x"
        var holder = create("import Sarvo\nimport QtQuick\n"
                            + "Item { property string h: IconType.heart }")
        compare(holder.h, "x")
        holder.destroy()
        Sarvo.IconType.heart = "\uf004"
    }
}
