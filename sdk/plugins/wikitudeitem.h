/*
 * Declares the settings of a camera view together with their defaults and the hooks a platform
 * would fill. Most settings go through setters that compare, store, call a hook and signal;
 * resolution and focus mode are bound straight to their members and take effect silently.
 * Visibility changes arrive through itemChange, and placement changes through the tracker. The
 * defaults are set in the members, so no hook and no signal reports them.
 */
#pragma once

#include "unsupportedpluginitem.h"

#include <QUrl>
#include <QVariant>

class ScreenPlacementTracker;

// A Wikitude augmented-reality world seen through the camera, laid over the item; inert on
// this desktop, where the settings are stored and signalled and the item's place on the
// screen is still followed.
class WikitudeItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl arWorldSource READ arWorldSource WRITE setArWorldSource NOTIFY
                       arWorldSourceChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(CameraResolution cameraResolution MEMBER m_cameraResolution)
    Q_PROPERTY(CameraFocusMode cameraFocusMode MEMBER m_cameraFocusMode)
    Q_PROPERTY(CameraPosition cameraPosition READ cameraPosition WRITE setCameraPosition NOTIFY
                       cameraPositionChanged)
    Q_PROPERTY(double cameraManualFocusDistance READ cameraManualFocusDistance WRITE
                       setCameraManualFocusDistance NOTIFY cameraManualFocusDistanceChanged)
    Q_PROPERTY(bool overrideLocation READ overrideLocation WRITE setOverrideLocation NOTIFY
                       overrideLocationChanged)
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY latitudeChanged)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY longitudeChanged)
    Q_PROPERTY(double altitude READ altitude WRITE setAltitude NOTIFY altitudeChanged)
    Q_PROPERTY(double locationAccuracy READ locationAccuracy WRITE setLocationAccuracy NOTIFY
                       locationAccuracyChanged)

public:
    // The numbers are written out because QML sees them as plain integers through the meta-object;
    // renumbering would change the meaning of values stored elsewhere.
    enum CameraPosition : int { UnspecifiedCamera = 0, FrontCamera = 1, BackCamera = 2 };
    Q_ENUM(CameraPosition)
    enum CameraResolution : int { SD = 0, HD = 1, FullHD = 2, AutoResolution = 3 };
    Q_ENUM(CameraResolution)
    enum CameraFocusMode : int { AutoFocus = 0, AutoFocusContinuous = 1, ManualFocus = 2 };
    Q_ENUM(CameraFocusMode)

    explicit WikitudeItem(QQuickItem *parent = nullptr);

    QUrl arWorldSource() const { return m_arWorldSource; }
    void setArWorldSource(const QUrl &source);
    bool running() const { return m_running; }
    void setRunning(bool running);
    CameraPosition cameraPosition() const { return m_cameraPosition; }
    void setCameraPosition(CameraPosition position);
    double cameraManualFocusDistance() const { return m_cameraManualFocusDistance; }
    void setCameraManualFocusDistance(double distance);
    bool overrideLocation() const { return m_overrideLocation; }
    void setOverrideLocation(bool overrideLocation);
    double latitude() const { return m_latitude; }
    void setLatitude(double latitude);
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude);
    double altitude() const { return m_altitude; }
    void setAltitude(double altitude);
    double locationAccuracy() const { return m_locationAccuracy; }
    void setLocationAccuracy(double accuracy);
    // The size in the item's own coordinates, without any scaling applied by its parents.
    QSizeF getSizeOfQuickItem() const { return size(); }

    // Accepts the script text and discards it; the call itself does not emit javascriptCallback.
    Q_INVOKABLE void callJavascript(const QString &) { }

signals:
    void arWorldSourceChanged(const QUrl &arWorldSource);
    void runningChanged(bool running);
    // The enum is written with its class because moc records parameter types as text, and the
    // qualified name lets the type be resolved outside the class.
    void cameraPositionChanged(WikitudeItem::CameraPosition cameraPosition);
    void cameraManualFocusDistanceChanged(double cameraManualFocusDistance);
    void overrideLocationChanged(bool overrideLocation);
    void latitudeChanged(double latitude);
    void longitudeChanged(double longitude);
    void altitudeChanged(double altitude);
    void locationAccuracyChanged(double locationAccuracy);
    void javascriptCallback(const QVariant &jsObject);

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    // field must be one of this object's location members and signal the one that belongs to it; a
    // mismatched pair would compile and report the wrong property.
    void setLocationValue(double &field, double value, void (WikitudeItem::*signal)(double));
    void platform_setRunning() { }
    void platform_setArWorldSource() { }
    void platform_setOverrideLocation() { }
    void platform_setLocation() { }
    void platform_setCameraSettings() { }
    void platform_visibleChanged() { }
    void platform_updateViewPosition() { }

    QUrl m_arWorldSource;
    // Starts as true, so setRunning(true) on a fresh item returns early and emits nothing.
    bool m_running = true;
    // This and the focus mode have neither setter nor change signal, so a binding that reads them
    // does not follow later writes.
    CameraResolution m_cameraResolution = AutoResolution;
    CameraFocusMode m_cameraFocusMode = AutoFocusContinuous;
    CameraPosition m_cameraPosition = BackCamera;
    double m_cameraManualFocusDistance = 0.0;
    // On from the start, so the coordinates below apply unless the override is switched off.
    bool m_overrideLocation = true;
    // From this default any other number counts as a change, however small, because the comparison
    // tolerance shrinks to nothing at zero.
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_altitude = -32768.0;
    double m_locationAccuracy = 1.0;
    // Created in the constructor, so it is set for the whole life of a constructed item.
    ScreenPlacementTracker *m_tracker = nullptr;
};
