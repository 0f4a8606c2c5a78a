import QtQuick
import QtQuick.LocalStorage
import QtTest
import Sarvo 4.0

// Settings: a Storage named "settings" that loads six preferences at completion and writes
// each change back at once.
TestCase {
    id: testCase
    name: "Settings"

    Component {
        id: settingsComponent
        Settings {}
    }

    Component {
        id: storageComponent
        Storage { databaseName: "settings" }
    }

    // A first run: the database is emptied before the object loads.
    function firstRun(properties) {
        var props = properties || {}
        props.clearAllAtStartup = true
        return createTemporaryObject(settingsComponent, testCase, props)
    }

    function restart(properties) {
        return createTemporaryObject(settingsComponent, testCase, properties || {})
    }

    function stored(key) {
        return createTemporaryObject(storageComponent, testCase).getValue(key)
    }

    function test_firstRunWritesDefaults() {
        var settings = firstRun()
        verify(settings.fullyCompleted)
        compare(stored("soundEnabled"), true)
        compare(stored("musicEnabled"), true)
        compare(stored("particlesEnabled"), true)
        compare(stored("customData"), {})
        compare(stored("maximumHighscore"), 0)
        compare(stored("username"), "")
    }

    function test_valuesSurviveRestart() {
        var settings = firstRun()
        settings.maximumHighscore = 42
        settings.soundEnabled = false
        settings.username = "ada"
        settings.customData = { level: 3 }
        var again = restart()
        compare(again.maximumHighscore, 42)
        compare(again.soundEnabled, false)
        compare(again.username, "ada")
        compare(again.customData, { level: 3 })
    }

    function test_inPlaceChangeOfCustomDataIsNotStored() {
        var settings = firstRun()
        settings.customData = { a: 1 }
        compare(stored("customData"), { a: 1 })
        settings.customData.a = 2
        compare(stored("customData"), { a: 1 })
    }

    function test_ignoredProperty() {
        var settings = firstRun()
        settings.soundEnabled = false
        compare(stored("soundEnabled"), false)
        var ignoring = restart({ ignoredPropertiesForStoring: ["soundEnabled"] })
        // Not loaded: keeps the value the application gives it.
        compare(ignoring.soundEnabled, true)
        verify(ignoring.isIgnoredProperty("soundEnabled"))
        verify(!ignoring.isIgnoredProperty("musicEnabled"))
        ignoring.soundEnabled = false
        ignoring.soundEnabled = true
        compare(stored("soundEnabled"), false)
        ignoring.musicEnabled = false
        compare(stored("musicEnabled"), false)
    }

    function test_ignoredListOfAnotherKindIgnoresNothing_data() {
        return [ { tag: "unset", value: undefined }, { tag: "text", value: "soundEnabled" },
                 { tag: "object", value: { soundEnabled: true } } ]
    }

    function test_ignoredListOfAnotherKindIgnoresNothing(data) {
        var settings = firstRun({ ignoredPropertiesForStoring: data.value })
        verify(!settings.isIgnoredProperty("soundEnabled"))
        settings.soundEnabled = false
        compare(stored("soundEnabled"), false)
    }

    // A damaged row does not keep the settings object from being created: the property keeps
    // its default, which replaces the damaged row.
    function test_damagedPropertyIsReplacedByItsDefault() {
        var settings = firstRun()
        settings.soundEnabled = false
        settings.username = "ada"
        var db = LocalStorage.openDatabaseSync("net.sarvo.qmltests-settings", "1.0",
                                               "StorageDatabase", 100000)
        db.transaction(function (tx) {
            tx.executeSql("INSERT OR REPLACE INTO settings VALUES (?,?);", ["soundEnabled", "fal"])
        })
        ignoreWarning("Storage: ignoring the stored value of key 'soundEnabled', it is not valid "
                      + "JSON")
        var again = restart()
        verify(again)
        verify(again.fullyCompleted)
        compare(again.soundEnabled, true)
        compare(again.username, "ada")
        compare(stored("soundEnabled"), true)
    }

    function test_ownKeys() {
        var settings = firstRun()
        compare(settings.setValue("myKey", { x: 1 }), 1)
        compare(restart().getValue("myKey"), { x: 1 })
    }

    function test_language() {
        var settings = firstRun()
        compare(settings.language, translation.activeLanguage)
        settings.language = "xx_XX"
        // Whatever the translation service reports as loaded afterwards.
        compare(settings.language, translation.activeLanguage)
        translation.selectLanguage("")
        compare(settings.language, translation.activeLanguage)
    }

    function test_style() {
        var settings = firstRun()
        verify(settings.style === settings.tundoStyle)
        settings.style = testCase
        settings.style = settings.tundoStyle
        verify(settings.style === settings.tundoStyle)
    }
}
