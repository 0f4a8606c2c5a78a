import QtQuick
import Sarvo 4.0

// The user's favourite issues, kept in the data model's store under "favorites", and the
// cached issue rows that are favourites.
QtObject {
    id: controller

    required property Storage appStorage
    // The issue rows of the cache (the data model's issuesModel).
    property var sourceModel: null

    property bool _updateNotifier: false

    readonly property SortFilterProxyModel favoritesModel: SortFilterProxyModel {
        sourceModel: controller.sourceModel
        filters: ExpressionFilter {
            expression: {
                controller._updateNotifier
                return controller.isFavorite(model.id)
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
        var favorites = appStorage.favoriteIssues
        return !!favorites && favorites.indexOf(String(issueId)) >= 0
    }

    function setFavorite(issueId, favorite) {
        var id = String(issueId)
        var favorites = appStorage.favoriteIssues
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
}
