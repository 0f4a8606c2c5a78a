import QtQuick
import Sarvo 4.0

// The user's favourite issues, kept in the data model's store under "favorites", and the
// cached issue rows that are favourites.
//
// Favourites belong to the account and site they were made in. "favorites" holds those of the
// account signed in now (the account it belongs to is kept under "favoritesAccount"); the lists
// of every other account wait under "accountFavorites" until that account signs in again on the
// same site.
QtObject {
    id: controller

    required property Storage appStorage
    // The issue rows of the cache (the data model's issuesModel).
    property var sourceModel: null

    // The sign-in the favourites belong to: the data model's site, signed-in user and state.
    property string site: ""
    property var profile: undefined
    property bool signedIn: false

    property bool _updateNotifier: false

    // The filter runs on a model of its own: on the model with the added roles, each row's
    // filter would compute every added role first, several times over, for every row of the
    // issue cache (the cache is read at start, before the first frame).
    readonly property SortFilterProxyModel favoritesModel: SortFilterProxyModel {
        sourceModel: SortFilterProxyModel {
            sourceModel: controller.sourceModel
            filters: ExpressionFilter {
                expression: {
                    controller._updateNotifier
                    return controller.isFavorite(model.id)
                }
            }
        }
        proxyRoles: [
            ExpressionRole {
                name: "summaryText"
                expression: model.fields ? model.fields.summary : ""
            },
            ExpressionRole {
                name: "statusName"
                expression: model.fields && model.fields.status ? model.fields.status.name : ""
            },
            ExpressionRole {
                name: "statusColorName"
                expression: {
                    var status = model.fields ? model.fields.status : undefined
                    var name = status && status.statusCategory
                            ? status.statusCategory.colorName : ""
                    return name ? name : "gray"
                }
            },
            ExpressionRole {
                name: "img"
                expression: model.fields && model.fields.issuetype
                            ? model.fields.issuetype.iconUrl : ""
            }
        ]
    }

    signal favoriteUpdated(string issueId, bool favorite)

    function isFavorite(issueId) {
        var favorites = appStorage.favoriteIssues // qmllint disable type
        return !!favorites && favorites.indexOf(String(issueId)) >= 0
    }

    function setFavorite(issueId, favorite) {
        var id = String(issueId)
        var favorites = appStorage.favoriteIssues // qmllint disable type
        var index = favorites.indexOf(id)
        if (favorite && index < 0)
            favorites.push(id)
        else if (!favorite && index >= 0)
            favorites.splice(index, 1)
        else
            return
        _updateNotifier = !_updateNotifier
        appStorage.setValue("favorites", favorites)
        favoriteUpdated(id, favorite)
    }

    // The account of `profile` on `site`, or "" as long as the user is not known (before the
    // profile has been loaded, and after signing out).
    readonly property string _account: {
        var user = profile ? (profile.accountId || profile.key || profile.name) : ""
        return site !== "" && user ? JSON.stringify([site, String(user)]) : ""
    }

    on_AccountChanged: {
        if (signedIn && _account !== "")
            _takeOver(_account)
    }

    onSignedInChanged: {
        if (signedIn) {
            if (_account !== "")
                _takeOver(_account)
        } else {
            _takeOver("")
        }
    }

    function _storedList(value) {
        return Array.isArray(value) ? value : []
    }

    function _storedMap(value) {
        return value !== null && typeof value === "object" && !Array.isArray(value) ? value : {}
    }

    // Puts the favourites of the account now in charge aside and brings out those of
    // `account` ("" for nobody). A list made before favourites had owners stays with the
    // first account that takes over.
    function _takeOver(account) {
        var owner = appStorage.getValue("favoritesAccount")
        owner = owner ? String(owner) : ""
        if (owner === account)
            return
        var current = _storedList(appStorage.getValue("favorites"))
        var parked = _storedMap(appStorage.getValue("accountFavorites"))
        var next = current
        if (owner !== "" || account === "") {
            if (owner !== "" && current.length > 0)
                parked[owner] = current
            else
                delete parked[owner]
            next = []
        }
        if (account !== "" && parked.hasOwnProperty(account)) {
            var own = _storedList(parked[account]).slice()
            for (var i = 0; i < next.length; ++i) {
                if (own.indexOf(next[i]) < 0)
                    own.push(next[i])
            }
            next = own
            delete parked[account]
        }

        if (Object.keys(parked).length > 0)
            appStorage.setValue("accountFavorites", parked)
        else
            appStorage.clearValue("accountFavorites")
        if (account !== "")
            appStorage.setValue("favoritesAccount", account)
        else
            appStorage.clearValue("favoritesAccount")
        appStorage.setValue("favorites", next)
        var shown = appStorage.favoriteIssues ? appStorage.favoriteIssues : []
        appStorage.favoriteIssues = next
        _updateNotifier = !_updateNotifier
        _announceChanges(shown, next)
    }

    // Stars already on screen follow the change of owner as they follow any other change.
    function _announceChanges(before, after) {
        var i
        for (i = 0; i < before.length; ++i) {
            if (after.indexOf(before[i]) < 0)
                favoriteUpdated(before[i], false)
        }
        for (i = 0; i < after.length; ++i) {
            if (before.indexOf(after[i]) < 0)
                favoriteUpdated(after[i], true)
        }
    }
}
