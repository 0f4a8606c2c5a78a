/*
 * Prepares a QML engine for an application: names it from the configuration, sets the default
 * font, registers types and context properties, adds import paths, picks image variants for the
 * screen and installs the URL interceptor. The order matters. System comes first because the names
 * are read from it, registerTypes creates the m_fileUtils that later supplies the base URL, and
 * the scheduler must exist before the step driver that takes it. The chosen selectors reach the
 * interceptor through the shared m_fileSelector. With an application engine, the step driver
 * starts when a root object is reported.
 */
#include "sarvoapplication.h"

#include "assetimageprovider.h"
#include "dynamicnativeviewitem.h"
#include "fpsmeterbaseitem.h"
#include "globalkeyforwarder.h"
#include "nativeclassbridge.h"
#include "nativeobjectbridge.h"
#include "nativeobjectutils.h"
#include "nativeutils.h"
#include "nativeviewbinding.h"
#include "pdfpageprovider.h"
#include "system.h"
#include "tdstepdriver.h"
#include "tundofileutils.h"
#include "tundoquickkeyevent.h"
#include "tundoscheduler.h"
#include "tundotranslation.h"
#include "tundourlinterceptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSelector>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QScreen>
#include <QtQml>

#include <algorithm>
#include <cmath>

namespace {

// QML reports these texts when a document tries to create one of the types registered as
// uncreatable.
const char kSchedulerReason[] = "Creation of TundoScheduler is not allowed, this is set by the "
                                "system and only exists once in the application.";
const char kTranslationReason[] = "Creation of TundoTranslation is not allowed, this is set by "
                                  "the system and only exists once in the application.";
const char kNativeObjectReason[] = "This type is only created by NativeView methods and "
                                   "properties.";
const char kNativeClassReason[] = "This type is only created by NativeObjectUtils and NativeView "
                                  "methods and properties.";
const char kPublishingHint[] = "See the publishing notes in the README for how to build a "
                               "release.";

// setContentScaleAndFileSelectors reads these two keys back by name. A misspelt key would read as
// 0 there, not as an error.
QVariantMap thresholdEntry(const QVariant &scaleThreshold, const QVariant &factor)
{
    return { { QStringLiteral("scaleThreshold"), scaleThreshold },
             { QStringLiteral("internalContentScaleFactor"), factor } };
}

// Shared by the whole process and null by default, in which case registerTypes skips the call.
SarvoApplication::SubsystemTypeRegistrar s_subsystemTypeRegistrar = nullptr;

// ZeroConf is the "nativeUtils" context object under a second name. The application keeps
// owning it; the engine must not delete it as it does with provided singletons.
QObject *nativeUtilsProvider(QQmlEngine *engine, QJSEngine *)
{
    const QVariant property = engine->rootContext()->contextProperty(QStringLiteral("nativeUtils"));
    // Null when the property is missing or holds another type. The engine calls this at the first
    // use of ZeroConf, by which time registerTypes has set the property.
    auto *nativeUtils = qobject_cast<NativeUtils *>(property.value<QObject *>());
    if (nativeUtils)
        QJSEngine::setObjectOwnership(nativeUtils, QJSEngine::CppOwnership);
    return nativeUtils;
}

} // namespace

// Must be called before initialize, because registerTypes reads the pointer just once per run. A
// second call replaces the first registrar.
void SarvoApplication::setSubsystemTypeRegistrar(SubsystemTypeRegistrar registrar)
{
    s_subsystemTypeRegistrar = registrar;
}

SarvoApplication::SubsystemTypeRegistrar SarvoApplication::subsystemTypeRegistrar()
{
    return s_subsystemTypeRegistrar;
}

SarvoApplication::SarvoApplication(QObject *parent) : QObject(parent)
{
    qputenv("QV4_NO_SSA", "1");
    // Each entry pairs the content scale from which a variant is used with the factor its images
    // are drawn at. The hd2 images have factor 4 but come in from 2.8, so at a scale of 3 they are
    // shrunk instead of hd images being enlarged.
    m_contentScaleThresholds.insert(QStringLiteral("sd"), thresholdEntry(1, 1));
    m_contentScaleThresholds.insert(QStringLiteral("hd"), thresholdEntry(2, 2));
    m_contentScaleThresholds.insert(QStringLiteral("hd2"), thresholdEntry(2.8, 4));
}

