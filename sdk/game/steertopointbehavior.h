/*
 * Holds what steering needs between two steps: the target, the limits that shape the answer and
 * the last outputs. A target comes in as targetObject or targetPoint, and the item wins while both
 * are there. A timer calls update(), which measures owner against target and stores what the
 * read-only properties return. Changes to the owner, the flags or the distance threshold are just
 * stored and take effect at the next step.
 */
#pragma once

#include "aioperations.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>

class QTimer;

// Steers its owner towards a target item or point in the manner of a two-axis controller:
// a turn output and a drive output that QML feeds into a movement of its own.
class SteerToPointBehavior : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(
        QObject *targetObject READ targetObject WRITE setTargetObject NOTIFY targetObjectChanged)
    Q_PROPERTY(QPointF targetPoint READ targetPoint WRITE setTargetPoint NOTIFY targetPointChanged)
    Q_PROPERTY(QQuickItem *owningEntity READ owningEntity WRITE setOwningEntity)
    Q_PROPERTY(bool allowSteerForward READ allowSteerForward WRITE setAllowSteerForward)
    Q_PROPERTY(bool allowSteerBackward READ allowSteerBackward WRITE setAllowSteerBackward)
    Q_PROPERTY(
        bool stopForwardMovementAtDifferentDirections READ stopForwardMovementAtDifferentDirections
            WRITE setStopForwardMovementAtDifferentDirections)
    Q_PROPERTY(double rotationThreshold READ rotationThreshold WRITE setRotationThreshold NOTIFY
                   rotationThresholdChanged)
    Q_PROPERTY(double distanceToTargetThreshold READ distanceToTargetThreshold WRITE
                   setDistanceToTargetThreshold)
    Q_PROPERTY(double distanceToTarget READ distanceToTarget NOTIFY distanceToTargetChanged)
    Q_PROPERTY(float absoluteRotationDifference READ absoluteRotationDifference NOTIFY
                   absoluteRotationDifferenceChanged)
    Q_PROPERTY(double outputXAxis READ outputXAxis NOTIFY outputXAxisChanged)
    Q_PROPERTY(double outputYAxis READ outputYAxis NOTIFY outputYAxisChanged)
    Q_PROPERTY(int updateInterval READ updateInterval WRITE setUpdateInterval)

public:
    explicit SteerToPointBehavior(QQuickItem *parent = nullptr);

    QObject *targetObject() const { return m_targetObject; }
    void setTargetObject(QObject *targetObject);
    QPointF targetPoint() const { return m_targetPoint; }
    void setTargetPoint(const QPointF &targetPoint);
    QQuickItem *owningEntity() const { return m_owningEntity; }
    void setOwningEntity(QQuickItem *owningEntity) { m_owningEntity = owningEntity; }
    bool allowSteerForward() const { return m_allowSteerForward; }
    void setAllowSteerForward(bool allow) { m_allowSteerForward = allow; }
    bool allowSteerBackward() const { return m_allowSteerBackward; }
    void setAllowSteerBackward(bool allow) { m_allowSteerBackward = allow; }
    bool stopForwardMovementAtDifferentDirections() const { return m_stopAtDifferentDirections; }
    void setStopForwardMovementAtDifferentDirections(bool stop)
    {
        m_stopAtDifferentDirections = stop;
    }
    double rotationThreshold() const { return m_rotationThreshold; }
    void setRotationThreshold(double rotationThreshold);
    double distanceToTargetThreshold() const { return m_distanceThreshold; }
    void setDistanceToTargetThreshold(double threshold) { m_distanceThreshold = threshold; }
    double distanceToTarget() const { return m_distanceToTarget; }
    // Dates from the last update(); a newly set target shows here only after the next step.
    float absoluteRotationDifference() const
    {
        return m_geometry.getRotationDifferenceBetween2Points();
    }
    double outputXAxis() const { return m_outputXAxis; }
    double outputYAxis() const { return m_outputYAxis; }
    int updateInterval() const;
    void setUpdateInterval(int interval);

    QQuickItem *targetItem() const { return m_targetItem; }

public slots:
    // Runs one steering step. It hides QQuickItem::update(), which schedules a repaint, so that
    // one has to be called with its class name.
    void update();
    // Zeroes both outputs and forgets the target point but leaves a target item in place, so with
    // an item set the next update() steers again.
    void reset();
    void enabledHasChanged();
    void targetItemDestroyed();

signals:
    void targetItemChanged();
    void targetObjectChanged();
    void targetPointChanged();
    void outputXAxisChanged();
    void outputYAxisChanged();
    void targetReached();
    void absoluteRotationDifferenceChanged();
    void distanceToTargetChanged();
    void rotationThresholdChanged();

protected:
    void componentComplete() override;

private:
    void setTargetItem(QQuickItem *item);
    void setOutputXAxis(double value);
    void setOutputYAxis(double value);

    // Cleared by the item's destroyed() notification, which arrives after a guarded
    // pointer would already read null.
    QQuickItem *m_targetItem = nullptr;
    // Kept so that just the destroyed() link of the current item is cut when the target changes.
    QMetaObject::Connection m_targetItemConnection;
    QPointer<QObject> m_targetObject;
    QPointF m_targetPoint;
    // Not owned. The guarded pointer makes update() do nothing once the owner is destroyed.
    QPointer<QQuickItem> m_owningEntity;
    // update() looks at m_targetPoint only while this is true, so the default point (0, 0) is not
    // taken for a target.
    bool m_hasTargetPoint = false;
    AIOperations m_geometry;
    // The turn output is nonzero only above this difference: with 5, a difference of 4 gives 0 and
    // one of 6 gives 1 or -1.
    double m_rotationThreshold = 5.0;
    double m_distanceThreshold = 20.0;
    bool m_allowSteerBackward = true;
    bool m_allowSteerForward = true;
    // Matters only when backward steering is not allowed: while the directions differ, true sets
    // the drive output to 0 and false keeps its last value.
    bool m_stopAtDifferentDirections = false;
    double m_distanceToTarget = 0;
    bool m_reached = false;
    // Both outputs take only the values -1, 0 and 1. Here -1 means that the geometry asks for a
    // right turn.
    double m_outputXAxis = 0;
    double m_outputYAxis = 0;
    // Created in the constructor as a child of this item, so it is never null and needs no delete.
    QTimer *m_timer;
};
