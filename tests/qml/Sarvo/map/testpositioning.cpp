/*
 * Replaces the positioning backend with one process-wide position that a test sets. Qt obtains
 * sources through the factory, and each source adds itself to the shared TestPositioning object
 * when constructed. Positions flow from there to the running sources, while starting, stopping and
 * destroying a source flow back and update the active state.
 */
#include "testpositioning.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQmlEngine>
#include <QtPlugin>

TestPositioning *TestPositioning::instance()
{
    static TestPositioning positioning;
    return &positioning;
}

bool TestPositioning::isActive() const
{
    return m_active;
}

int TestPositioning::updateInterval() const
{
    // Reports the first running source in order of creation, or 0 when none is running.
    for (const auto &source : m_sources) {
        if (source && source->isRunning())
            return source->updateInterval();
    }
    return 0;
}

void TestPositioning::setPosition(double latitude, double longitude, double horizontalAccuracy)
{
    // The time stamp is needed as well as the coordinate: without it the info would not be valid
    // and startUpdates() would not pass it on.
    QGeoPositionInfo info(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc());
    if (horizontalAccuracy >= 0)
        info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, horizontalAccuracy);
    m_position = info;
    for (const auto &source : m_sources) {
        if (source && source->isRunning())
            source->deliver(info);
    }
}

void TestPositioning::clear()
{
    // An invalid position means later starts and requests deliver nothing. Sources are not told
    // and keep the last position they received.
    m_position = QGeoPositionInfo();
}

void TestPositioning::addSource(TestPositionSource *source)
{
    // Entries are not removed; the pointer of a destroyed source turns null, hence the null checks
    // in the loops.
    m_sources.append(source);
}

void TestPositioning::sourceStateChanged()
{
    bool active = false;
    for (const auto &source : m_sources)
        active = active || (source && source->isRunning());
    // With two sources running, stopping one changes nothing and emits nothing.
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

TestPositionSource::TestPositionSource(QObject *parent) : QGeoPositionInfoSource(parent)
{
    TestPositioning::instance()->addSource(this);
}

TestPositionSource::~TestPositionSource()
{
    // The tracked pointer to this source is still set during this destructor, so the flag must be
    // cleared first or the source would be counted as running.
    m_running = false;
    TestPositioning::instance()->sourceStateChanged();
}

void TestPositionSource::deliver(const QGeoPositionInfo &info)
{
    m_last = info;
    emit positionUpdated(info);
}

QGeoPositionInfo TestPositionSource::lastKnownPosition(bool) const
{
    return m_last;
}

QGeoPositionInfoSource::PositioningMethods TestPositionSource::supportedPositioningMethods() const
{
    return AllPositioningMethods;
}

int TestPositionSource::minimumUpdateInterval() const
{
    return 0;
}

QGeoPositionInfoSource::Error TestPositionSource::error() const
{
    return NoError;
}

void TestPositionSource::startUpdates()
{
    // Set before reporting, because the report reads this flag.
    m_running = true;
    TestPositioning::instance()->sourceStateChanged();
    const QGeoPositionInfo current = TestPositioning::instance()->position();
    if (current.isValid())
        deliver(current);
}

void TestPositionSource::stopUpdates()
{
    m_running = false;
    TestPositioning::instance()->sourceStateChanged();
}

void TestPositionSource::requestUpdate(int)
{
    // Works for a source that is not running as well. The timeout is ignored, and without a valid
    // position no signal is emitted.
    const QGeoPositionInfo current = TestPositioning::instance()->position();
    if (current.isValid())
        deliver(current);
}

QGeoPositionInfoSource *TestPositioningFactory::positionInfoSource(QObject *parent,
                                                                   const QVariantMap &)
{
    return new TestPositionSource(parent);
}

QGeoSatelliteInfoSource *TestPositioningFactory::satelliteInfoSource(QObject *,
                                                                     const QVariantMap &)
{
    return nullptr;
}

QGeoAreaMonitorSource *TestPositioningFactory::areaMonitor(QObject *, const QVariantMap &)
{
    return nullptr;
}

// Links the factory in as a static plugin, so Qt finds it without a plugin file on disk.
Q_IMPORT_PLUGIN(TestPositioningFactory)

static void registerTestPositioning()
{
    qmlRegisterSingletonType<TestPositioning>(
            "SarvoTestPositioning", 1, 0, "TestPositioning",
            [](QQmlEngine *, QJSEngine *) -> QObject * {
                auto *positioning = TestPositioning::instance();
                // The instance is a function-local static, so the QML engine must not take
                // ownership and delete it.
                QQmlEngine::setObjectOwnership(positioning, QQmlEngine::CppOwnership);
                return positioning;
            });
}
Q_COREAPP_STARTUP_FUNCTION(registerTestPositioning)
