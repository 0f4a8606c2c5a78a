/*
 * Gathers facts about the process, its host and qml/config.json at construction, and gives QML
 * JSON conversion and the freezing of object trees. The constructor reads the environment, then
 * the configuration, whose stage value picks the Qt message handler, and last the hardware
 * address, from which the device id is hashed. Configuration lookups share one process-wide map,
 * which the first lookup fills from the file. Pausing records what it stopped in member lists, and
 * resuming replays and clears them, so the two calls belong together.
 */
#include "system.h"

#include "tundofileutils.h"

#include <QColor>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLibraryInfo>
#include <QMetaProperty>
#include <QNetworkInterface>
#include <QProcessEnvironment>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSysInfo>
#include <QUrl>
#include <QVersionNumber>

#include <cstdio>
#include <cstdlib>
#include <utility>

#ifndef SARVO_BUILD_BRANCH
// Used when the build defines no branch. A value given by the build must be a string literal,
// quotes included, because sarvoBuildBranch() wraps it in QStringLiteral.
#define SARVO_BUILD_BRANCH "main"
#endif

namespace {

const QVersionNumber kSarvoVersion(4, 0, 1);
const char kSarvoVersionRef[] = "85dddcbad";
const int kSarvoBuildId = 3941;
const char kSarvoBuildDate[] = "2023-03-14.10:41:44.+0100";

// Script values can arrive wrapped in a QJSValue, whose own metatype hides what they hold.
// Unwrapped, a script array is a QVariantList and a plain object a QVariantMap, which typeOf() and
// serializeVariant() recognise.
QVariant plainVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// The match is exact and case-sensitive, so an absent key, an empty text and "Portrait" all end in
// ScreenOrientationAuto.
System::ScreenOrientation orientationFromText(const QString &text)
{
    if (text == QLatin1String("portrait"))
        return System::ScreenOrientationPortrait;
    if (text == QLatin1String("landscape"))
        return System::ScreenOrientationLandscape;
    if (text == QLatin1String("sensorPortrait"))
        return System::ScreenOrientationSensorPortrait;
    if (text == QLatin1String("sensorLandscape"))
        return System::ScreenOrientationSensorLandscape;
    return System::ScreenOrientationAuto;
}

// Qt leaves file and function null in a message context that carries no source information, and
// printing a null pointer with %s is undefined behaviour.
const char *orEmpty(const char *text)
{
    return text ? text : "";
}

} // namespace

QVariantMap System::s_config;

// Qt calls the handler in whichever thread logged the message, so it works on its arguments and
// locals alone.
void emptyMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = message.toLocal8Bit();
    const char *format = nullptr;
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        return;
    case QtWarningMsg:
        format = "Warning: %s (%s:%u, %s)\n";
        break;
    case QtCriticalMsg:
        format = "Critical: %s (%s:%u, %s)\n";
        break;
    case QtFatalMsg:
        format = "Fatal: %s (%s:%u, %s)\n";
        break;
    }
    // context.line is an int while the formats print it with %u, hence the cast.
    std::fprintf(stderr, format, text.constData(), orEmpty(context.file),
                 static_cast<unsigned>(context.line), orEmpty(context.function));
    // abort() ends the process without running destructors or exit handlers, so the message has to
    // be printed before it.
    if (type == QtFatalMsg)
        std::abort();
}

// The order matters in two places: the stage must be read before a message handler is chosen, and
// m_macAddress must be set before getUdid() hashes it. Warnings raised while the configuration
// loads therefore still go to the previously installed handler.
System::System(QQmlEngine *engine, QObject *parent) : QObject(parent)
{
    parseEnvironment(engine);
    // Tells how the Qt library in use was built, not how the application was.
    m_debugBuild = QLibraryInfo::isDebugBuild();
    m_screenOrientation = orientationFromText(getConfigValue(QStringLiteral("orientation")).toString());
    m_appIdentifier = getConfigValue(QStringLiteral("identifier")).toString();
    // An absent key gives an invalid QVariant, which toInt() would turn into 0; the check keeps
    // the default of -1 instead.
    const QVariant versionCode = getConfigValue(QStringLiteral("versioncode"));
    if (versionCode.isValid())
        m_appVersionCode = versionCode.toInt();
    const QVariant versionName = getConfigValue(QStringLiteral("versionname"));
    if (versionName.isValid())
        m_appVersionName = versionName.toString();
    // Only the exact text "publish" counts; with an absent stage the build is treated as
    // unpublished and keeps its full log output.
    m_publishBuild = getConfigValue(QStringLiteral("stage")).toString() == QLatin1String("publish");

    if (m_publishBuild) {
        qInstallMessageHandler(emptyMessageHandler);
        if (m_logOutputEnabled) {
            m_logOutputEnabled = false;
            emit logOutputEnabledChanged();
        }
    } else {
        // A null handler restores Qt's default one.
        qInstallMessageHandler(nullptr);
        if (!m_logOutputEnabled) {
            m_logOutputEnabled = true;
            emit logOutputEnabledChanged();
        }
    }

    m_macAddress = getMacAddress();
    m_udid = getUdid();
}

