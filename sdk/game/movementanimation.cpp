/*
 * Integrates a velocity into a target's property each time scheduledUpdate is called. Setters turn
 * QML's variants into numbers or points; componentComplete then decides between number and point
 * mode, picks a direct path for common item properties, looks up the scheduler in the QML root
 * context and schedules the item if running was already set. Each update applies the acceleration,
 * clamps and publishes the velocity, caps the step, applies the value bounds and writes the
 * result, emitting limitReached last. Target and property have to be in place by completion, since
 * without them updates do nothing.
 */
#include "movementanimation.h"

#include "tundoscheduler.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <cmath>

namespace {

double numberOf(const QVariant &variant)
{
    bool ok = false;
    const double number = variant.toDouble(&ok);
    return ok ? number : 0.0;
}

QPointF pointOf(const QVariant &variant)
{
    return variant.canConvert<QPointF>() ? variant.toPointF() : QPointF();
}

// A cap on the size of one step; a negative cap counts by its size.
double capped(double step, const QVariant &limit, double cap)
{
    if (limit.isNull() || step == 0)
        return step;
    // The sign of the step survives the cap: a step of -16 with a cap of 10 becomes -10. A cap of
    // 0 stops the movement altogether.
    const double size = std::abs(cap);
    return std::abs(step) > size ? std::copysign(size, step) : step;
}

} // namespace

// Fills both forms so that the value is right whichever mode completion picks; the value bounds
// and the step cap rely on this, as componentComplete does not derive them again.
void MovementAnimation::Value::deriveBoth()
{
    number = numberOf(assigned);
    point = pointOf(assigned);
}

MovementAnimation::MovementAnimation(QQuickItem *parent)
    : QQuickItem(parent)
{ }

MovementAnimation::~MovementAnimation()
{
    // The QPointer reads null if the scheduler was destroyed first; otherwise the entry is taken
    // out here so that no update is aimed at a dead object.
    if (m_scheduler && m_scheduler->isScheduled(this))
        m_scheduler->unschedule(this);
}

double MovementAnimation::step() const
{
    // The scheduler hands out whole frames for a step that is not positive, so an interval of
    // zero or less means "every frame" instead of a step that never fits into a frame.
    if (m_updateInterval <= 0)
        return 0.0;
    // The interval acts as a rate: 60 gives a step of about 0.0167 and 30 about 0.0333. Computed
    // in float, like the default step of TundoTask.
    return double(1.0f / float(m_updateInterval));
}

void MovementAnimation::componentComplete()
{
    QQuickItem::componentComplete();
    m_completed = true;

    if (m_property.isEmpty() || !m_target) {
        qWarning("WARNING: MovementAnimation: no property or target defined, nothing to do");
        return;
    }
    m_active = true;

    const QVariant current = m_target->property(m_property.toUtf8().constData());
    bool isNumber = false;
    const double number = current.toDouble(&isNumber);
    // A value that converts to a number selects number mode; everything else, a missing property
    // included, selects point mode.
    m_pointMode = !isNumber;
    if (m_pointMode)
        m_pointValue = pointOf(current);
    else
        m_numberValue = number;

    // setVelocity converts only for the current mode, which is number mode until here, so a point
    // velocity assigned during QML setup gets its point form only now.
    deriveForMode(m_velocity);
    deriveForMode(m_acceleration);
    if (m_maxVelocity.isSet())
        deriveForMode(m_maxVelocity);
    if (m_minVelocity.isSet())
        deriveForMode(m_minVelocity);

    // The fast paths replace a property lookup by name with direct item calls, and take effect
    // only when the target is a QQuickItem.
    if (m_property == QLatin1String("x"))
        m_fastPath = FastPath::X;
    else if (m_property == QLatin1String("y"))
        m_fastPath = FastPath::Y;
    else if (m_property == QLatin1String("pos"))
        m_fastPath = FastPath::Pos;
    else if (m_property == QLatin1String("rotation"))
        m_fastPath = FastPath::Rotation;

    QQmlContext *context = qmlContext(this);
    if (!context) {
        qWarning("MovementAnimation: WARNING: Context was not found in Context Property!");
    } else {
        const QVariant scheduler
            = context->engine()->rootContext()->contextProperty(QStringLiteral("tundoScheduler"));
        m_scheduler = qobject_cast<TundoScheduler *>(scheduler.value<QObject *>());
        if (!m_scheduler)
            qWarning("MovementAnimation: WARNING: Tundo Scheduler was not found in Context "
                     "Property!");
    }

    // A running flag set during QML setup was only recorded by setRunning, as m_completed was
    // still false; the scheduling it stands for happens here.
    if (m_running) {
        if (m_scheduler)
            m_scheduler->schedule(this, step());
        else
            qWarning("WARNING: No scheduler found! MovementAnimation will not work correctly!");
    }
}