SarvoApplication::~SarvoApplication()
{
    // The interceptor is created without a parent and the engine does not own it, so it is deleted
    // here. The engine must not resolve URLs through it afterwards.
    delete m_urlInterceptor;
}

void SarvoApplication::initialize(QQmlEngine *engine)
{
    // Qt Quick Controls fixes its style when it is first loaded, so this has to come before any
    // QML that imports it.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    initializeEngine(engine, "Tundo");
}

// uri is the module name for FpsMeterBase and for the subsystem registrar; the other types go
// under fixed module names.
void SarvoApplication::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // Set first, because registerTypes and setRootContextProperty use it without a null check.
    m_engine = engine;
    m_system = new System(engine, this);

    // Qt builds per-application folders from this name, so a changed title in the configuration
    // also moves them.
    QCoreApplication::setApplicationName(m_system->getConfigValue(QStringLiteral("title")).toString());
    QCoreApplication::setOrganizationDomain(
            m_system->getConfigValue(QStringLiteral("identifier")).toString());
    QCoreApplication::setApplicationVersion(
            m_system->getConfigValue(QStringLiteral("versionname")).toString());

    if (!m_preservePlatformFonts) {
        QFont font;
        font.setPixelSize(14);
        const QString fontFile = TundoFileUtils().findFileOrDirectoryIncludingResources(
                QStringLiteral("qml/Tundo/fonts/pts-regular.ttf"));
        // A missing file takes the same -1 that addApplicationFont returns on failure, so one test
        // covers both. The 14 pixel size is then still applied, with the default family.
        const int id = fontFile.isEmpty() ? -1 : QFontDatabase::addApplicationFont(fontFile);
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                font.setFamily(families.first());
        }
        QGuiApplication::setFont(font);
    }

    registerTypes(uri);

    m_scheduler = new TundoScheduler(this);
    setRootContextProperty(QStringLiteral("tundoScheduler"), QVariant::fromValue(m_scheduler));

    m_translation = new TundoTranslation(this, false);
    setRootContextProperty(QStringLiteral("translation"), QVariant::fromValue(m_translation));
    qmlRegisterUncreatableType<TundoTranslation>("Tundo", 1, 0, "TundoTranslation",
                                                 QString::fromLatin1(kTranslationReason));
    // The same class under a second module and name, so documents importing either module can
    // refer to it.
    qmlRegisterUncreatableType<TundoTranslation>("Sarvo", 4, 0, "SarvoTranslation",
                                                 QString::fromLatin1(kTranslationReason));

    m_keyForwarder = new GlobalKeyForwarder(this);
    setRootContextProperty(QStringLiteral("globalKeyForwarder"),
                           QVariant::fromValue(m_keyForwarder));

    m_stepDriver = new TDStepDriver(m_scheduler);
    setRootContextProperty(QStringLiteral("stepDriver"),
                           QVariant::fromValue(static_cast<QObject *>(m_stepDriver)));

    addCustomImportPaths();
    // Creates m_fileSelector by way of setFileSelectorList, so it must run before the interceptor
    // is given that pointer.
    setDefaultContentScalingAndFileSelectors();

    if (!m_urlInterceptor)
        m_urlInterceptor = new TundoUrlInterceptor;
    m_urlInterceptor->setFileSelector(m_fileSelector);
    const QString base = QStringLiteral("%1/").arg(m_fileUtils->engineBaseUrlPath());
    engine->setBaseUrl(QUrl(base));
    m_urlInterceptor->setBasePath(base);
    engine->addUrlInterceptor(m_urlInterceptor);

    // Only an application engine announces its root objects; the test runner's engines
    // do not, and the step driver is then started by whoever needs it.
    if (auto *applicationEngine = qobject_cast<QQmlApplicationEngine *>(engine))
        connect(applicationEngine, &QQmlApplicationEngine::objectCreated, this,
                &SarvoApplication::objectCreatedHandler);

    // This replaces rules set by earlier calls of setFilterRules; the QT_LOGGING_RULES environment
    // variable still takes precedence.
    QLoggingCategory::setFilterRules(
            QStringLiteral("qt.network.ssl.warning=false\nqt.qml.connections=false\n"));
}