// The handler is process-wide and is installed before the comparison, so a call with an unchanged
// value still replaces a handler that other code has set meanwhile. Only the signal depends on a
// real change.
void System::setLogOutputEnabled(bool enabled)
{
    qInstallMessageHandler(enabled ? nullptr : emptyMessageHandler);
    if (enabled == m_logOutputEnabled)
        return;
    m_logOutputEnabled = enabled;
    emit logOutputEnabledChanged();
}

QVariant System::getConfigValue(const QString &configPath) { return configValue(configPath); }

// The key is compared as a whole with the top-level names of the file: "a.b" looks for a member
// spelled that way and does not descend into "a".
QVariant System::configValue(const QString &configPath)
{
    // An empty map stands for "not loaded yet".
    if (s_config.isEmpty()) {
        TundoFileUtils files;
        const QString path =
                files.findFileOrDirectoryIncludingResources(QStringLiteral("qml/config.json"));
        const QString text = path.isEmpty() ? QString() : files.readFile(path);
        if (!text.isEmpty())
            s_config = parseDocument(text);
        else
            qWarning("Sarvo [WARNING]: Can't find config.json file");
    }
    auto it = s_config.find(configPath);
    if (it == s_config.end()) {
        // Storing the absent key leaves the map non-empty even if the file was missing or
        // malformed, so the next lookup repeats neither the search nor its warning. The stored
        // value is invalid, so asking again gives the same answer as the first time.
        s_config.insert(configPath, QVariant());
        return QVariant();
    }
    return it.value();
}

QVariantMap System::parse(const QString &stringData) { return parseDocument(stringData); }

// Malformed text gives a warning and an empty map. Valid JSON with an array at the top gives an
// empty map without a warning, because a list does not convert to a map.
QVariantMap System::parseDocument(const QString &stringData)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stringData.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "Sarvo [ERROR]: Could not parse JSON document:" << stringData;
    return document.toVariant().toMap();
}

QVariant System::parseJsonValue(const QString &text, bool *ok)
{
    // QJsonDocument only takes objects and arrays at the top level; a one-element array
    // around the text admits every JSON value and nothing else.
    QJsonParseError error;
    const QJsonDocument document =
            QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    // For "5" the wrapped text is [5], with one element, and 5 is returned. Empty text gives []
    // and "1,2" gives [1,2]; both parse without error, and only the size test rejects them.
    const bool parsed = error.error == QJsonParseError::NoError && document.isArray()
            && document.array().size() == 1;
    if (ok)
        *ok = parsed;
    if (!parsed)
        return QVariant();
    return document.array().first().toVariant();
}

// Values that read as JSON are stored typed: "1" as a number, "true" as a boolean, "[1,2]" as a
// list. Others, such as "/usr/bin" or an empty value, remain text.
void System::parseEnvironment(QQmlEngine *engine)
{
    Q_UNUSED(engine)
    m_env.clear();
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList names = environment.keys();
    for (const QString &name : names) {
        const QString value = environment.value(name);
        bool ok = false;
        const QVariant parsed = parseJsonValue(value, &ok);
        m_env.insert(name, ok ? parsed : QVariant(value));
    }
}

// Takes the first match in the order the system lists its interfaces, so a changed set of adapters
// can change the address and with it the id from getUdid(). If no interface qualifies, the result
// is empty.
QString System::getMacAddress() const
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QString address = interface.hardwareAddress();
        if (!address.isEmpty())
            return address;
    }
    return QString();
}

// Seed 0 leaves out the random per-process seed that QHash uses, so equal addresses give equal ids
// from run to run with the same Qt library.
QString System::getUdid() const
{
    return QString::number(static_cast<quint64>(qHash(m_macAddress, 0)));
}

// On Linux, Qt reports the distribution's identifier here and not the kernel name, so comparing
// the result with "linux" is no platform test.
QString System::osType() const
{
    return QSysInfo::productType();
}

QString System::osVersion() const
{
    return QSysInfo::productVersion();
}

