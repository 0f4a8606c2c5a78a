/*
 * Computes steering outputs from the positions of an owner and a target on each timer tick. The
 * target is either an item, followed live, or a fixed point; the geometry object measures both
 * ends, and update() turns the result into the turn output X and the drive output Y.
 * componentComplete() settles the owner and starts the timer, and the enabled state stops and
 * restarts it. The output setters signal only changes, so a step that repeats a value wakes no
 * binding.
 */
#include "steertopointbehavior.h"

#include <QTimer>

#include <cmath>

SteerToPointBehavior::SteerToPointBehavior(QQuickItem *parent)
    : QQuickItem(parent)
    , m_timer(new QTimer(this))
{
    // 16 ms gives about 60 steps a second. The timer exists from construction, so an interval or
    // enabled change that comes before completion finds it.
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, &SteerToPointBehavior::update);
    connect(this, &QQuickItem::enabledChanged, this, &SteerToPointBehavior::enabledHasChanged);
}

void SteerToPointBehavior::componentComplete()
{
    QQuickItem::componentComplete();
    // An explicitly set owner wins over the parent item. Setting one later does not start the
    // timer; that then takes an enabled change.
    if (!m_owningEntity)
        m_owningEntity = parentItem();
    if (!m_owningEntity) {
        qWarning("WARNING: SteerToPointBehavior: no owningEntity was set, but an owner is "
                 "required for retrieving the position! Thus it will not be activated!");
        return;
    }
    if (isEnabled())
        m_timer->start();
}

void SteerToPointBehavior::enabledHasChanged()
{
    if (isEnabled())
        m_timer->start();
    else
        m_timer->stop();
}

int SteerToPointBehavior::updateInterval() const { return m_timer->interval(); }

void SteerToPointBehavior::setUpdateInterval(int interval) { m_timer->setInterval(interval); }

void SteerToPointBehavior::setTargetObject(QObject *targetObject)
{
    if (targetObject == m_targetObject)
        return;
    m_targetObject = targetObject;
    // An object that is no item casts to null, which clears the item target.
    setTargetItem(qobject_cast<QQuickItem *>(targetObject));
    emit targetObjectChanged();
}

void SteerToPointBehavior::setTargetItem(QQuickItem *item)
{
    if (item == m_targetItem)
        return;
    // Without this, the destruction of the former target would clear the new one.
    if (m_targetItem)
        disconnect(m_targetItemConnection);
    m_targetItem = item;
    if (item)
        m_targetItemConnection
            = connect(item, &QObject::destroyed, this, &SteerToPointBehavior::targetItemDestroyed);
    else
        reset();
    emit targetItemChanged();
}

void SteerToPointBehavior::setTargetPoint(const QPointF &targetPoint)
{
    if (targetPoint.x() == m_targetPoint.x() && targetPoint.y() == m_targetPoint.y())
        return;
    m_targetPoint = targetPoint;
    m_distanceToTarget = 0;
    m_reached = false;
    m_hasTargetPoint = true;
    emit targetPointChanged();
}

void SteerToPointBehavior::setRotationThreshold(double rotationThreshold)
{
    if (rotationThreshold == m_rotationThreshold)
        return;
    m_rotationThreshold = rotationThreshold;
    emit rotationThresholdChanged();
}

void SteerToPointBehavior::setOutputXAxis(double value)
{
    if (value == m_outputXAxis)
        return;
    m_outputXAxis = value;
    emit outputXAxisChanged();
}

void SteerToPointBehavior::setOutputYAxis(double value)
{
    if (value == m_outputYAxis)
        return;
    m_outputYAxis = value;
    emit outputYAxisChanged();
}

void SteerToPointBehavior::update()
{
    if (!isEnabled() || !m_owningEntity)
        return;

    QPointF target;
    // Positions are read unmapped, each in its parent's coordinates, so owner and target have to
    // share a coordinate system.
    if (m_targetItem) {
        target = QPointF(m_targetItem->x(), m_targetItem->y());
    } else if (m_hasTargetPoint) {
        target = m_targetPoint;
    } else {
        m_distanceToTarget = 0;
        m_reached = false;
        return;
    }

    // Both old values must be read before the measurement below overwrites them, or the change
    // checks at the end would compare new with new.
    const float previousRotation = m_geometry.getRotationDifferenceBetween2Points();
    const float previousDistance = float(m_distanceToTarget);

    // Item y grows downwards, so both y values are negated to give the geometry an upward axis: an
    // owner at (10, 20) goes in as (10, -20).
    m_geometry.setStartPosition(float(m_owningEntity->x()), -float(m_owningEntity->y()),
                                float(m_owningEntity->rotation()));
    m_geometry.setEndPosition(float(target.x()), -float(target.y()), 0.0f);
    m_geometry.updateInformations();

    const float distance = m_geometry.getDistanceBetween2Points();
    m_distanceToTarget = double(distance);

    // The comparison is strict: with a threshold of 20, a distance of 19.9 is within it and 20 is
    // not.
    if (m_distanceThreshold > m_distanceToTarget) {
        if (!m_reached) {
            m_reached = true;
            setOutputYAxis(0);
            emit targetReached();
        }
    } else if (m_geometry.hasDifferentDirections()) {
        // When neither flag is set, the Y output keeps its value from the previous step.
        if (m_allowSteerBackward)
            setOutputYAxis(-1);
        else if (m_stopAtDifferentDirections)
            setOutputYAxis(0);
    } else {
        setOutputYAxis(m_allowSteerForward ? 1 : 0);
    }

    if (distance != previousDistance)
        emit distanceToTargetChanged();

    const float rotation = m_geometry.getRotationDifferenceBetween2Points();
    // Turning is decided apart from the distance, so the owner may still turn within the distance
    // threshold. A difference of exactly the rotation threshold gives 0.
    if (rotation > m_rotationThreshold)
        setOutputXAxis(m_geometry.shouldAttackerRotateRight() ? -1 : 1);
    else
        setOutputXAxis(0);

    if (rotation != previousRotation)
        emit absoluteRotationDifferenceChanged();
}

void SteerToPointBehavior::reset()
{
    m_distanceToTarget = 0;
    m_reached = false;
    setOutputYAxis(0);
    setOutputXAxis(0);
    m_hasTargetPoint = false;
}

void SteerToPointBehavior::targetItemDestroyed()
{
    if (!m_targetItem)
        return;
    disconnect(m_targetItemConnection);
    m_targetItem = nullptr;
    reset();
    emit targetItemChanged();
}
