import QtQuick

// The application-wide settings: a Storage named "settings" that mirrors common user
// preferences as properties, loads them at completion and writes each change back at once.
Storage {
    id: settings

    databaseName: "settings"

    property bool soundEnabled: true
    property bool musicEnabled: true
    property bool particlesEnabled: true
    property int maximumHighscore: 0
    property string username: ""
    property var customData: ({})

    // The translation service keeps the choice across runs; this only forwards it.
    property string language: _activeLanguage()

    property var ignoredPropertiesForStoring
    property bool fullyCompleted: false

    property var style: tundoStyle
    property alias tundoStyle: styleItem

    function isIgnoredProperty(propertyName) {
        var ignored = ignoredPropertiesForStoring
        if (!Array.isArray(ignored) || ignored.indexOf(propertyName) < 0)
            return false
        console.debug("Settings: this property is ignored for storing: " + propertyName)
        return true
    }

    function loadUserSettingOrStoreIfNotExisting(propertyName) {
        if (isIgnoredProperty(propertyName))
            return
        var stored = getValue(propertyName)
        if (stored !== undefined)
            settings[propertyName] = stored
        else if (settings[propertyName] !== undefined)
            setValue(propertyName, settings[propertyName])
    }

    function storePropertyToDatabase(propertyName) {
        if (!isIgnoredProperty(propertyName))
            setValue(propertyName, settings[propertyName])
    }

    function _translationAvailable() {
        return typeof translation !== "undefined" && translation !== null
    }

    function _activeLanguage() {
        return _translationAvailable() && translation.activeLanguage
                ? translation.activeLanguage : ""
    }

    // The engine announces the initial value of `customData` while the object is still being
    // created; storing that would overwrite the stored value before it is loaded.
    property bool _storingChanges: false

    function _propertyChanged(propertyName) {
        if (_storingChanges)
            storePropertyToDatabase(propertyName)
    }

    onSoundEnabledChanged: _propertyChanged("soundEnabled")
    onMusicEnabledChanged: _propertyChanged("musicEnabled")
    onParticlesEnabledChanged: _propertyChanged("particlesEnabled")
    onMaximumHighscoreChanged: _propertyChanged("maximumHighscore")
    onUsernameChanged: _propertyChanged("username")
    onCustomDataChanged: _propertyChanged("customData")

    onLanguageChanged: {
        if (!_translationAvailable() || language === translation.activeLanguage)
            return
        translation.selectLanguage(language)
        // Show the language actually loaded, which may differ from the one asked for.
        language = Qt.binding(function () { return settings._activeLanguage() })
    }

    Component.onCompleted: {
        _completeStorage()
        _storingChanges = true
        var persisted = ["soundEnabled", "musicEnabled", "particlesEnabled", "customData",
                         "maximumHighscore", "username"]
        for (var i = 0; i < persisted.length; ++i)
            loadUserSettingOrStoreIfNotExisting(persisted[i])
        fullyCompleted = true
    }

    Item {
        id: styleItem
    }
}
