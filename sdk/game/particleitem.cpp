/*
 * Stores the settings of a particle emitter and lets a particle file fill in what QML or C++ has
 * not set itself. Setters built on applySetting ask isSetAllowed first: outside a load it records
 * the name in m_outsideValues, during a load it refuses recorded names. createParticlesFromFile
 * raises m_loading, parses the file and hands its entries to applyEmitterValue, which ends in the
 * same setters. Parsing needs the System object that componentComplete looks up, so a fileName set
 * earlier is loaded there. Moves and turns of the item are recorded through geometryChanged and
 * itemChange instead.
 */
#include "particleitem.h"

#include "system.h"
#include "tundofileutils.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>

#include <cmath>
#include <limits>

ParticleItem::ParticleItem(QQuickItem *parent)
    : QQuickItem(parent)
{ }

// NaN is sorted out first because it compares false with both limits and would reach the cast.
// Between the limits only the fraction is lost: 2.9 gives 2 and -2.9 gives -2, while 1e12 gives
// the largest int.
int ParticleItem::truncated(double value)
{
    // Truncation towards zero; values an int cannot hold would make the conversion undefined.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// Answers the setters and keeps the record in one go, so asking outside a load has a side effect.
// If QML sets speed to 5, the name is recorded and true returned; when the file then brings speed
// 80, m_loading is true, the record is found, and false keeps the 5.
bool ParticleItem::isSetAllowed(const QString &name)
{
    if (!m_loading) {
        m_outsideValues.insert(name, true);
        return true;
    }
    return !m_outsideValues.value(name, false);
}

// QML calls this after assigning the item's initial properties, so those writes are already
// recorded when the file is loaded here.
void ParticleItem::componentComplete()
{
    QQuickItem::componentComplete();

    // qmlEngine gives null for an item that no QML engine created. The empty variant then turns
    // into a null m_system, just as a missing property does.
    QQmlEngine *engine = qmlEngine(this);
    const QVariant system
        = engine ? engine->rootContext()->contextProperty(QStringLiteral("system")) : QVariant();
    m_system = qobject_cast<System *>(system.value<QObject *>());
    if (!m_system)
        qWarning("[ParticleItem] WARNING: System Context Property was not found!");
    else if (!m_fileName.isEmpty())
        createParticlesFromFile();

    // Starting comes after the load, so listeners of runningChanged find the file's values in
    // place and an autoStart given in the file counts as well.
    if (m_autoStart && !m_running)
        setIsRunningInternal(true);
}

// Spreads the permitted particles over one life span: 100 particles with a life span of 4 give a
// rate of 25. The life span is a double, so the division keeps its fraction.
void ParticleItem::updateEmissionRate()
{
    // Without a life span no particle lives long enough to be counted; a rate of 0 keeps the
    // value finite instead of dividing by zero.
    const double rate = m_particleLifespan != 0 ? m_maxParticles / m_particleLifespan : 0.0;
    // The setter applies the outside rule to the derived rate too. During a load a recorded
    // emissionRate stays; outside a load the computed rate is itself recorded, and a later file
    // cannot replace it.
    setEmissionRate(rate);
}

void ParticleItem::setColorAlpha(const QColor &color, void (ParticleItem::*setter)(const QColor &),
                                 double alpha)
{
    // The callers pass the very field that the setter writes. Changing a copy leaves the field as
    // it was, so applySetting can still see a difference and emit the colour's signal.
    QColor changed = color;
    changed.setAlphaF(float(alpha));
    (this->*setter)(changed);
}

// Before componentComplete m_system is null, so an early call just stores the URL. Settings that a
// newly loaded file does not mention keep their present values; nothing is reset to defaults.
void ParticleItem::setFileName(const QUrl &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    // Loading before the signal lets listeners of fileNameChanged read the new settings.
    createParticlesFromFile();
    emit fileNameChanged();
}

// The flag is consulted in componentComplete; changing it after that does not start the emitter
// from here.
void ParticleItem::setAutoStart(bool autoStart)
{
    if (autoStart == m_autoStart)
        return;
    m_autoStart = autoStart;
    emit autoStartChanged();
}

void ParticleItem::setRunning(bool running) { setIsRunningInternal(running); }

// setRunning, start, stop and the automatic start all end here, so calling start twice emits
// runningChanged once.
void ParticleItem::setIsRunningInternal(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged(running);
}

void ParticleItem::start() { setIsRunningInternal(true); }

void ParticleItem::stop() { setIsRunningInternal(false); }

void ParticleItem::stopLivingParticles()
{
    stop();
    // stopEmitter is looked up by name at run time because this class declares no such method; the
    // derived type has to provide it. The result of the call is ignored.
    QMetaObject::invokeMethod(this, "stopEmitter");
}

void ParticleItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // Qt also gets here when applyEmitterValue calls setX or setY, which is why geometryChanged
    // has to tell the two sources apart.
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    geometryChanged(newGeometry, oldGeometry);
}

