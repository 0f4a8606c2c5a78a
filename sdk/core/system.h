/*
 * Offers QML a set of values that are mostly settled by the constructor, along with JSON helpers
 * and a pause switch for object trees. Properties marked CONSTANT have no change signal, so
 * bindings do not follow a later change; logOutputEnabled and gamePaused do notify. The static
 * functions need no instance, and the configuration map behind them is shared by the whole
 * process. pauseGameForObject() fills the member lists that resumeGameForObject() empties, and
 * those lists observe their objects without owning them.
 */
#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

class QQmlEngine;

// Platform facts, configuration values (qml/config.json), build stage and JSON helpers.
// One instance per process, owned by the application object.
class System : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool debugBuild READ debugBuild CONSTANT)
    Q_PROPERTY(bool publishBuild READ publishBuild CONSTANT)
    Q_PROPERTY(bool logOutputEnabled READ logOutputEnabled WRITE setLogOutputEnabled NOTIFY
                       logOutputEnabledChanged)
    Q_PROPERTY(ScreenOrientation screenOrientation READ screenOrientation CONSTANT)
    Q_PROPERTY(QString appIdentifier READ appIdentifier CONSTANT)
    Q_PROPERTY(int appVersionCode READ appVersionCode CONSTANT)
    Q_PROPERTY(QString appVersionName READ appVersionName CONSTANT)

    Q_PROPERTY(Platform platform READ platform CONSTANT)
    Q_PROPERTY(bool desktopPlatform READ desktopPlatform CONSTANT)
    Q_PROPERTY(QString osType READ osType CONSTANT)
    Q_PROPERTY(QString osVersion READ osVersion CONSTANT)
    Q_PROPERTY(int maxTextureSize READ maxTextureSize CONSTANT)
    Q_PROPERTY(bool cocosRenderer READ cocosRenderer CONSTANT)
    Q_PROPERTY(QString macAddress READ macAddress CONSTANT)
    Q_PROPERTY(QString UDID READ udid CONSTANT)
    Q_PROPERTY(QString qtVersion READ runtimeQtVersion CONSTANT)
    Q_PROPERTY(int sarvoVersionNumber READ sarvoVersionNumber CONSTANT)
    Q_PROPERTY(QString sarvoVersion READ sarvoVersion CONSTANT)
    Q_PROPERTY(QString sarvoVersionRef READ sarvoVersionRef CONSTANT)
    Q_PROPERTY(int sarvoBuildId READ sarvoBuildId CONSTANT)
    Q_PROPERTY(QString sarvoBuildBranch READ sarvoBuildBranch CONSTANT)
    Q_PROPERTY(QString sarvoBuildDate READ sarvoBuildDate CONSTANT)
    Q_PROPERTY(QVariantMap env READ environment CONSTANT)
    Q_PROPERTY(bool gamePaused READ gamePaused NOTIFY gamePausedChanged)

