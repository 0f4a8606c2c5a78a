import QtQuick
import QtTest
import Sarvo 4.0

// IconType: FontAwesome 4.7.0's published names (hyphens removed) of the glyphs U+F000 to
// U+F23A, generated from the package's name-to-code-point map. The table as a whole is
// checked by tst_icontypetable.
TestCase {
    name: "IconType"

    function test_tellingRows_data() {
        return [
            { tag: "adjust", code: 0xF042 }, { tag: "youtubesquare", code: 0xF166 },
            { tag: "medium", code: 0xF23A }, { tag: "search", code: 0xF002 },
            { tag: "heart", code: 0xF004 }, { tag: "star", code: 0xF005 },
            { tag: "staro", code: 0xF006 }, { tag: "check", code: 0xF00C },
            { tag: "clocko", code: 0xF017 }, { tag: "timescircle", code: 0xF057 },
            { tag: "eye", code: 0xF06E }, { tag: "eyeslash", code: 0xF070 },
            { tag: "angleleft", code: 0xF104 }, { tag: "circleo", code: 0xF10C },
            { tag: "ellipsisv", code: 0xF142 }, { tag: "apple", code: 0xF179 },
            { tag: "windows", code: 0xF17A }, { tag: "android", code: 0xF17B },
            { tag: "linux", code: 0xF17C }, { tag: "print_", code: 0xF02F },
            { tag: "try_", code: 0xF195 }, { tag: "turkishlira", code: 0xF195 },
            { tag: "arrowcircleodown", code: 0xF01A }, { tag: "thlarge", code: 0xF009 },
            { tag: "css3", code: 0xF13C }, { tag: "html5", code: 0xF13B },
            { tag: "navicon", code: 0xF0C9 }, { tag: "times", code: 0xF00D },
        ]
    }

    function test_tellingRows(data) {
        compare(IconType[data.tag], String.fromCharCode(data.code))
    }

    function test_aliases_data() {
        return [
            { tag: "times", names: ["close", "remove", "times"] },
            { tag: "bars", names: ["bars", "navicon", "reorder"] },
            { tag: "yen", names: ["cny", "jpy", "rmb", "yen"] },
            { tag: "lifering",
              names: ["lifebouy", "lifebuoy", "lifering", "lifesaver", "support"] },
        ]
    }

    function test_aliases(data) {
        for (var i = 1; i < data.names.length; ++i)
            compare(IconType[data.names[i]], IconType[data.names[0]], data.names[i])
    }

    function test_noReservedNames() {
        compare(IconType.print, undefined)
        compare(IconType["try"], undefined)
    }
}