void ParticleItem::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // A move made by the file is no outside value. Recording it would keep the next file from
    // placing the item.
    if (m_loading)
        return;
    // Each axis is judged by itself: going from (0, 0) to (5, 0) records x alone, so a file may
    // still supply y. Size changes are not recorded.
    if (newGeometry.x() != oldGeometry.x())
        m_outsideValues.insert(QStringLiteral("x"), true);
    if (newGeometry.y() != oldGeometry.y())
        m_outsideValues.insert(QStringLiteral("y"), true);
}

void ParticleItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The recorded rotation is what later stops applyEmitterValue from taking an angle out of the
    // file.
    if (change == ItemRotationHasChanged && !m_loading)
        m_outsideValues.insert(QStringLiteral("rotation"), true);
}

void ParticleItem::createParticlesFromFile()
{
    // Must be cleared again on every way out. Left set, later outside writes would go unrecorded
    // and recorded names would be refused. Signal handlers that run during the load are treated
    // the same way: what they set is not recorded.
    m_loading = true;
    if (m_system) {
        const TundoFileUtils files;
        const QString text = files.readFile(m_fileName.toString());
        const QVariantMap document = m_system->parse(text);
        // first() requires a map that is not empty. It yields the entry with the lowest key, and
        // further top-level entries are ignored. If that entry is no map, toMap gives an empty one
        // and nothing is applied.
        if (!document.isEmpty()) {
            const QVariantMap emitter = document.first().toMap();
            // A QVariantMap is walked in ascending key order, not in file order. So startColor
            // precedes startColorAlpha, which then works on the loaded colour, and emissionRate
            // precedes maxParticles and particleLifespan, whose changes compute the rate anew.
            for (auto it = emitter.cbegin(); it != emitter.cend(); ++it)
                applyEmitterValue(it.key(), it.value());
        }
    }
    m_loading = false;
}

