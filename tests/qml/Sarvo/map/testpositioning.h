#pragma once

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QGeoPositionInfoSourceFactory>
#include <QList>
#include <QObject>
#include <QPointer>

class TestPositionSource;

// Positions that a test hands to every position source of the process, in place of a
// positioning backend. The "sarvotest" plugin outranks the system's, so a `PositionSource`
// without a name gets one of these sources.
class TestPositioning : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(int updateInterval READ updateInterval NOTIFY activeChanged)

public:
    // Created on first use and shared by QML and the sources.
    static TestPositioning *instance();

    bool isActive() const;
    int updateInterval() const;

    // A horizontal accuracy below 0 is left unset.
    Q_INVOKABLE void setPosition(double latitude, double longitude, double horizontalAccuracy);
    // Forgets the stored position without notifying the sources.
    Q_INVOKABLE void clear();

    // Called from the source's constructor; the list does not take ownership.
    void addSource(TestPositionSource *source);
    // To be called after a source's running flag has changed, since it recomputes the active state
    // from those flags.
    void sourceStateChanged();
    QGeoPositionInfo position() const { return m_position; }

signals:
    void activeChanged();

private:
    // Guarded pointers, as the sources belong to whoever asked the factory for them.
    QList<QPointer<TestPositionSource>> m_sources;
    QGeoPositionInfo m_position;
    // Last announced state, kept so that activeChanged() is emitted on real changes only.
    bool m_active = false;
};

class TestPositionSource : public QGeoPositionInfoSource
{
    Q_OBJECT

public:
    explicit TestPositionSource(QObject *parent);
    ~TestPositionSource() override;

    bool isRunning() const { return m_running; }
    // Remembers the position and emits it, whether or not the source is running; callers decide
    // whom to serve.
    void deliver(const QGeoPositionInfo &info);

    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly) const override;
    PositioningMethods supportedPositioningMethods() const override;
    int minimumUpdateInterval() const override;
    Error error() const override;

public slots:
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int timeout) override;

private:
    // Stays invalid until the first delivery.
    QGeoPositionInfo m_last;
    bool m_running = false;
};

class TestPositioningFactory : public QObject, public QGeoPositionInfoSourceFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.position.sourcefactory/6.0" FILE
                      "testpositioning.json")
    Q_INTERFACES(QGeoPositionInfoSourceFactory)

public:
    QGeoPositionInfoSource *positionInfoSource(QObject *parent,
                                               const QVariantMap &parameters) override;
    // This and the area monitor return null, as only positions are provided.
    QGeoSatelliteInfoSource *satelliteInfoSource(QObject *parent,
                                                 const QVariantMap &parameters) override;
    QGeoAreaMonitorSource *areaMonitor(QObject *parent, const QVariantMap &parameters) override;
};
