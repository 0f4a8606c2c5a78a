/*
 * Holds emitter settings as properties that QML can bind to and a particle file can fill. The
 * setters share one template, applySetting, which checks permission, compares, stores and signals
 * in that order. Two private members carry the precedence rule: m_loading tells whether a write
 * comes from the file, and m_outsideValues remembers the names written from elsewhere. Some values
 * are tied together: a colour's alpha lives inside the colour, and the emission rate is recomputed
 * when the particle limit or the life span changes. File loading works once componentComplete has
 * found m_system.
 */
#pragma once

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QQuickItem>
#include <QUrl>

// Only a pointer to System is held here, so this declaration is enough and includers do not need
// its header.
class System;

// The settings of a particle emitter. It draws nothing: a derived QML type renders the
// particles. Settings may come from a particle file (JSON), but a value set from outside
// always wins over the file, whenever the file is loaded.
class ParticleItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QPointF gravity READ gravity WRITE setGravity NOTIFY gravityChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(
        double speedVariance READ speedVariance WRITE setSpeedVariance NOTIFY speedVarianceChanged)
    Q_PROPERTY(double radialAcceleration READ radialAcceleration WRITE setRadialAcceleration NOTIFY
                   radialAccelerationChanged)
    Q_PROPERTY(double radialAccelVariance READ radialAccelVariance WRITE setRadialAccelVariance
                   NOTIFY radialAccelVarianceChanged)
    Q_PROPERTY(double tangentialAcceleration READ tangentialAcceleration WRITE
                   setTangentialAcceleration NOTIFY tangentialAccelerationChanged)
    Q_PROPERTY(double tangentialAccelVariance READ tangentialAccelVariance WRITE
                   setTangentialAccelVariance NOTIFY tangentialAccelVarianceChanged)
    Q_PROPERTY(double rotatePerSecond READ rotatePerSecond WRITE setRotatePerSecond NOTIFY
                   rotatePerSecondChanged)
    Q_PROPERTY(double rotatePerSecondVariance READ rotatePerSecondVariance WRITE
                   setRotatePerSecondVariance NOTIFY rotatePerSecondVarianceChanged)
    Q_PROPERTY(double minRadius READ minRadius WRITE setMinRadius NOTIFY minRadiusChanged)
    Q_PROPERTY(double minRadiusVariance READ minRadiusVariance WRITE setMinRadiusVariance NOTIFY
                   minRadiusVarianceChanged)
    Q_PROPERTY(double maxRadius READ maxRadius WRITE setMaxRadius NOTIFY maxRadiusChanged)
    Q_PROPERTY(double maxRadiusVariance READ maxRadiusVariance WRITE setMaxRadiusVariance NOTIFY
                   maxRadiusVarianceChanged)
    Q_PROPERTY(
        double emissionRate READ emissionRate WRITE setEmissionRate NOTIFY emissionRateChanged)
    Q_PROPERTY(
        double maxParticles READ maxParticles WRITE setMaxParticles NOTIFY maxParticlesChanged)
    Q_PROPERTY(double particleLifespan READ particleLifespan WRITE setParticleLifespan NOTIFY
                   particleLifespanChanged)
    Q_PROPERTY(double particleLifespanVariance READ particleLifespanVariance WRITE
                   setParticleLifespanVariance NOTIFY particleLifespanVarianceChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(double blendFuncSource READ blendFuncSource WRITE setBlendFuncSource NOTIFY
                   blendFuncSourceChanged)
    Q_PROPERTY(double blendFuncDestination READ blendFuncDestination WRITE setBlendFuncDestination
                   NOTIFY blendFuncDestinationChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY startColorChanged)
    Q_PROPERTY(double startColorAlpha READ startColorAlpha WRITE setStartColorAlpha NOTIFY
                   startColorAlphaChanged)
    Q_PROPERTY(QColor startColorVariance READ startColorVariance WRITE setStartColorVariance NOTIFY
                   startColorVarianceChanged)
    Q_PROPERTY(double startColorVarianceAlpha READ startColorVarianceAlpha WRITE
                   setStartColorVarianceAlpha NOTIFY startColorVarianceAlphaChanged)
    Q_PROPERTY(QColor finishColor READ finishColor WRITE setFinishColor NOTIFY finishColorChanged)
    Q_PROPERTY(double finishColorAlpha READ finishColorAlpha WRITE setFinishColorAlpha NOTIFY
                   finishColorAlphaChanged)
    Q_PROPERTY(QColor finishColorVariance READ finishColorVariance WRITE setFinishColorVariance
                   NOTIFY finishColorVarianceChanged)
    Q_PROPERTY(double finishColorVarianceAlpha READ finishColorVarianceAlpha WRITE
                   setFinishColorVarianceAlpha NOTIFY finishColorVarianceAlphaChanged)
    Q_PROPERTY(double startParticleSize READ startParticleSize WRITE setStartParticleSize NOTIFY
                   startParticleSizeChanged)
    Q_PROPERTY(double startParticleSizeVariance READ startParticleSizeVariance WRITE
                   setStartParticleSizeVariance NOTIFY startParticleSizeVarianceChanged)
    Q_PROPERTY(double finishParticleSize READ finishParticleSize WRITE setFinishParticleSize NOTIFY
                   finishParticleSizeChanged)
    Q_PROPERTY(double finishParticleSizeVariance READ finishParticleSizeVariance WRITE
                   setFinishParticleSizeVariance NOTIFY finishParticleSizeVarianceChanged)
    Q_PROPERTY(QPointF sourcePositionVariance READ sourcePositionVariance WRITE
                   setSourcePositionVariance NOTIFY sourcePositionVarianceChanged)
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(
        double angleVariance READ angleVariance WRITE setAngleVariance NOTIFY angleVarianceChanged)
    Q_PROPERTY(
        double rotationStart READ rotationStart WRITE setRotationStart NOTIFY rotationStartChanged)
    Q_PROPERTY(double rotationStartVariance READ rotationStartVariance WRITE
                   setRotationStartVariance NOTIFY rotationStartVarianceChanged)
    Q_PROPERTY(double rotationEnd READ rotationEnd WRITE setRotationEnd NOTIFY rotationEndChanged)
    Q_PROPERTY(double rotationEndVariance READ rotationEndVariance WRITE setRotationEndVariance
                   NOTIFY rotationEndVarianceChanged)
    Q_PROPERTY(QUrl textureFileName READ textureFileName WRITE setTextureFileName NOTIFY
                   textureFileNameChanged)
    Q_PROPERTY(int positionType READ positionType WRITE setPositionType NOTIFY positionTypeChanged)
    Q_PROPERTY(int emitterType READ emitterType WRITE setEmitterType NOTIFY emitterTypeChanged)
    Q_PROPERTY(QUrl fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(bool autoStart READ autoStart WRITE setAutoStart NOTIFY autoStartChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    // The property itself is a plain int, so a particle file gives the number: 1 selects Relative.
    // Renumbering would change the meaning of existing files.
    enum PositionType : int { Free = 0, Relative = 1, Grouped = 2 };
    // Q_ENUM puts the names into the meta-object, which lets QML use them once the type is
    // registered.
    Q_ENUM(PositionType)
    enum EmitterType : int { Gravity = 0, Radius = 1 };
    Q_ENUM(EmitterType)
    enum Duration : int { Infinite = 0 };
    // Infinite equals the initial value of m_duration, so an item that is given no duration has
    // this one.
    Q_ENUM(Duration)
    enum BlendFunction : int {
        // The numbers are those of the OpenGL blend factors and must not be renumbered. A header
        // that defines these names as macros must not come before this one, as the macros would
        // replace the enumerators.
        GL_ZERO = 0,
        GL_ONE = 1,
        GL_SRC_COLOR = 768,
        GL_ONE_MINUS_SRC_COLOR = 769,
        GL_SRC_ALPHA = 770,
        GL_ONE_MINUS_SRC_ALPHA = 771,
        GL_DST_ALPHA = 772,
        GL_ONE_MINUS_DST_ALPHA = 773,
        GL_DST_COLOR = 774,
        GL_ONE_MINUS_DST_COLOR = 775,
        GL_SRC_ALPHA_SATURATE = 776
    };
    Q_ENUM(BlendFunction)

    explicit ParticleItem(QQuickItem *parent = nullptr);

    QPointF gravity() const { return m_gravity; }
    void setGravity(const QPointF &gravity);
    double speed() const { return m_speed; }
    void setSpeed(double speed);
    double speedVariance() const { return m_speedVariance; }
    void setSpeedVariance(double speedVariance);
    double radialAcceleration() const { return m_radialAcceleration; }
    void setRadialAcceleration(double radialAcceleration);
    double radialAccelVariance() const { return m_radialAccelVariance; }
    void setRadialAccelVariance(double radialAccelVariance);
    double tangentialAcceleration() const { return m_tangentialAcceleration; }
    void setTangentialAcceleration(double tangentialAcceleration);
    double tangentialAccelVariance() const { return m_tangentialAccelVariance; }
    void setTangentialAccelVariance(double tangentialAccelVariance);
    double rotatePerSecond() const { return m_rotatePerSecond; }
    void setRotatePerSecond(double rotatePerSecond);
    double rotatePerSecondVariance() const { return m_rotatePerSecondVariance; }
    void setRotatePerSecondVariance(double rotatePerSecondVariance);
    double minRadius() const { return m_minRadius; }
    void setMinRadius(double minRadius);
    double minRadiusVariance() const { return m_minRadiusVariance; }
    void setMinRadiusVariance(double minRadiusVariance);
    double maxRadius() const { return m_maxRadius; }
    void setMaxRadius(double maxRadius);
    double maxRadiusVariance() const { return m_maxRadiusVariance; }
    void setMaxRadiusVariance(double maxRadiusVariance);
    // Holds either a rate set directly or the one computed from maxParticles and particleLifespan,
    // whichever was accepted last.
    double emissionRate() const { return m_emissionRate; }
    void setEmissionRate(double emissionRate);
    // The field is an int, so what is read back can differ from what was written: 10.7 comes back
    // as 10.
    double maxParticles() const { return m_maxParticles; }
    void setMaxParticles(double maxParticles);
    double particleLifespan() const { return m_particleLifespan; }
    void setParticleLifespan(double particleLifespan);
    double particleLifespanVariance() const { return m_particleLifespanVariance; }
    void setParticleLifespanVariance(double particleLifespanVariance);
    double duration() const { return m_duration; }
    void setDuration(double duration);
    // As with maxParticles, a whole number is returned although the property is a double.
    double blendFuncSource() const { return m_blendFuncSource; }
    void setBlendFuncSource(double blendFuncSource);
    double blendFuncDestination() const { return m_blendFuncDestination; }
    void setBlendFuncDestination(double blendFuncDestination);
    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &startColor);
    // Read out of the colour, so replacing startColor replaces this value too; there is no second
    // field to keep in step.
    double startColorAlpha() const { return m_startColor.alphaF(); }
    void setStartColorAlpha(double startColorAlpha);
    QColor startColorVariance() const { return m_startColorVariance; }
    void setStartColorVariance(const QColor &startColorVariance);
    double startColorVarianceAlpha() const { return m_startColorVariance.alphaF(); }
    void setStartColorVarianceAlpha(double startColorVarianceAlpha);
    QColor finishColor() const { return m_finishColor; }
    void setFinishColor(const QColor &finishColor);
    double finishColorAlpha() const { return m_finishColor.alphaF(); }
    void setFinishColorAlpha(double finishColorAlpha);
    QColor finishColorVariance() const { return m_finishColorVariance; }
    void setFinishColorVariance(const QColor &finishColorVariance);
    double finishColorVarianceAlpha() const { return m_finishColorVariance.alphaF(); }
    void setFinishColorVarianceAlpha(double finishColorVarianceAlpha);
    double startParticleSize() const { return m_startParticleSize; }
    void setStartParticleSize(double startParticleSize);
    double startParticleSizeVariance() const { return m_startParticleSizeVariance; }
    void setStartParticleSizeVariance(double startParticleSizeVariance);
    double finishParticleSize() const { return m_finishParticleSize; }
    void setFinishParticleSize(double finishParticleSize);
    double finishParticleSizeVariance() const { return m_finishParticleSizeVariance; }
    void setFinishParticleSizeVariance(double finishParticleSizeVariance);
    QPointF sourcePositionVariance() const { return m_sourcePositionVariance; }
    void setSourcePositionVariance(const QPointF &sourcePositionVariance);
    double angle() const { return m_angle; }
    void setAngle(double angle);
    double angleVariance() const { return m_angleVariance; }
    void setAngleVariance(double angleVariance);
    double rotationStart() const { return m_rotationStart; }
    void setRotationStart(double rotationStart);
    double rotationStartVariance() const { return m_rotationStartVariance; }
    void setRotationStartVariance(double rotationStartVariance);
    double rotationEnd() const { return m_rotationEnd; }
    void setRotationEnd(double rotationEnd);
    double rotationEndVariance() const { return m_rotationEndVariance; }
    void setRotationEndVariance(double rotationEndVariance);
    QUrl textureFileName() const { return m_textureFileName; }
    void setTextureFileName(const QUrl &textureFileName);
    // May hold a number outside PositionType, since the setter does not restrict it.
    int positionType() const { return m_positionType; }
    void setPositionType(int positionType);
    int emitterType() const { return m_emitterType; }
    void setEmitterType(int emitterType);
    QUrl fileName() const { return m_fileName; }
    void setFileName(const QUrl &fileName);
    bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool autoStart);
    bool running() const { return m_running; }
    void setRunning(bool running);

    // Not a pure query: outside a load, calling it counts as setting the name and shuts the file
    // out from then on.
    bool isSetAllowed(const QString &name);
    // Can be called to read the same file again, which setFileName does not do for an unchanged
    // URL. Until m_system is set it changes no setting.
    void createParticlesFromFile();
    // The one place that changes m_running; new ways to start or stop should come through here so
    // that the signal stays tied to real changes.
    void setIsRunningInternal(bool running);
    // The property list that saveAsPList writes.
    QString pListText() const;

public slots:
    void start();
    void stop();
    // Goes further than stop: it first clears running and then calls the derived type's
    // stopEmitter.
    void stopLivingParticles();
    void saveAsPList(const QUrl &file);
    // Does only the recording and does not call the base class; geometryChange has done that
    // before forwarding to it.
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry);