void MovementAnimation::deriveForMode(Value &value) const
{
    if (m_pointMode)
        value.point = pointOf(value.assigned);
    else
        value.number = numberOf(value.assigned);
}

void MovementAnimation::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (!running) {
        if (m_scheduler && m_scheduler->isScheduled(this))
            m_scheduler->unschedule(this);
        emit stopped();
    } else if (m_completed) {
        // The property may have changed while stopped. Point mode without the direct path
        // continues from m_pointValue, so without this read the target would jump back to its old
        // place.
        if (m_target && !m_property.isEmpty())
            readCurrentValue();
        if (m_scheduler)
            m_scheduler->schedule(this, step());
        emit started();
    }
    emit runningChanged(m_running);
}

void MovementAnimation::readCurrentValue()
{
    const QVariant current = m_target->property(m_property.toUtf8().constData());
    if (m_pointMode)
        m_pointValue = pointOf(current);
    else
        m_numberValue = numberOf(current);
}

void MovementAnimation::setTarget(QObject *target)
{
    if (target == m_target)
        return;
    m_target = target;
    m_targetItem = qobject_cast<QQuickItem *>(target);
    emit targetChanged();
}

void MovementAnimation::setProperty(const QString &property)
{
    if (property == m_property)
        return;
    m_property = property;
    emit propertyChanged();
}

bool MovementAnimation::setValue(Value &value, const QVariant &assigned, bool bothForms)
{
    // The null state is compared too, since isSet() depends on it: switching between no bound and
    // a bound gets through even if the variants compare equal.
    if (assigned == value.assigned && assigned.isNull() == value.assigned.isNull())
        return false;
    value.assigned = assigned;
    if (bothForms)
        value.deriveBoth();
    else
        deriveForMode(value);
    return true;
}

void MovementAnimation::setVelocity(const QVariant &velocity)
{
    if (setValue(m_velocity, velocity, false))
        emit velocityChanged();
}

void MovementAnimation::setAcceleration(const QVariant &acceleration)
{
    if (setValue(m_acceleration, acceleration, true))
        emit accelerationChanged();
}

void MovementAnimation::setMaxVelocity(const QVariant &maxVelocity)
{
    if (setValue(m_maxVelocity, maxVelocity, true))
        emit maxVelocityChanged();
}

void MovementAnimation::setMinVelocity(const QVariant &minVelocity)
{
    if (setValue(m_minVelocity, minVelocity, true))
        emit minVelocityChanged();
}

void MovementAnimation::setMaxPropertyValue(const QVariant &maxPropertyValue)
{
    if (setValue(m_maxValue, maxPropertyValue, true))
        emit maxPropertyValueChanged();
}

void MovementAnimation::setMinPropertyValue(const QVariant &minPropertyValue)
{
    if (setValue(m_minValue, minPropertyValue, true))
        emit minPropertyValueChanged();
}

void MovementAnimation::setMaxPropertyValueDifference(const QVariant &maxPropertyValueDifference)
{
    if (setValue(m_maxDifference, maxPropertyValueDifference, true))
        emit maxPropertyValueDifferenceChanged();
}

void MovementAnimation::setWrapping(bool wrapping)
{
    if (wrapping == m_wrapping)
        return;
    m_wrapping = wrapping;
    emit wrappingChanged();
}

void MovementAnimation::setUpdateInterval(int updateInterval)
{
    if (updateInterval == m_updateInterval)
        return;
    m_updateInterval = updateInterval;
    if (m_scheduler)
        m_scheduler->setUpdateRate(this, step());
    emit updateIntervalChanged();
}

void MovementAnimation::scheduledUpdate(double dt)
{
    if (!m_running || !m_active || m_property.isEmpty())
        return;
    if (m_pointMode)
        updatePoint(dt);
    else
        updateNumber(dt);
}

