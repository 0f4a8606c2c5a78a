import QtQuick
import Sarvo 4.0

// The Jira Cloud sites the account can reach; choosing one makes it the current site.
ListPage {
    id: switchSitePage

    title: qsTr("Choose a Site")

    model: JsonListModel {
        source: dataModel.jiraCloudSites || []
        keyField: "id"
        fields: ["id", "name", "url", "avatarUrl"]
    }

    function selectSite(siteId) {
        // Stopped worklogs not yet in Jira stay for this site; running timers are lost.
        const timers = dataModel.runningTimers || {}
        const hasRunningTimers = Object.keys(timers).some(function (id) {
            return !!timers[id] && !timers[id].outbox
        })
        logic.logEvent("Selected Site", { "page": "SwitchSitePage" })
        if (siteId !== dataModel.jiraCloudId && hasRunningTimers) {
            NativeDialog.confirm(qsTr("Switch Site?"),
                                 qsTr("Warning: You have running worklogs, which will be lost."),
                                 function (accepted) {
                                     if (accepted) {
                                         logic.logEvent("Confirmed Site Switch",
                                                        { "page": "SwitchSitePage" })
                                         switchSitePage._switchTo(siteId)
                                     } else {
                                         logic.logEvent("Canceled Site Switch",
                                                        { "page": "SwitchSitePage" })
                                     }
                                 }, true)
            return
        }
        _switchTo(siteId)
    }

    function _switchTo(siteId) {
        logic.logEvent("Switched Site", { "page": "SwitchSitePage" })
        logic.changeJiraSite(siteId)
        navigationStack.pop()
    }

    onIsCurrentStackPageChanged: {
        if (isCurrentStackPage)
            logic.logEvent("Opened SwitchSitePage")
    }

    delegate: SimpleRow {
        text: model.name
        textItem.textFormat: Text.PlainText
        iconSource: model.id === dataModel.jiraCloudId ? IconType.check : " "
        onSelected: switchSitePage.selectSite(model.id)
    }
}