// Needs a non-null m_system and a raised m_loading, as createParticlesFromFile provides. Without
// m_loading the file's own values would be recorded as outside ones.
void ParticleItem::applyEmitterValue(const QString &key, const QVariant &value)
{
    if (key == QLatin1String("textureFileName")) {
        const TundoFileUtils files;
        const QString path = value.toString();
        // The path is tried relative to the particle file first. If no file exists there, it is
        // resolved against this item, without a second existence check.
        const QUrl besideFile = files.getPathUrl(path, m_fileName);
        if (files.existsFile(files.stripSchemeFromUrl(besideFile)))
            setTextureFileName(besideFile);
        else
            setTextureFileName(files.getPathUrl(path, static_cast<QObject *>(this)));
    } else if (key == QLatin1String("gravity")) {
        // Points are written as text, which QVariant does not turn into a QPointF, so setProperty
        // could not handle them.
        setGravity(m_system->pointFFromString(value.toString()));
    } else if (key == QLatin1String("sourcePositionVariance")) {
        setSourcePositionVariance(m_system->pointFFromString(value.toString()));
    } else if (key == QLatin1String("rotation") || key == QLatin1String("angle")) {
        // Both keys feed the angle setting; the item's own rotation is untouched. setAngle checks
        // just the name angle, so a turned item has to be tested here. If the file holds both
        // keys, rotation comes later in key order and wins.
        if (!m_outsideValues.value(QStringLiteral("rotation"))
            && !m_outsideValues.value(QStringLiteral("angle")))
            setAngle(value.toDouble());
    } else if (key == QLatin1String("x")) {
        // setX belongs to QQuickItem and does not ask isSetAllowed, so the record is checked by
        // hand.
        if (!m_outsideValues.value(key))
            setX(value.toDouble());
    } else if (key == QLatin1String("y")) {
        if (!m_outsideValues.value(key))
            setY(value.toDouble());
    } else if (key == QLatin1String("fileName")) {
        // A file naming another file would load it from within this load, and two files
        // naming each other would never stop: a particle file cannot redirect the item.
        return;
    } else {
        // Only the emitter's own settings: a file, which may come with a downloaded package,
        // must not hide, move, resize or disable the item, nor reach a derived type's members.
        const QByteArray name = key.toUtf8();
        // indexOfProperty gives -1 for an unknown name and an index below propertyOffset for an
        // inherited one such as opacity, so one comparison rejects both. metaObject() would
        // instead include the properties of a derived type.
        const QMetaObject &own = ParticleItem::staticMetaObject;
        if (own.indexOfProperty(name.constData()) < own.propertyOffset()) {
            qWarning().noquote() << "[ParticleItem] WARNING: Ignoring key of the particle file "
                                    "that is no particle setting:"
                                 << key;
            return;
        }
        // This runs the property's WRITE function, so setters built on applySetting still refuse a
        // recorded name.
        setProperty(name.constData(), value);
    }
}

void ParticleItem::setGravity(const QPointF &gravity)
{
    // The string is the setter's key in m_outsideValues. Two setters sharing one key would block
    // each other during a load.
    applySetting("gravity", m_gravity, gravity, &ParticleItem::gravityChanged);
}

void ParticleItem::setSpeed(double speed)
{
    applySetting("speed", m_speed, speed, &ParticleItem::speedChanged);
}

void ParticleItem::setSpeedVariance(double speedVariance)
{
    applySetting("speedVariance", m_speedVariance, speedVariance,
                 &ParticleItem::speedVarianceChanged);
}

void ParticleItem::setRadialAcceleration(double radialAcceleration)
{
    applySetting("radialAcceleration", m_radialAcceleration, radialAcceleration,
                 &ParticleItem::radialAccelerationChanged);
}

void ParticleItem::setRadialAccelVariance(double radialAccelVariance)
{
    applySetting("radialAccelVariance", m_radialAccelVariance, radialAccelVariance,
                 &ParticleItem::radialAccelVarianceChanged);
}

void ParticleItem::setTangentialAcceleration(double tangentialAcceleration)
{
    applySetting("tangentialAcceleration", m_tangentialAcceleration, tangentialAcceleration,
                 &ParticleItem::tangentialAccelerationChanged);
}

void ParticleItem::setTangentialAccelVariance(double tangentialAccelVariance)
{
    applySetting("tangentialAccelVariance", m_tangentialAccelVariance, tangentialAccelVariance,
                 &ParticleItem::tangentialAccelVarianceChanged);
}

void ParticleItem::setRotatePerSecond(double rotatePerSecond)
{
    applySetting("rotatePerSecond", m_rotatePerSecond, rotatePerSecond,
                 &ParticleItem::rotatePerSecondChanged);
}

void ParticleItem::setRotatePerSecondVariance(double rotatePerSecondVariance)
{
    applySetting("rotatePerSecondVariance", m_rotatePerSecondVariance, rotatePerSecondVariance,
                 &ParticleItem::rotatePerSecondVarianceChanged);
}

