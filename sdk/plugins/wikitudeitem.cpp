/*
 * Stores the settings of the view and passes changes on to the platform hooks. The hooks take no
 * arguments, so a setter stores the value first, then calls the hook, and signals last. The four
 * location setters share one helper, which reaches its hook only while the location is overridden
 * and the item is initialized.
 */
#include "wikitudeitem.h"

#include "screenplacementtracker.h"

#include <QtMath>

namespace {

// Against zero qFuzzyCompare never answers equal, so every other value counts as a change.
bool sameValue(double a, double b)
{
    // The tolerance is relative, about one part in 10^12: 48 and 48.00000000001 count as equal, so
    // such a step is neither stored nor signalled.
    return qFuzzyCompare(a, b);
}

} // namespace

WikitudeItem::WikitudeItem(QQuickItem *parent)
    : UnsupportedPluginItem("Tundo.plugins.wikitude", "1.0", parent)
{
    // The callback uses this item and asks for readiness on each call, so a placement change
    // before that point does not reach the platform.
    m_tracker = new ScreenPlacementTracker(this, [this] {
        if (isReadyInternal(QStringLiteral("void WikitudeItem::checkViewPosition()")))
            platform_updateViewPosition();
    });
}

void WikitudeItem::setArWorldSource(const QUrl &source)
{
    if (m_arWorldSource == source)
        return;
    m_arWorldSource = source;
    platform_setArWorldSource();
    emit arWorldSourceChanged(m_arWorldSource);
}

void WikitudeItem::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    platform_setRunning();
    emit runningChanged(m_running);
}

void WikitudeItem::setCameraPosition(CameraPosition position)
{
    if (m_cameraPosition == position)
        return;
    m_cameraPosition = position;
    // Shared with the focus distance: one hook covers both camera settings.
    platform_setCameraSettings();
    emit cameraPositionChanged(m_cameraPosition);
}

void WikitudeItem::setCameraManualFocusDistance(double distance)
{
    if (sameValue(m_cameraManualFocusDistance, distance))
        return;
    m_cameraManualFocusDistance = distance;
    platform_setCameraSettings();
    emit cameraManualFocusDistanceChanged(m_cameraManualFocusDistance);
}

void WikitudeItem::setOverrideLocation(bool overrideLocation)
{
    if (m_overrideLocation == overrideLocation)
        return;
    m_overrideLocation = overrideLocation;
    platform_setOverrideLocation();
    // Switching the override on hands over coordinates that were stored while it was off.
    // Switching it off changes the flag alone.
    if (m_overrideLocation && isInitialized())
        platform_setLocation();
    emit overrideLocationChanged(m_overrideLocation);
}

void WikitudeItem::setLocationValue(double &field, double value,
                                    void (WikitudeItem::*signal)(double))
{
    if (sameValue(field, value))
        return;
    field = value;
    // Without the override the value is still kept and signalled; it just isn't passed on.
    if (m_overrideLocation && isInitialized())
        platform_setLocation();
    (this->*signal)(field);
}

void WikitudeItem::setLatitude(double latitude)
{
    setLocationValue(m_latitude, latitude, &WikitudeItem::latitudeChanged);
}

void WikitudeItem::setLongitude(double longitude)
{
    setLocationValue(m_longitude, longitude, &WikitudeItem::longitudeChanged);
}

void WikitudeItem::setAltitude(double altitude)
{
    setLocationValue(m_altitude, altitude, &WikitudeItem::altitudeChanged);
}

void WikitudeItem::setLocationAccuracy(double accuracy)
{
    setLocationValue(m_locationAccuracy, accuracy, &WikitudeItem::locationAccuracyChanged);
}

void WikitudeItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemVisibleHasChanged)
        platform_visibleChanged();
    UnsupportedPluginItem::itemChange(change, data);
}
