import QtQuick
import Sarvo 4.0

// A star that shows and toggles whether an issue is a favourite. The state changes only
// through the favourites controller's signal, so every star of the issue follows together.
AppIcon {
    id: favoritesIcon

    required property string issueId
    property bool isFavorite: dataModel.favorites.isFavorite(issueId)

    iconType: isFavorite ? IconType.star : IconType.staro
    color: isFavorite ? Theme.tintColor : Theme.textColor
    size: dp(20)

    Connections {
        target: dataModel.favorites

        function onFavoriteUpdated(issueId, favorite) {
            if (issueId === favoritesIcon.issueId)
                favoritesIcon.isFavorite = favorite
        }
    }

    RippleMouseArea {
        anchors.fill: parent
        hoverEnabled: false
        centerAnimation: true
        onClicked: dataModel.favorites.setFavorite(favoritesIcon.issueId,
                                                   !favoritesIcon.isFavorite)
    }
}