signals:
    // Signals without parameters fit the pointer type that applySetting takes. Listeners read the
    // new value through the getter.
    void gravityChanged();
    void speedChanged();
    void speedVarianceChanged();
    void radialAccelerationChanged();
    void radialAccelVarianceChanged();
    void tangentialAccelerationChanged();
    void tangentialAccelVarianceChanged();
    void rotatePerSecondChanged();
    void rotatePerSecondVarianceChanged();
    void minRadiusChanged();
    void minRadiusVarianceChanged();
    void maxRadiusChanged();
    void maxRadiusVarianceChanged();
    // Can also follow a change of maxParticles or particleLifespan, without any write to
    // emissionRate.
    void emissionRateChanged();
    // Emitted before the rate is recomputed, so a listener that reads emissionRate here still gets
    // the old one.
    void maxParticlesChanged();
    void particleLifespanChanged();
    void particleLifespanVarianceChanged();
    void durationChanged();
    void blendFuncSourceChanged();
    void blendFuncDestinationChanged();
    void startColorChanged();
    // Comes from setStartColorAlpha, after startColorChanged if the colour changed.
    void startColorAlphaChanged();
    void startColorVarianceChanged();
    void startColorVarianceAlphaChanged();
    void finishColorChanged();
    void finishColorAlphaChanged();
    void finishColorVarianceChanged();
    void finishColorVarianceAlphaChanged();
    void startParticleSizeChanged();
    void startParticleSizeVarianceChanged();
    void finishParticleSizeChanged();
    void finishParticleSizeVarianceChanged();
    void sourcePositionVarianceChanged();
    void angleChanged();
    void angleVarianceChanged();
    void rotationStartChanged();
    void rotationStartVarianceChanged();
    void rotationEndChanged();
    void rotationEndVarianceChanged();
    void textureFileNameChanged();
    void positionTypeChanged();
    void emitterTypeChanged();
    void fileNameChanged();
    void autoStartChanged();
    // Carries the new state, which is why it is emitted directly and not through applySetting.
    void runningChanged(bool running);

