import QtQuick
import Sarvo 4.0

// The language the application's texts are shown in. probe.args: [] to report, or
// ["choose", language] to pick a language through the settings first.
Item {
    Settings {
        id: settings
    }

    Component.onCompleted: {
        if (probe.args[0] === "choose")
            settings.language = probe.args[1]
        probe.finish({
            active: translation.activeLanguage,
            texts: [qsTranslate("Main", "Search"), qsTranslate("SettingsPage", "Clear Cache"),
                    qsTranslate("IssueDetailPage", "Issue"),
                    qsTranslate("WorklogDetailPage", "Time Spent:")]
        })
    }
}
