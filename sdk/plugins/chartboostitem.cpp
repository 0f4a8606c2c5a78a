/*
 * Converts between location values and their names through one list indexed by the enum value.
 */
#include "chartboostitem.h"

#include <QStringList>

namespace {

const QStringList &locationNames()
{
    // Order must match the Location enum, as the position is the value: "Pause" is entry 7,
    // PauseLocation.
    static const QStringList names {
        QStringLiteral("Default"),      QStringLiteral("Startup"),
        QStringLiteral("Home Screen"),  QStringLiteral("Main Menu"),
        QStringLiteral("Game Screen"),  QStringLiteral("Achievements"),
        QStringLiteral("Quests"),       QStringLiteral("Pause"),
        QStringLiteral("Level Start"),  QStringLiteral("Level Complete"),
        QStringLiteral("Turn Complete"), QStringLiteral("IAP Store"),
        QStringLiteral("GItem Store"),  QStringLiteral("Game Over"),
        QStringLiteral("Leaderboard"),  QStringLiteral("Settings"),
        QStringLiteral("Quit")
    };
    return names;
}

} // namespace

QString ChartboostItem::getLocation(Location location)
{
    // A value outside the list, such as 17, gives "Default".
    return locationNames().value(int(location), locationNames().constFirst());
}

ChartboostItem::Location ChartboostItem::getLocationFromString(const QString &name)
{
    const int index = int(locationNames().indexOf(name));
    // Unknown names fall back to DefaultLocation.
    return index < 0 ? DefaultLocation : Location(index);
}