protected:
    // An override in a derived class has to call this one, or the file is not loaded and autoStart
    // has no effect.
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // T and V are separate so that the field's type and the value's type are deduced
    // independently. Returns true only if a new value was stored, which callers use to decide
    // whether dependent values need updating.
    template <typename T, typename V>
    bool applySetting(const char *name, T &field, const V &value, void (ParticleItem::*signal)())
    {
        // Comes before the comparison on purpose: an outside write of the value already held must
        // still be recorded. QML setting speed to 0, the default, thereby keeps a file from making
        // it 80.
        if (!isSetAllowed(QLatin1String(name)))
            return false;
        // For QPointF Qt's comparison is approximate, so a tiny difference counts as no change.
        // NaN equals nothing, so writing it again stores and signals again.
        if (field == value)
            return false;
        // Stored before the signal, so that handlers read the new value.
        field = value;
        emit(this->*signal)();
        return true;
    }
    // The setter is a parameter so that the four colours share this code while each keeps its own
    // record key and signal.
    void setColorAlpha(const QColor &color, void (ParticleItem::*setter)(const QColor &),
                       double alpha);
    // Call it after the new particle limit or life span is stored, as it reads both fields.
    void updateEmissionRate();
    // One key and value of the emitter entry; unknown or inherited names are dropped with a
    // warning.
    void applyEmitterValue(const QString &key, const QVariant &value);
    // Used where a double property is kept in an int field, so that a huge number or NaN from QML
    // or a file still gives a defined int.
    static int truncated(double value);

    QPointF m_gravity;
    double m_speed = 0;
    double m_speedVariance = 0;
    double m_radialAcceleration = 0;
    double m_radialAccelVariance = 0;
    double m_tangentialAcceleration = 0;
    double m_tangentialAccelVariance = 0;
    double m_rotatePerSecond = 0;
    double m_rotatePerSecondVariance = 0;
    double m_minRadius = 0;
    double m_minRadiusVariance = 0;
    double m_maxRadius = 0;
    double m_maxRadiusVariance = 0;
    // Starts at 0, the same rate that updateEmissionRate gives while the life span is 0.
    double m_emissionRate = 0;
    int m_maxParticles = 0;
    // Divisor of the emission rate; 0 is allowed and handled there.
    double m_particleLifespan = 0;
    double m_particleLifespanVariance = 0;
    double m_duration = 0;
    // 1 is GL_ONE and 771 below is GL_ONE_MINUS_SRC_ALPHA, the usual pair for premultiplied
    // colours. The source is added whole and the background is weakened by its alpha: at alpha
    // 0.25, three quarters of the background remain.
    int m_blendFuncSource = 1;
    int m_blendFuncDestination = 771;
    // Spelled out because a default-constructed QColor is invalid, whereas this is a valid, fully
    // transparent black with alpha 0.
    QColor m_startColor = QColor(0, 0, 0, 0);
    QColor m_startColorVariance = QColor(0, 0, 0, 0);
    QColor m_finishColor = QColor(0, 0, 0, 0);
    QColor m_finishColorVariance = QColor(0, 0, 0, 0);
    double m_startParticleSize = 0;
    double m_startParticleSizeVariance = 0;
    double m_finishParticleSize = 0;
    double m_finishParticleSizeVariance = 0;
    QPointF m_sourcePositionVariance;
    // Filled from either the angle or the rotation key of a file, and distinct from QQuickItem's
    // rotation.
    double m_angle = 0;
    double m_angleVariance = 0;
    double m_rotationStart = 0;
    double m_rotationStartVariance = 0;
    double m_rotationEnd = 0;
    double m_rotationEndVariance = 0;
    QUrl m_textureFileName;
    // 0 is Free, and 0 for the emitter type below is Gravity.
    int m_positionType = 0;
    int m_emitterType = 0;
    // If empty at componentComplete, no load takes place. Also the base against which a texture
    // path is resolved first.
    QUrl m_fileName;
    bool m_autoStart = false;
    bool m_running = false;

    // Names written from outside. A load does not clear them, so they keep winning after fileName
    // changes to another file. Besides setting names it holds x, y and rotation, which come from
    // the item itself.
    QHash<QString, bool> m_outsideValues;
    // True only while createParticlesFromFile runs. It switches isSetAllowed from recording names
    // to checking them.
    bool m_loading = false;
    // Not owned: it is the object behind the engine's system context property, fetched in
    // componentComplete. Null until then, and it stays null if the property is missing.
    System *m_system = nullptr;
};