void SarvoApplication::registerTypes(const char *uri)
{
    auto *nativeUtils = new NativeUtils(m_engine, this);
    m_fileUtils = new TundoFileUtils(this);

    // Registered by instance, so the type names and the context properties below lead to the same
    // objects. Such an instance can serve only one engine.
    qmlRegisterSingletonInstance("Sarvo", 4, 0, "NativeUtils", nativeUtils);
    qmlRegisterSingletonInstance("Sarvo", 4, 0, "FileUtils", m_fileUtils);
    qmlRegisterSingletonInstance("Sarvo", 4, 0, "System", m_system);
    qmlRegisterSingletonInstance("SarvoInternal", 4, 0, "System", m_system);
    setRootContextProperty(QStringLiteral("nativeUtils"), QVariant::fromValue(nativeUtils));
    setRootContextProperty(QStringLiteral("fileUtils"), QVariant::fromValue(m_fileUtils));
    setRootContextProperty(QStringLiteral("system"), QVariant::fromValue(m_system));
    qRegisterMetaType<EdgeInset>("EdgeInset");
    qmlRegisterSingletonType<NativeUtils>("Sarvo", 4, 0, "ZeroConf", nativeUtilsProvider);

    qmlRegisterUncreatableType<TundoScheduler>("Sarvo", 4, 0, "TundoScheduler",
                                               QString::fromLatin1(kSchedulerReason));
    // Has no QML name: documents can read the properties of an event they are handed but cannot
    // declare one.
    qmlRegisterAnonymousType<TundoQuickKeyEvent>("Sarvo", 4);

    qmlRegisterType<DynamicNativeViewItem>("Sarvo", 4, 0, "NativeView");
    qmlRegisterType<NativeViewBinding>("Sarvo", 4, 0, "NativeViewBinding");
    qmlRegisterUncreatableType<NativeObjectBridge>("Sarvo", 4, 0, "NativeObject",
                                                   QString::fromLatin1(kNativeObjectReason));
    qmlRegisterUncreatableType<NativeClassBridge>("Sarvo", 4, 0, "NativeClass",
                                                  QString::fromLatin1(kNativeClassReason));
    qmlRegisterSingletonType<NativeObjectUtils>("Sarvo", 4, 0, "NativeObjectUtils",
                                                NativeObjectUtils::provide);

    qmlRegisterType<FpsMeterBaseItem>(uri, 4, 0, "FpsMeterBase");
    qmlRegisterType<FpsMeterBaseItem>("Sarvo", 4, 0, "FpsMeterBase");
    if (s_subsystemTypeRegistrar)
        s_subsystemTypeRegistrar(uri);

    m_engine->addImageProvider(QStringLiteral("imageasset"), new AssetImageProvider);
    m_engine->addImageProvider(QStringLiteral("pdfpage"), new PdfPageProvider);
}

// Needs m_engine, so it can be used only once initializeEngine has stored it; setMainQmlFileName
// tests for that itself.
void SarvoApplication::setRootContextProperty(const QString &name, const QVariant &value)
{
    m_engine->rootContext()->setContextProperty(name, value);
}

void SarvoApplication::addCustomImportPaths()
{
    TundoFileUtils files;
    const QString qmlPath = files.findFileOrDirectoryIncludingResources(QStringLiteral("qml"));
    const QString pluginsPath =
            files.findFileOrDirectoryIncludingResources(QStringLiteral("plugins"));

    QStringList entries { qmlPath };
    // Avoids listing the resource folder twice when the search has already ended there.
    if (qmlPath != QLatin1String(":/qml"))
        entries.append(QStringLiteral(":/qml"));
    // The engine puts each added path at the front, so adding in reverse leaves qmlPath ahead of
    // :/qml and files on disk win over built-in ones.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        addImportPath(*it);

    // setImportPathList replaces the whole list, so the current one is extended. Appended last,
    // the plugins folder is searched after the others.
    QStringList paths = m_engine->importPathList();
    paths.append(adjustImportPathToCanonical(pluginsPath));
    m_engine->setImportPathList(paths);
}