void MovementAnimation::updateNumber(double dt)
{
    // The new velocity already drives this step: velocity 100 and acceleration 50 with a dt of 0.1
    // give 105 and then a step of 10.5. Should the minimum exceed the maximum, the maximum wins,
    // being applied last.
    double velocity = m_velocity.number + m_acceleration.number * dt;
    if (m_minVelocity.isSet() && velocity < m_minVelocity.number)
        velocity = m_minVelocity.number;
    if (m_maxVelocity.isSet() && velocity > m_maxVelocity.number)
        velocity = m_maxVelocity.number;
    m_velocity.number = velocity;
    const QVariant published(velocity);
    // Publishing only on a change keeps velocityChanged silent at constant speed. The step below
    // uses the local velocity, so a value that a handler assigns counts from the next update.
    if (published != m_velocity.assigned) {
        m_velocity.assigned = published;
        emit velocityChanged();
    }

    const double step = capped(velocity * dt, m_maxDifference.assigned, m_maxDifference.number);

    // The target may have gone away since the item started; there is nothing to move then.
    const bool direct = m_targetItem
        && (m_fastPath == FastPath::X || m_fastPath == FastPath::Y
            || m_fastPath == FastPath::Rotation);
    if (!direct && !m_target)
        return;
    const QByteArray name = direct ? QByteArray() : m_property.toUtf8();
    double current = 0;
    if (direct) {
        current = m_fastPath == FastPath::X ? m_targetItem->x()
            : m_fastPath == FastPath::Y     ? m_targetItem->y()
                                            : m_targetItem->rotation();
    } else {
        current = numberOf(m_target->property(name.constData()));
        qWarning("WARNING: MovementAnimation: reading this property value is slow!");
    }

    // Crossing a bound drops the overshoot: with bounds 0 and 100, 98 plus 5 becomes 100, or 0
    // when wrapping, not 3. Wrapping needs the opposite bound to be set; without it the value
    // stays at the bound it crossed.
    double value = current + step;
    bool limitHit = false;
    if (m_minValue.isSet() && value < m_minValue.number) {
        value = m_wrapping && m_maxValue.isSet() ? m_maxValue.number : m_minValue.number;
        limitHit = true;
    }
    if (m_maxValue.isSet() && value > m_maxValue.number) {
        value = m_wrapping && m_minValue.isSet() ? m_minValue.number : m_maxValue.number;
        limitHit = true;
    }
    m_numberValue = value;

    if (direct) {
        if (m_fastPath == FastPath::X)
            m_targetItem->setX(value);
        else if (m_fastPath == FastPath::Y)
            m_targetItem->setY(value);
        else
            m_targetItem->setRotation(value);
    } else {
        m_target->setProperty(name.constData(), value);
    }
    // Emitted after the write so that handlers see the bounded value; it fires again on each
    // update that pushes past a clamped bound.
    if (limitHit)
        emit limitReached();
}

void MovementAnimation::updatePoint(double dt)
{
    QPointF velocity = m_velocity.point + m_acceleration.point * dt;
    // Each axis is limited by itself, so clamping can change the direction of travel: (30, 40)
    // under a maximum of (20, 40) becomes (20, 40).
    if (m_minVelocity.isSet()) {
        velocity.setX(std::max(velocity.x(), m_minVelocity.point.x()));
        velocity.setY(std::max(velocity.y(), m_minVelocity.point.y()));
    }
    if (m_maxVelocity.isSet()) {
        velocity.setX(std::min(velocity.x(), m_maxVelocity.point.x()));
        velocity.setY(std::min(velocity.y(), m_maxVelocity.point.y()));
    }
    m_velocity.point = velocity;
    const QVariant published(velocity);
    if (published != m_velocity.assigned) {
        m_velocity.assigned = published;
        emit velocityChanged();
    }

    const QPointF step(
        capped(velocity.x() * dt, m_maxDifference.assigned, m_maxDifference.point.x()),
        capped(velocity.y() * dt, m_maxDifference.assigned, m_maxDifference.point.y()));

    const bool direct = m_targetItem && m_fastPath == FastPath::Pos;
    if (!direct && !m_target)
        return;
    // Without the direct path the movement continues from the last stored point and not from the
    // property, so outside changes to it are overwritten while the animation runs.
    const QPointF current = direct ? QPointF(m_targetItem->x(), m_targetItem->y()) : m_pointValue;

    double values[2] = { current.x() + step.x(), current.y() + step.y() };
    const double mins[2] = { m_minValue.point.x(), m_minValue.point.y() };
    const double maxs[2] = { m_maxValue.point.x(), m_maxValue.point.y() };
    bool limitHit = false;
    // Either axis can clamp or wrap without touching the other; limitReached still comes once if
    // both do.
    for (int i = 0; i < 2; ++i) {
        if (m_minValue.isSet() && values[i] < mins[i]) {
            values[i] = m_wrapping && m_maxValue.isSet() ? maxs[i] : mins[i];
            limitHit = true;
        }
        if (m_maxValue.isSet() && values[i] > maxs[i]) {
            values[i] = m_wrapping && m_minValue.isSet() ? mins[i] : maxs[i];
            limitHit = true;
        }
    }
    m_pointValue = QPointF(values[0], values[1]);

    if (direct) {
        m_targetItem->setX(values[0]);
        m_targetItem->setY(values[1]);
    } else {
        m_target->setProperty(m_property.toUtf8().constData(), m_pointValue);
    }
    if (limitHit)
        emit limitReached();
}
