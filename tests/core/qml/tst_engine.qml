import QtQuick
import QtTest
import Sarvo 4.0
import SarvoInternal 4.0 as Internal

TestCase {
    name: "PreparedEngine"

    function test_contextProperties_data() {
        return ["system", "fileUtils", "tundoScheduler", "translation", "globalKeyForwarder",
                "stepDriver", "fileSelectorForImages", "fileSelectorListForImages",
                "internalContentScaleFactorForImages", "contentScaleFactorForImages",
                "contentScaleFactorDefault", "defaultSceneWidth", "defaultSceneHeight",
                "screenDpi"].map(function(name) { return { tag: name, name: name } })
    }

    function test_contextProperties(data) {
        verify(eval("typeof " + data.name) !== "undefined", data.name)
    }

    function test_singletons() {
        verify(System === system)
        verify(Internal.System === system)
        verify(FileUtils === fileUtils)
        compare(System.platform, System.Linux)
        verify(system.isPlatform(System.Linux))
        verify(!system.isPlatform(System.Mac))
        compare(typeof translation.selectLanguage, "function")
    }

    function test_systemHelpersFromScript() {
        compare(system.typeOf({ a: 1 }), "map")
        compare(system.typeOf([1, 2]), "list")
        compare(system.typeOf(1), "number")
        compare(system.typeOf(1.5), "double")
        compare(system.typeOf(true), "boolean")
        compare(system.typeOf("x"), "string")
        compare(system.typeOf(undefined), "null")
        compare(system.typeOf(null), "null")
        compare(system.typeOf(Qt.rgba(1, 0, 0, 1)), "color")
        compare(system.typeOf(Qt.resolvedUrl("x.qml")), "url")
        compare(system.stringify({ a: 1, b: 2 }), '{"a":1,"b":2}')
        compare(system.stringify([1, 2]), "[1,2]")
        compare(system.pointFFromString("12.5, 3"), Qt.point(12.5, 3))
    }
}