public:
    // The numbers are visible to script code, so a new entry should take a new number and not
    // shift these.
    enum ScreenOrientation {
        ScreenOrientationPortrait = 0,
        ScreenOrientationLandscape = 1,
        ScreenOrientationAuto = 2,
        ScreenOrientationSensorPortrait = 3,
        ScreenOrientationSensorLandscape = 4,
    };
    Q_ENUM(ScreenOrientation)

    enum Platform {
        Unknown = 0,
        IOS = 1,
        Android = 2,
        Mac = 3,
        Windows = 4,
        Symbian = 5,
        Meego = 6,
        Linux = 7,
        BlackBerry = 8,
        WindowsPhone = 9,
        WindowsRT = 10,
        TvOS = 11,
        QNX = 12,
        EmbeddedLinux = 13,
        Wasm = 14,
    };
    // Registers the names with the meta-object system, so that a value can be turned into its name
    // and back at run time.
    Q_ENUM(Platform)

    System(QQmlEngine *engine, QObject *parent);

    bool debugBuild() const { return m_debugBuild; }
    bool publishBuild() const { return m_publishBuild; }
    bool logOutputEnabled() const { return m_logOutputEnabled; }
    void setLogOutputEnabled(bool enabled);
    ScreenOrientation screenOrientation() const { return m_screenOrientation; }
    QString appIdentifier() const { return m_appIdentifier; }
    int appVersionCode() const { return m_appVersionCode; }
    QString appVersionName() const { return m_appVersionName; }

    Platform platform() const { return m_platform; }
    bool desktopPlatform() const { return m_desktopPlatform; }
    QString osType() const;
    QString osVersion() const;
    // A fixed figure that is not asked of the graphics driver.
    int maxTextureSize() const { return 2048; }
    bool cocosRenderer() const { return m_cocosRenderer; }
    // The property is CONSTANT, so a binding that has already read it does not update; call this
    // before QML reads the value.
    void setCocosRendererEnabled(bool enabled) { m_cocosRenderer = enabled; }
    QString macAddress() const { return m_macAddress; }
    QString udid() const { return m_udid; }
    // Not const, because the first call fills m_qtVersion.
    QString runtimeQtVersion();
    int sarvoVersionNumber() const;
    QString sarvoVersion() const;
    QString sarvoVersionRef() const;
    int sarvoBuildId() const;
    QString sarvoBuildBranch() const;
    QString sarvoBuildDate() const;
    QVariantMap environment() const { return m_env; }

    // Rebuilds the whole map behind env, so calling it again takes up variables changed since. The
    // engine is not used.
    void parseEnvironment(QQmlEngine *engine);
    QString getMacAddress() const;
    QString getUdid() const;

    // Parses one JSON value of any kind (object, array, string, number, literal); an
    // invalid QVariant when the text is not exactly one JSON value.
    static QVariant parseJsonValue(const QString &text, bool *ok = nullptr);

    // The configuration value behind getConfigValue, for native code without a System.
    static QVariant configValue(const QString &configPath);
    static QVariantMap parseDocument(const QString &stringData);

    // The argument type is written with its class name because the meta-object system matches enum
    // types by their qualified names.
    Q_INVOKABLE bool isPlatform(System::Platform platform) const { return platform == m_platform; }
    Q_INVOKABLE void quit();
    Q_INVOKABLE QPointF pointFFromString(const QString &source) const;
    Q_INVOKABLE void captureScreenshot(const QString &fileName, float x, float y, float width,
                                       float height);
    Q_INVOKABLE QString typeOf(const QVariant &variant) const;
    Q_INVOKABLE QByteArray serialize(const QVariant &data, bool &success) const;
    Q_INVOKABLE QString stringify(const QVariant &data, const QStringList &includes = {}) const;
    Q_INVOKABLE QString stringifyObject(QObject *data,
                                        const QStringList &includedProperties = {}) const;
    Q_INVOKABLE QVariant qobject2qvariant(QObject *object,
                                          const QStringList &includedProperties) const;
    Q_INVOKABLE QVariantMap jsonMapWithPropertiesResolved(const QVariant &data,
                                                          const QStringList &includes,
                                                          QObject *sourceObject = nullptr) const;
    Q_INVOKABLE QVariantMap jsonMapForObjectWithPropertiesResolved(
            const QVariant &data, const QStringList &includes,
            QObject *sourceObject = nullptr) const;

    // Freezing and thawing a QML object tree (a game scene, for instance).
    bool gamePaused() const { return m_gamePaused; }
    Q_INVOKABLE void pauseGameForObject(QObject *object);
    Q_INVOKABLE void resumeGameForObject(QObject *object);
    Q_INVOKABLE void recreateSprite(QObject *object);
    // The result holds plain pointers, valid only while the objects live. Code that keeps them
    // across events should wrap them in QPointer, as the pause lists do.
    QObjectList getAllChildrenInheritingType(const QStringList &classNames, QObject *object) const;
    bool objectInheritsClassName(const QString &className, QObject *object) const;

public slots:
    QVariant getConfigValue(const QString &configPath);
    QVariantMap parse(const QString &stringData);

signals:
    // Signals a real change of the flag; setting the same value again is silent.
    void logOutputEnabledChanged();
    // Emitted by every pause and resume call, even if gamePaused keeps its value, so a handler
    // must not count on an alternation.
    void gamePausedChanged();

private:
    // Expects data that plainVariant() has already unwrapped.
    QByteArray serializeVariant(const QVariant &data, bool *success) const;
    QObject *stepDriverFor(QObject *object) const;

    // Also holds an invalid value for each key looked up in vain, so the presence of a key here
    // does not mean that the file has it.
    static QVariantMap s_config;

    QString m_macAddress;
    // Derived from m_macAddress, so it has to be computed again if that ever changes.
    QString m_udid;
    QString m_qtVersion;
    QString m_appIdentifier;
    // Remains -1 when the configuration has no versioncode, which keeps that case apart from a
    // configured 0.
    int m_appVersionCode = -1;
    QString m_appVersionName;
    // No member assigns this after construction, so isPlatform() is true for Linux and false for
    // any other argument.
    Platform m_platform = Linux;
    ScreenOrientation m_screenOrientation = ScreenOrientationAuto;
    bool m_debugBuild = false;
    bool m_publishBuild = false;
    bool m_cocosRenderer = false;
    bool m_desktopPlatform = true;
    // Starts as true to match Qt's default message handler; the constructor compares with it
    // before switching the output for the publish stage.
    bool m_logOutputEnabled = true;
    QVariantMap m_env;

    // A plain flag and no counter: one resume ends the pause, however many pause calls came
    // before.
    bool m_gamePaused = false;
    // These five lists hold what was running at the pause. They are kept apart because each kind
    // is restarted in its own way: by start(), by resume(), or by setting the paused or running
    // property.
    QList<QPointer<QTimer>> m_pausedTimers;
    QList<QPointer<QAbstractAnimation>> m_pausedAnimations;
    // QML timers are held as QObject because their class is private to Qt; they are restarted by
    // invoking the start slot by name.
    QList<QPointer<QObject>> m_stoppedQmlTimers;
    QList<QPointer<QObject>> m_pausedQmlAnimations;
    QList<QPointer<QObject>> m_stoppedSprites;
};

// The publish stage's message handler: drops debug and info output, prints the rest to stderr.
void emptyMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