// qVersion() reports the library loaded at run time, which can be newer than the headers the code
// was built with.
QString System::runtimeQtVersion()
{
    if (m_qtVersion.isEmpty())
        m_qtVersion = QString::fromLatin1(qVersion());
    return m_qtVersion;
}

// Joins the parts as decimal digits without padding: 4, 0 and 1 give "401" and so 401.
int System::sarvoVersionNumber() const
{
    const QString digits = QStringLiteral("%1%2%3")
                                   .arg(kSarvoVersion.majorVersion())
                                   .arg(kSarvoVersion.minorVersion())
                                   .arg(kSarvoVersion.microVersion());
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? number : 0;
}

QString System::sarvoVersion() const
{
    return kSarvoVersion.toString();
}

QString System::sarvoVersionRef() const
{
    return QString::fromLatin1(kSarvoVersionRef);
}

int System::sarvoBuildId() const
{
    return kSarvoBuildId;
}

QString System::sarvoBuildBranch() const
{
    return QStringLiteral(SARVO_BUILD_BRANCH);
}

QString System::sarvoBuildDate() const
{
    return QString::fromLatin1(kSarvoBuildDate);
}

// std::exit() runs exit handlers and static destructors, but the event loop does not return and
// objects on the stack of main() are not destroyed.
void System::quit()
{
    std::exit(0);
}

QPointF System::pointFFromString(const QString &source) const
{
    const QStringList parts = source.split(QLatin1Char(','));
    if (parts.size() != 2)
        return QPointF(0, 0);
    bool okX = false;
    bool okY = false;
    const double x = parts.at(0).trimmed().toDouble(&okX);
    const double y = parts.at(1).trimmed().toDouble(&okY);
    if (!okX || !okY)
        return QPointF(0, 0);
    return QPointF(x, y);
}

void System::captureScreenshot(const QString &fileName, float x, float y, float width,
                               float height)
{
    Q_UNUSED(fileName)
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(width)
    Q_UNUSED(height)
    qWarning("Sarvo [ERROR]: System::captureScreenshot() is not supported in Sarvo 4.0 yet");
}

QString System::typeOf(const QVariant &input) const
{
    const QVariant variant = plainVariant(input);
    // An undefined script value unwraps to an invalid variant and a script null to a Nullptr one;
    // both are reported as "null".
    if (!variant.isValid())
        return QStringLiteral("null");
    // Exact types come first because the conversion tests further down are broad: a QString, a
    // bool and a double can all convert to qlonglong and would otherwise be called "number".
    switch (variant.metaType().id()) {
    case QMetaType::QVariantList:
        return QStringLiteral("list");
    case QMetaType::QStringList:
        return QStringLiteral("stringlist");
    case QMetaType::QVariantHash:
        return QStringLiteral("hash");
    case QMetaType::QVariantMap:
        return QStringLiteral("map");
    case QMetaType::QString:
        return QStringLiteral("string");
    case QMetaType::QByteArray:
        return QStringLiteral("bytearray");
    case QMetaType::Double:
        return QStringLiteral("double");
    case QMetaType::Bool:
        return QStringLiteral("boolean");
    case QMetaType::ULongLong:
        return QStringLiteral("number");
    case QMetaType::QPointF:
        return QStringLiteral("point");
    case QMetaType::QColor:
        return QStringLiteral("color");
    case QMetaType::QUrl:
        return QStringLiteral("url");
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    default:
        break;
    }
    // Catches the remaining numeric types, so an int is a "number" while a double is a "double".
    // canConvert() judges the type, not the value held.
    if (variant.canConvert<qlonglong>())
        return QStringLiteral("number");
    if (variant.canConvert<QString>())
        return QStringLiteral("string");
    return QStringLiteral("null");
}

// Admits only the containers that can form a top-level JSON document; a number or a plain text
// sets *success to false and gives an empty result. The pointer is written without a check, so it
// must not be null.
QByteArray System::serializeVariant(const QVariant &data, bool *success) const
{
    const int type = data.metaType().id();
    const bool container = type == QMetaType::QVariantMap || type == QMetaType::QVariantHash
            || type == QMetaType::QVariantList || type == QMetaType::QStringList;
    const QJsonDocument document = container ? QJsonDocument::fromVariant(data) : QJsonDocument();
    *success = container && !document.isNull();
    if (!*success)
        return QByteArray();
    return document.toJson(QJsonDocument::Compact);
}

// Unwraps first, since serializeVariant() would reject a QJSValue as no container.
QByteArray System::serialize(const QVariant &data, bool &success) const
{
    return serializeVariant(plainVariant(data), &success);
}

