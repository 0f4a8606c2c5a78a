#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class GlobalKeyForwarder;
class QFileSelector;
class QQmlEngine;
class System;
class TDStepDriver;
class TundoFileUtils;
class TundoScheduler;
class TundoTranslation;
class TundoUrlInterceptor;

// Turns a Qt application and a QML engine into the SDK's run-time: prepares the engine in
// one fixed order and publishes the SDK's services to QML.
class SarvoApplication : public QObject
{
    Q_OBJECT

public:
    explicit SarvoApplication(QObject *parent = nullptr);
    ~SarvoApplication() override;

    void initialize(QQmlEngine *engine);
    void initializeEngine(QQmlEngine *engine, const char *uri);
    void registerTypes(const char *uri);

    // The subsystems built on the core register their QML types through this hook, called
    // by registerTypes between the core's own types and its image providers, so that the
    // core needs to know none of them. `uri` is the second module name registerTypes got.
    using SubsystemTypeRegistrar = void (*)(const char *uri);
    static void setSubsystemTypeRegistrar(SubsystemTypeRegistrar registrar);
    static SubsystemTypeRegistrar subsystemTypeRegistrar();

    void addCustomImportPaths();
    QString adjustImportPathToCanonical(const QString &path) const;
    void addImportPath(const QString &path);

    void setDefaultContentScalingAndFileSelectors();
    void setContentScaleAndFileSelectors(double contentScale);
    void setFileSelectorList(const QStringList &list);

    double contentScale() const { return m_contentScale; }
    double scaleFactorForImages() const { return m_scaleFactorForImages; }
    QStringList fileSelectorList() const { return m_fileSelectorList; }
    QFileSelector *tundoFileSelector() const { return m_fileSelector; }
    QVariantMap contentScaleThresholds() const { return m_contentScaleThresholds; }
    void setContentScaleThresholds(const QVariantMap &thresholds)
    {
        m_contentScaleThresholds = thresholds;
    }

    void setMainQmlFileName(const QString &name);
    QString mainQmlFileName() const { return m_mainQmlFileName; }
    void setPreservePlatformFonts(bool preserve) { m_preservePlatformFonts = preserve; }
    QQmlEngine *qmlEngine() const { return m_engine; }

    System *system() const { return m_system; }
    TundoFileUtils *fileUtils() const { return m_fileUtils; }
    TundoScheduler *scheduler() const { return m_scheduler; }
    TDStepDriver *stepDriver() const { return m_stepDriver; }
    TundoTranslation *translation() const { return m_translation; }
    GlobalKeyForwarder *keyForwarder() const { return m_keyForwarder; }
    TundoUrlInterceptor *urlInterceptor() const { return m_urlInterceptor; }

    // The content scale for a screen of the given logical size and device pixel ratio.
    static double contentScaleForScreen(const QSizeF &logicalSize, double devicePixelRatio);

public slots:
    void objectCreatedHandler(QObject *object, const QUrl &url);
    void initializeWebChannel() { }

private:
    void setRootContextProperty(const QString &name, const QVariant &value);

    QQmlEngine *m_engine = nullptr;
    TundoScheduler *m_scheduler = nullptr;
    TDStepDriver *m_stepDriver = nullptr;
    System *m_system = nullptr;
    QStringList m_fileSelectorList;
    QString m_mainQmlFileName;
    GlobalKeyForwarder *m_keyForwarder = nullptr;
    TundoFileUtils *m_fileUtils = nullptr;
    TundoTranslation *m_translation = nullptr;
    TundoUrlInterceptor *m_urlInterceptor = nullptr;
    QFileSelector *m_fileSelector = nullptr;
    double m_contentScale = 0;
    double m_scaleFactorForImages = 0;
    QVariantMap m_contentScaleThresholds;
    bool m_preservePlatformFonts = false;
};

// Interpolates two lists of numbers element by element (for list-valued animations).
QVariant variantListInterpolator(const QVariantList &from, const QVariantList &to,
                                 qreal progress);