void ParticleItem::setMinRadius(double minRadius)
{
    applySetting("minRadius", m_minRadius, minRadius, &ParticleItem::minRadiusChanged);
}

void ParticleItem::setMinRadiusVariance(double minRadiusVariance)
{
    applySetting("minRadiusVariance", m_minRadiusVariance, minRadiusVariance,
                 &ParticleItem::minRadiusVarianceChanged);
}

void ParticleItem::setMaxRadius(double maxRadius)
{
    applySetting("maxRadius", m_maxRadius, maxRadius, &ParticleItem::maxRadiusChanged);
}

void ParticleItem::setMaxRadiusVariance(double maxRadiusVariance)
{
    applySetting("maxRadiusVariance", m_maxRadiusVariance, maxRadiusVariance,
                 &ParticleItem::maxRadiusVarianceChanged);
}

void ParticleItem::setEmissionRate(double emissionRate)
{
    applySetting("emissionRate", m_emissionRate, emissionRate, &ParticleItem::emissionRateChanged);
}

void ParticleItem::setMaxParticles(double maxParticles)
{
    // Truncating before the comparison makes 10.2 after 10.7 no change, since both are stored as
    // 10, and the rate is then left alone.
    if (applySetting("maxParticles", m_maxParticles, truncated(maxParticles),
                     &ParticleItem::maxParticlesChanged))
        updateEmissionRate();
}

void ParticleItem::setParticleLifespan(double particleLifespan)
{
    // A refused or unchanged life span returns false, so it does not overwrite an emissionRate
    // that was set directly.
    if (applySetting("particleLifespan", m_particleLifespan, particleLifespan,
                     &ParticleItem::particleLifespanChanged))
        updateEmissionRate();
}

void ParticleItem::setParticleLifespanVariance(double particleLifespanVariance)
{
    applySetting("particleLifespanVariance", m_particleLifespanVariance, particleLifespanVariance,
                 &ParticleItem::particleLifespanVarianceChanged);
}

void ParticleItem::setDuration(double duration)
{
    applySetting("duration", m_duration, duration, &ParticleItem::durationChanged);
}

void ParticleItem::setBlendFuncSource(double blendFuncSource)
{
    // The factor is stored without a check against BlendFunction.
    applySetting("blendFuncSource", m_blendFuncSource, truncated(blendFuncSource),
                 &ParticleItem::blendFuncSourceChanged);
}

void ParticleItem::setBlendFuncDestination(double blendFuncDestination)
{
    applySetting("blendFuncDestination", m_blendFuncDestination, truncated(blendFuncDestination),
                 &ParticleItem::blendFuncDestinationChanged);
}

void ParticleItem::setStartColor(const QColor &startColor)
{
    applySetting("startColor", m_startColor, startColor, &ParticleItem::startColorChanged);
}

void ParticleItem::setStartColorAlpha(double startColorAlpha)
{
    // Alpha has no record of its own. An outside write records startColor, which keeps a file from
    // changing the whole colour and not just its alpha.
    setColorAlpha(m_startColor, &ParticleItem::setStartColor, startColorAlpha);
    // Emitted on each call, even when setStartColor refused the value or found it unchanged.
    emit startColorAlphaChanged();
}

void ParticleItem::setStartColorVariance(const QColor &startColorVariance)
{
    applySetting("startColorVariance", m_startColorVariance, startColorVariance,
                 &ParticleItem::startColorVarianceChanged);
}

void ParticleItem::setStartColorVarianceAlpha(double startColorVarianceAlpha)
{
    setColorAlpha(m_startColorVariance, &ParticleItem::setStartColorVariance,
                  startColorVarianceAlpha);
    emit startColorVarianceAlphaChanged();
}

void ParticleItem::setFinishColor(const QColor &finishColor)
{
    applySetting("finishColor", m_finishColor, finishColor, &ParticleItem::finishColorChanged);
}