QString System::stringify(const QVariant &input, const QStringList &includes) const
{
    const QVariant data = plainVariant(input);
    bool success = false;
    if (includes.isEmpty()) {
        const QByteArray json = serializeVariant(data, &success);
        if (!success) {
            qWarning().noquote() << "Sarvo [ERROR]: serializeData can't load " + data.toString();
            return QString();
        }
        return QString::fromUtf8(json);
    }

    // The text is assembled by hand, so the members follow the order of includes, not the sorted
    // order of the map: for { a: [1], b: [2] } and includes b, a it is { "b" : [2], "a" : [1] }.
    const QVariantMap map = data.toMap();
    QByteArray json = "{";
    for (int i = 0; i < includes.size(); ++i) {
        const QString &key = includes.at(i);
        json += " \"" + key.toUtf8() + "\" : ";
        // An entry can itself hold a QJSValue, which unwrapping the outer value does not reach
        // when that was a native map.
        const QVariant entry = plainVariant(map.value(key));
        const QByteArray part = serializeVariant(entry, &success);
        if (success)
            json += part;
        else
            qWarning().noquote() << "Sarvo [ERROR]: SerializeData can't load " + entry.toString();
        // JSON allows no comma after the last member.
        if (i + 1 < includes.size())
            json += ",";
    }
    json += " }";
    return QString::fromUtf8(json);
}

// The list serves twice: it limits which properties are read and then sets their order in the
// text.
QString System::stringifyObject(QObject *data, const QStringList &includedProperties) const
{
    return stringify(qobject2qvariant(data, includedProperties), includedProperties);
}

// Inherited properties count too, objectName among them. An empty list selects every readable
// property, and a name the object lacks is ignored. Each read runs the property's getter.
QVariant System::qobject2qvariant(QObject *object, const QStringList &includedProperties) const
{
    if (!object)
        return QVariant();
    QVariantMap map;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (!includedProperties.isEmpty() && !includedProperties.contains(name))
            continue;
        if (property.isReadable())
            map.insert(name, property.read(object));
    }
    return map;
}

QVariantMap System::jsonMapWithPropertiesResolved(const QVariant &, const QStringList &,
                                                  QObject *) const
{
    return QVariantMap();
}

QVariantMap System::jsonMapForObjectWithPropertiesResolved(const QVariant &, const QStringList &,
                                                           QObject *) const
{
    return QVariantMap();
}

// Pausing and resuming object trees. The QML types involved (Timer, the animations and the
// sprites) are private classes of Qt Quick, so they are recognised by class name and driven
// through their properties and slots.

namespace {

// qt_metacast() also answers for base classes, so a derived type is found under the name of its
// base. A null object gives false.
bool inheritsClassName(QObject *object, const QString &className)
{
    return object && object->qt_metacast(className.toLocal8Bit().constData()) != nullptr;
}

} // namespace

bool System::objectInheritsClassName(const QString &className, QObject *object) const
{
    return inheritsClassName(object, className);
}

// Tests the object itself and then its descendants, parents ahead of children, along QObject
// ownership and not the visual tree. An object matching two of the names is listed twice.
QObjectList System::getAllChildrenInheritingType(const QStringList &classNames,
                                                 QObject *object) const
{
    QObjectList result;
    if (!object)
        return result;
    for (const QString &className : classNames) {
        if (inheritsClassName(object, className))
            result.append(object);
    }
    const QObjectList children = object->children();
    for (QObject *child : children)
        result.append(getAllChildrenInheritingType(classNames, child));
    return result;
}

// Reaches the driver through the engine of the object's QML context, so a null object, or one
// without such a context, gives a warning and null.
QObject *System::stepDriverFor(QObject *object) const
{
    const QQmlContext *context = object ? QQmlEngine::contextForObject(object) : nullptr;
    if (!context || !context->engine()) {
        qWarning("Sarvo [ERROR]: System: Context was not found in Context Property!");
        return nullptr;
    }
    QObject *driver = context->engine()
                          ->rootContext()
                          ->contextProperty(QStringLiteral("stepDriver"))
                          .value<QObject *>();
    if (!driver)
        qWarning("Sarvo [ERROR]: System: Sarvo Scheduler was not found in Context Property!");
    return driver;
}