QString SarvoApplication::adjustImportPathToCanonical(const QString &path) const
{
    const QUrl url(path);
    if (url.scheme() == QLatin1String("file"))
        return url.toLocalFile();
    if (path.startsWith(QLatin1Char(':')))
        return QString(QStringLiteral("qrc") + path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A path without a scheme counts as relative, even /opt/x, and a one-letter scheme is a drive
    // such as C:. canonicalPath resolves symbolic links and is empty for a folder that does not
    // exist.
    if (url.isRelative() || (url.scheme().size() == 1 && QFileInfo::exists(path)))
        return QDir(path).canonicalPath();
    QString normalized = path;
    return normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void SarvoApplication::addImportPath(const QString &path)
{
    m_engine->addImportPath(TundoFileUtils().findFileOrDirectoryIncludingResources(path));
}

// Uses the longer side in device pixels, so rotating the screen changes nothing. 1920x1080 at
// ratio 1 gives 1920 / 480 = 4, and 400x800 at ratio 2 gives 1600 / 480 = 3.33. Small screens, and
// the invalid size used when there is no screen, end at 1.
double SarvoApplication::contentScaleForScreen(const QSizeF &logicalSize, double devicePixelRatio)
{
    const int width = int(logicalSize.width() * devicePixelRatio + 0.5);
    const int height = int(logicalSize.height() * devicePixelRatio + 0.5);
    return std::max(1.0, std::max(width, height) / 480.0);
}

void SarvoApplication::setDefaultContentScalingAndFileSelectors()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSizeF size = screen ? QSizeF(screen->size()) : QSizeF();
    setContentScaleAndFileSelectors(contentScaleForScreen(size, ratio));
    setRootContextProperty(QStringLiteral("defaultSceneWidth"), 480);
    setRootContextProperty(QStringLiteral("defaultSceneHeight"), 320);
    // Qt's value counts logical pixels, so the ratio turns it into device pixels: 96 at ratio 2
    // gives 192. Without a screen it is 0.
    setRootContextProperty(QStringLiteral("screenDpi"),
                           (screen ? screen->physicalDotsPerInch() : 0.0) * ratio);
}

void SarvoApplication::setContentScaleAndFileSelectors(double contentScale)
{
    // Sorted from the highest fitting threshold down, since the table itself is not ordered by
    // threshold. With the default table a scale of 3 gives hd2, hd, sd with factor 4 and inverse
    // 0.25; a scale of 2.5 gives hd, sd with factor 2 and inverse 0.5.
    QStringList chosen;
    QList<double> chosenThresholds;
    for (auto it = m_contentScaleThresholds.cbegin(); it != m_contentScaleThresholds.cend(); ++it) {
        const double threshold =
                it.value().toMap().value(QStringLiteral("scaleThreshold")).toDouble();
        if (threshold > contentScale)
            continue;
        qsizetype position = 0;
        // Passing equal thresholds as well keeps such entries in the order the table yields them.
        while (position < chosenThresholds.size() && chosenThresholds.at(position) >= threshold)
            ++position;
        chosen.insert(position, it.key());
        chosenThresholds.insert(position, threshold);
    }

    double factor = 0;
    if (!chosen.isEmpty()) {
        factor = m_contentScaleThresholds.value(chosen.first())
                         .toMap()
                         .value(QStringLiteral("internalContentScaleFactor"))
                         .toDouble();
        setRootContextProperty(QStringLiteral("fileSelectorForImages"), chosen.first());
    }
    setRootContextProperty(QStringLiteral("fileSelectorListForImages"), chosen);
    setFileSelectorList(chosen);

    // A scale below every threshold chooses no image variant: the base images are used, at
    // their own size, rather than an infinite inverse factor.
    const double imageFactor = factor > 0 ? factor : 1.0;
    setRootContextProperty(QStringLiteral("internalContentScaleFactorForImages"),
                           1.0 / imageFactor);
    setRootContextProperty(QStringLiteral("contentScaleFactorForImages"), imageFactor);
    setRootContextProperty(QStringLiteral("contentScaleFactorDefault"), contentScale);
    m_contentScale = contentScale;
    m_scaleFactorForImages = imageFactor;
}

void SarvoApplication::setFileSelectorList(const QStringList &list)
{
    m_fileSelectorList = list;
    // Created once and then updated in place, because the interceptor holds this pointer and would
    // not learn of a replacement.
    if (!m_fileSelector)
        m_fileSelector = new QFileSelector(this);
    // Earlier selectors take priority: with hd2, hd, sd a file in +hd2 is chosen first, then one
    // in +hd, then one in +sd.
    m_fileSelector->setExtraSelectors(list);
}

void SarvoApplication::setMainQmlFileName(const QString &name)
{
    TundoFileUtils files;
    QString resolved = files.findFileOrDirectoryIncludingResources(name);
    // On failure the earlier file name stays in force.
    if (resolved.isEmpty()) {
        qWarning() << "Sarvo [ERROR]: The mainQmlFile could not be found:" << name;
        return;
    }
    if (!QDir::isRelativePath(resolved))
        resolved = files.getUrlByAddingSchemeToFilename(resolved).toString();
    m_mainQmlFileName = resolved;
    // Resources may be spelled :/ or qrc:/, and both count as built in. Before initialization
    // m_system is null and the check is passed over.
    if (!resolved.startsWith(QLatin1String(":/")) && !resolved.startsWith(QLatin1String("qrc:/"))
        && m_system && m_system->publishBuild()) {
        const QString rule(37, QLatin1Char('#'));
        qWarning().noquote() << "\n\n" + rule
                        + "\nSarvo [WARNING]: You are running in \"publish\" stage, but your QML "
                          "files are not loaded from RESOURCES but with DEPLOYMENTFOLDERS. To "
                          "protect your source code, perform the following steps: "
                        + QString::fromLatin1(kPublishingHint) + "\n" + rule + "\n\n";
    }
    if (m_engine)
        setRootContextProperty(QStringLiteral("mainQmlFileName"), resolved);
}

void SarvoApplication::objectCreatedHandler(QObject *object, const QUrl &url)
{
    Q_UNUSED(url)
    const QQmlContext *context = object ? QQmlEngine::contextForObject(object) : nullptr;
    // QQmlApplicationEngine reports a failed load with a null object, which leaves context null
    // and skips the hints.
    if (context && context->engine()) {
        const QQmlContext *root = context->engine()->rootContext();
        // Defining this root property with a valid value silences both hints. Otherwise the test
        // stage gets the first and a debug build in the publish stage the second; a publish
        // release build logs neither.
        if (!root->contextProperty(QStringLiteral("tundoQmlLifeContextProperty")).isValid()) {
            if (m_system && !m_system->publishBuild())
                qWarning().noquote()
                        << "Sarvo [INFO]: Starting in \"test\" stage. For publishing, build in "
                           "release mode and set the stage \"publish\" in qml/config.json. "
                                + QString::fromLatin1(kPublishingHint);
            else if (m_system && m_system->debugBuild())
                qWarning().noquote()
                        << "Sarvo [INFO]: Starting in Debug mode with \"publish\" stage. Warning: "
                           "Make sure to change to Release mode for publishing your app. "
                                + QString::fromLatin1(kPublishingHint);
        }
    }
    // Kept outside the conditions above, so the driver starts whether or not a hint was due.
    if (m_stepDriver)
        m_stepDriver->start();
}

// Blends two number lists entry by entry; the result has the length of from. Where to is shorter,
// the start value stays: [0, 10] towards [10] at 0.5 gives [5, 10]. Progress is not clamped, so an
// easing curve that overshoots to 1.1 takes the first entry to 11.
QVariant variantListInterpolator(const QVariantList &from, const QVariantList &to, qreal progress)
{
    QVariantList result;
    result.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i) {
        const double a = from.at(i).toDouble();
        const double b = i < to.size() ? to.at(i).toDouble() : a;
        result.append(a + (b - a) * progress);
    }
    return result;
}