void ParticleItem::setFinishColorAlpha(double finishColorAlpha)
{
    // During a load a recorded finishColor makes setFinishColor refuse, so the alpha stays as
    // well.
    setColorAlpha(m_finishColor, &ParticleItem::setFinishColor, finishColorAlpha);
    emit finishColorAlphaChanged();
}

void ParticleItem::setFinishColorVariance(const QColor &finishColorVariance)
{
    applySetting("finishColorVariance", m_finishColorVariance, finishColorVariance,
                 &ParticleItem::finishColorVarianceChanged);
}

void ParticleItem::setFinishColorVarianceAlpha(double finishColorVarianceAlpha)
{
    setColorAlpha(m_finishColorVariance, &ParticleItem::setFinishColorVariance,
                  finishColorVarianceAlpha);
    emit finishColorVarianceAlphaChanged();
}

void ParticleItem::setStartParticleSize(double startParticleSize)
{
    applySetting("startParticleSize", m_startParticleSize, startParticleSize,
                 &ParticleItem::startParticleSizeChanged);
}

void ParticleItem::setStartParticleSizeVariance(double startParticleSizeVariance)
{
    applySetting("startParticleSizeVariance", m_startParticleSizeVariance,
                 startParticleSizeVariance, &ParticleItem::startParticleSizeVarianceChanged);
}

void ParticleItem::setFinishParticleSize(double finishParticleSize)
{
    applySetting("finishParticleSize", m_finishParticleSize, finishParticleSize,
                 &ParticleItem::finishParticleSizeChanged);
}

void ParticleItem::setFinishParticleSizeVariance(double finishParticleSizeVariance)
{
    applySetting("finishParticleSizeVariance", m_finishParticleSizeVariance,
                 finishParticleSizeVariance, &ParticleItem::finishParticleSizeVarianceChanged);
}

void ParticleItem::setSourcePositionVariance(const QPointF &sourcePositionVariance)
{
    applySetting("sourcePositionVariance", m_sourcePositionVariance, sourcePositionVariance,
                 &ParticleItem::sourcePositionVarianceChanged);
}

void ParticleItem::setAngle(double angle)
{
    // The name recorded here also blocks the file's rotation key in applyEmitterValue.
    applySetting("angle", m_angle, angle, &ParticleItem::angleChanged);
}

void ParticleItem::setAngleVariance(double angleVariance)
{
    applySetting("angleVariance", m_angleVariance, angleVariance,
                 &ParticleItem::angleVarianceChanged);
}

void ParticleItem::setRotationStart(double rotationStart)
{
    applySetting("rotationStart", m_rotationStart, rotationStart,
                 &ParticleItem::rotationStartChanged);
}

void ParticleItem::setRotationStartVariance(double rotationStartVariance)
{
    applySetting("rotationStartVariance", m_rotationStartVariance, rotationStartVariance,
                 &ParticleItem::rotationStartVarianceChanged);
}

void ParticleItem::setRotationEnd(double rotationEnd)
{
    applySetting("rotationEnd", m_rotationEnd, rotationEnd, &ParticleItem::rotationEndChanged);
}

void ParticleItem::setRotationEndVariance(double rotationEndVariance)
{
    applySetting("rotationEndVariance", m_rotationEndVariance, rotationEndVariance,
                 &ParticleItem::rotationEndVarianceChanged);
}

void ParticleItem::setTextureFileName(const QUrl &textureFileName)
{
    // The URL is stored as given; resolving a relative path is done beforehand, in
    // applyEmitterValue.
    applySetting("textureFileName", m_textureFileName, textureFileName,
                 &ParticleItem::textureFileNameChanged);
}

void ParticleItem::setPositionType(int positionType)
{
    applySetting("positionType", m_positionType, positionType, &ParticleItem::positionTypeChanged);
}

void ParticleItem::setEmitterType(int emitterType)
{
    applySetting("emitterType", m_emitterType, emitterType, &ParticleItem::emitterTypeChanged);
}
