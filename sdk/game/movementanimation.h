/*
 * Declares a QML item that is ticked through ISchedulable. The properties keep QML's variants
 * beside their converted forms in Value, so an update need not convert them again. start and stop
 * only set running, which schedules or unschedules the item once it is complete; completion fixes
 * the mode and the fast path. Target, target item and scheduler are held by QPointer, because each
 * may be destroyed while this item lives.
 */
#pragma once

#include "ischedulable.h"
#include "tundoscheduler.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>

// Moves one property of a target per frame: a velocity, changed by an acceleration, is
// integrated into the value within optional bounds. Numeric properties move as numbers,
// anything else (a position, for instance) as a point, component by component.
class MovementAnimation : public QQuickItem, public ISchedulable
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString property READ property WRITE setProperty NOTIFY propertyChanged)
    Q_PROPERTY(QVariant velocity READ velocity WRITE setVelocity NOTIFY velocityChanged)
    Q_PROPERTY(
        QVariant acceleration READ acceleration WRITE setAcceleration NOTIFY accelerationChanged)
    Q_PROPERTY(QVariant maxVelocity READ maxVelocity WRITE setMaxVelocity NOTIFY maxVelocityChanged)
    Q_PROPERTY(QVariant minVelocity READ minVelocity WRITE setMinVelocity NOTIFY minVelocityChanged)
    Q_PROPERTY(QVariant maxPropertyValue READ maxPropertyValue WRITE setMaxPropertyValue NOTIFY
                   maxPropertyValueChanged)
    Q_PROPERTY(QVariant minPropertyValue READ minPropertyValue WRITE setMinPropertyValue NOTIFY
                   minPropertyValueChanged)
    Q_PROPERTY(QVariant maxPropertyValueDifference READ maxPropertyValueDifference WRITE
                   setMaxPropertyValueDifference NOTIFY maxPropertyValueDifferenceChanged)
    Q_PROPERTY(bool wrapping READ wrapping WRITE setWrapping NOTIFY wrappingChanged)
    Q_PROPERTY(
        int updateInterval READ updateInterval WRITE setUpdateInterval NOTIFY updateIntervalChanged)

public:
    explicit MovementAnimation(QQuickItem *parent = nullptr);
    ~MovementAnimation() override;

    bool running() const { return m_running; }
    void setRunning(bool running);
    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    QString property() const { return m_property; }
    void setProperty(const QString &property);
    // Reads back the current velocity and not the one assigned last, since updates publish the
    // accelerated and clamped value here.
    QVariant velocity() const { return m_velocity.assigned; }
    void setVelocity(const QVariant &velocity);
    QVariant acceleration() const { return m_acceleration.assigned; }
    void setAcceleration(const QVariant &acceleration);
    QVariant maxVelocity() const { return m_maxVelocity.assigned; }
    void setMaxVelocity(const QVariant &maxVelocity);
    QVariant minVelocity() const { return m_minVelocity.assigned; }
    void setMinVelocity(const QVariant &minVelocity);
    QVariant maxPropertyValue() const { return m_maxValue.assigned; }
    void setMaxPropertyValue(const QVariant &maxPropertyValue);
    QVariant minPropertyValue() const { return m_minValue.assigned; }
    void setMinPropertyValue(const QVariant &minPropertyValue);
    // Limits one update, not one second: at 60 updates a second, a cap of 2 allows at most 120 per
    // second.
    QVariant maxPropertyValueDifference() const { return m_maxDifference.assigned; }
    void setMaxPropertyValueDifference(const QVariant &maxPropertyValueDifference);
    bool wrapping() const { return m_wrapping; }
    void setWrapping(bool wrapping);
    int updateInterval() const { return m_updateInterval; }
    void setUpdateInterval(int updateInterval);

    bool isPointMode() const { return m_pointMode; }
    TundoScheduler *scheduler() const { return m_scheduler; }

    // Takes the time to advance by; ignored unless running and active, and also if the property
    // name has been emptied since completion.
    void scheduledUpdate(double dt) override;

public slots:
    void start() { setRunning(true); }
    void stop() { setRunning(false); }

signals:
    void started();
    void stopped();
    void runningChanged(bool running);
    void pausedChanged(bool paused);
    void limitReached();
    void targetChanged();
    void velocityChanged();
    void accelerationChanged();
    void maxVelocityChanged();
    void minVelocityChanged();
    void maxPropertyValueChanged();
    void minPropertyValueChanged();
    void maxPropertyValueDifferenceChanged();
    void wrappingChanged();
    void propertyChanged();
    void updateIntervalChanged();

protected:
    void componentComplete() override;

private:
    // What QML assigned, with the forms the per-frame update works with ready beforehand.
    struct Value
    {
        QVariant assigned;
        QPointF point;
        double number = 0;
        // Null means no bound, so a bound of 0 still counts as set.
        bool isSet() const { return !assigned.isNull(); }
        void deriveBoth();
    };

    enum class FastPath { None, X, Y, Pos, Rotation };

    // Returns true only if the value changed, which is when the caller emits its signal. With
    // bothForms false it converts for the current mode alone, as for the velocity, whose form is
    // derived again at completion.
    bool setValue(Value &value, const QVariant &assigned, bool bothForms);
    void deriveForMode(Value &value) const;
    double step() const;
    void readCurrentValue();
    void updateNumber(double dt);
    void updatePoint(double dt);

    QPointer<QObject> m_target;
    QString m_property;
    bool m_running = false;
    bool m_pointMode = false;
    bool m_completed = false;
    // Completion found a target and a property: only then is there anything to move.
    bool m_active = false;
    // The running position in point mode: updates without the direct path start from it, and
    // readCurrentValue refreshes it when the animation is started again.
    QPointF m_pointValue;
    double m_numberValue = 0;
    Value m_velocity;
    Value m_acceleration;
    Value m_maxVelocity;
    Value m_minVelocity;
    Value m_maxValue;
    Value m_minValue;
    Value m_maxDifference;
    bool m_wrapping = false;
    // Works as a rate: step() takes its reciprocal, and 0 or less stands for every frame.
    int m_updateInterval = 60;
    // The target cast to QQuickItem, null for other objects; setTarget must keep the two in step,
    // as the fast paths read and write through this one.
    QPointer<QQuickItem> m_targetItem;
    // Chosen once at completion; None means that the property is written by name.
    FastPath m_fastPath = FastPath::None;
    QPointer<TundoScheduler> m_scheduler;
};