// Records only what was running, so that resumeGameForObject() leaves alone whatever was idle
// before. A second call before the resume finds the recorded objects stopped and does not add them
// again.
void System::pauseGameForObject(QObject *object)
{
    if (object) {
        // findChildren() leaves out the object itself, while getAllChildrenInheritingType()
        // further down includes it.
        const QList<QObject *> descendants = object->findChildren<QObject *>();
        for (QObject *candidate : descendants) {
            if (candidate->inherits("QQmlTimer") && candidate->property("running").toBool()) {
                QMetaObject::invokeMethod(candidate, "stop", Qt::DirectConnection);
                m_stoppedQmlTimers.append(candidate);
            }
        }
        const QList<QTimer *> timers = object->findChildren<QTimer *>();
        for (QTimer *timer : timers) {
            if (timer->isActive()) {
                timer->stop();
                m_pausedTimers.append(timer);
            }
        }
        const QList<QAbstractAnimation *> animations = object->findChildren<QAbstractAnimation *>();
        for (QAbstractAnimation *animation : animations) {
            if (animation->state() == QAbstractAnimation::Running) {
                animation->pause();
                m_pausedAnimations.append(animation);
            }
        }
        const QObjectList qmlAnimations
            = getAllChildrenInheritingType({ QStringLiteral("QQuickAbstractAnimation") }, object);
        for (QObject *animation : qmlAnimations) {
            // A QML animation still counts as running while paused. One that was paused beforehand
            // is not recorded and so stays paused after the resume.
            if (animation->property("running").toBool()
                && !animation->property("paused").toBool()) {
                animation->setProperty("paused", true);
                m_pausedQmlAnimations.append(animation);
            }
        }
        const QObjectList sprites = getAllChildrenInheritingType(
            { QStringLiteral("QQuickAnimatedSprite"), QStringLiteral("QQuickSpriteSequence") },
            object);
        for (QObject *sprite : sprites) {
            if (sprite->property("running").toBool()) {
                sprite->setProperty("running", false);
                m_stoppedSprites.append(sprite);
            }
        }
    }

    // A driver that was never started cannot be paused; asking Qt to would only warn.
    auto *driver = qobject_cast<QAbstractAnimation *>(stepDriverFor(object));
    if (driver && driver->state() == QAbstractAnimation::Running)
        driver->pause();

    // Set and announced even for a null object or when nothing was running.
    m_gamePaused = true;
    emit gamePausedChanged();
}

// Works from the recorded lists; the object serves only to find the step driver. Whatever earlier
// calls paused for other objects resumes here too.
void System::resumeGameForObject(QObject *object)
{
    // A QPointer turns null when its object is destroyed, so objects deleted during the pause are
    // skipped.
    for (const QPointer<QTimer> &timer : std::as_const(m_pausedTimers)) {
        // start() begins a whole interval: a 1000 ms timer stopped after 900 ms fires 1000 ms from
        // here.
        if (timer)
            timer->start();
    }
    for (const QPointer<QObject> &timer : std::as_const(m_stoppedQmlTimers)) {
        if (timer)
            QMetaObject::invokeMethod(timer, "start", Qt::DirectConnection);
    }
    // Unlike the timers, these continue from the point they had reached.
    for (const QPointer<QAbstractAnimation> &animation : std::as_const(m_pausedAnimations)) {
        if (animation)
            animation->resume();
    }
    for (const QPointer<QObject> &animation : std::as_const(m_pausedQmlAnimations)) {
        if (animation)
            animation->setProperty("paused", false);
    }
    for (const QPointer<QObject> &sprite : std::as_const(m_stoppedSprites)) {
        if (sprite)
            sprite->setProperty("running", true);
    }
    // Without clearing, a later resume would restart objects that had been stopped on purpose
    // since.
    m_pausedTimers.clear();
    m_stoppedQmlTimers.clear();
    m_pausedAnimations.clear();
    m_pausedQmlAnimations.clear();
    m_stoppedSprites.clear();

    auto *driver = qobject_cast<QAbstractAnimation *>(stepDriverFor(object));
    if (driver && driver->state() == QAbstractAnimation::Paused)
        driver->resume();

    m_gamePaused = false;
    emit gamePausedChanged();
}

// A null object, a missing slot and a failed call share one warning. With AutoConnection the slot
// runs at once if the object lives in the calling thread, and is queued otherwise.
void System::recreateSprite(QObject *object)
{
    // Looked up first so that a missing slot gives our warning rather than Qt's.
    const bool hasSlot = object && object->metaObject()->indexOfMethod("createEngine()") >= 0;
    if (!hasSlot || !QMetaObject::invokeMethod(object, "createEngine", Qt::AutoConnection))
        qWarning() << "Sarvo [WARNING]: The object" << object
                   << "does not have a createEngine() slot";
}
