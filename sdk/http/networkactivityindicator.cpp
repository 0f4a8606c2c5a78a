/*
 * Turns a count of running requests into an on/off flag with a delay at each end. The first
 * request starts the activation timer and the end of the last one starts the completion timer;
 * each cancels the other, and timerEvent changes the flag when one runs out. A timer id of -1
 * means that the timer is not running.
 */
#include "networkactivityindicator.h"

#include <QMutexLocker>
#include <QTimerEvent>

namespace com::mossgrove::plumeagent {

NetworkActivityIndicator *NetworkActivityIndicator::instance()
{
    // Made on the first call. The static holds only a pointer, so no destructor runs for it at
    // program exit.
    static NetworkActivityIndicator *indicator = new NetworkActivityIndicator;
    return indicator;
}

NetworkActivityIndicator::NetworkActivityIndicator() = default;

NetworkActivityIndicator::~NetworkActivityIndicator()
{
    if (m_activationTimer > 0)
        killTimer(m_activationTimer);
    if (m_completionTimer > 0)
        killTimer(m_completionTimer);
}

void NetworkActivityIndicator::incrementActivityCount()
{
    QMutexLocker locker(&m_mutex);
    ++m_activityCount;
    if (m_activityCount == 0)
        return;
    // A request that starts during the completion delay keeps the indicator on, so it does not
    // flicker between requests in a row.
    if (m_completionTimer > 0) {
        killTimer(m_completionTimer);
        m_completionTimer = -1;
    }
    // A negative delay means that the timer is not started. One already running is left alone, so
    // further requests do not postpone activation.
    if (m_activationTimer < 0 && m_activationDelay >= 0)
        m_activationTimer = startTimer(m_activationDelay, Qt::PreciseTimer);
}

void NetworkActivityIndicator::decrementActivityCount()
{
    QMutexLocker locker(&m_mutex);
    const int previous = m_activityCount--;
    // Only the step from 1 to 0 ends the activity.
    if (previous != 1)
        return;
    // With a delay of 1000 ms, a request that ends after 300 ms stops the timer here and the
    // indicator never goes on.
    if (m_activationTimer > 0) {
        killTimer(m_activationTimer);
        m_activationTimer = -1;
    }
    if (m_completionTimer < 0 && m_completionDelay >= 0)
        m_completionTimer = startTimer(m_completionDelay, Qt::PreciseTimer);
}

void NetworkActivityIndicator::setEnabled(bool enabled)
{
    // No signal without a change: the completion timer may run out with the flag already off.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(m_enabled);
}

void NetworkActivityIndicator::setEnabledNative(bool enabled)
{
    Q_UNUSED(enabled);
}

void NetworkActivityIndicator::setActivationDelay(int activationDelay)
{
    if (m_activationDelay == activationDelay)
        return;
    // A timer already running keeps its old delay; the new one counts from the next start.
    m_activationDelay = activationDelay;
    emit activationDelayChanged(m_activationDelay);
}

void NetworkActivityIndicator::setCompletionDelay(int completionDelay)
{
    if (m_completionDelay == completionDelay)
        return;
    m_completionDelay = completionDelay;
    emit completionDelayChanged(m_completionDelay);
}

void NetworkActivityIndicator::setEnableNativeIndicator(bool enableNativeIndicator)
{
    if (m_enableNativeIndicator == enableNativeIndicator)
        return;
    m_enableNativeIndicator = enableNativeIndicator;
    emit enableNativeIndicatorChanged(m_enableNativeIndicator);
}

void NetworkActivityIndicator::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    // QObject timers repeat until killed, and each of these must fire once.
    killTimer(id);
    if (id == m_activationTimer) {
        m_activationTimer = -1;
        setEnabled(true);
    } else if (id == m_completionTimer) {
        m_completionTimer = -1;
        setEnabled(false);
    }
}

} // namespace com::mossgrove::plumeagent
