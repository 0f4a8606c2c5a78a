/*
 * Runs an analytics client as a QML document inside the application's engine and forwards calls to
 * its functions. Initialization creates the component, and continueLoading builds the script item
 * as soon as the document is ready, then calls its init function with the key and user id. The
 * user id and properties are stored in the item, so values set early still reach the script,
 * whereas events and a device id are dropped if they come before it exists. The private object
 * owns the component, context and script item, and its presence marks that loading has begun.
 */
#include "amplitudeitem.h"

#include "sarvoqmlresources.h"

#include <QDebug>
#include <QJSEngine>
#include <QMetaObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {
const char kScriptDocument[] = "qrc:/qml/Sarvo/plugins/AmplitudeItemJS.qml";
}

class AmplitudeItemPrivate
{
public:
    bool loadedLater = false;
    QQmlComponent *component = nullptr;
    QPointer<QObject> scriptItem;
    QQmlContext *context = nullptr;

    // The script item is a child of the analytics item, but its context must outlive it.
    ~AmplitudeItemPrivate()
    {
        delete scriptItem.data();
        delete context;
        delete component;
    }
};

AmplitudeItem::AmplitudeItem(QQuickItem *parent) : PluginItem(parent)
{
    sarvoInitQmlResources();
    initPlugin(QStringLiteral("Tundo.plugins.amplitude"), QStringLiteral("1.0"));
}

AmplitudeItem::~AmplitudeItem()
{
    platform_destroy();
}

void AmplitudeItem::itemInitialized()
{
    if (m_apiKey.trimmed().isEmpty())
        qWarning("You did not specify an Amplitude Api Key. Amplitude Plugin will not work.");
    platform_init();
    // Reaches the script if the document loaded at once; otherwise the call finds no script item
    // and continueLoading repeats it.
    platform_setUserProperties();
}

void AmplitudeItem::logEvent(const QString &event)
{
    if (!isReadyInternal(QStringLiteral("void AmplitudeItem::logEvent(const QString &)")))
        return;
    callScript("logEvent", { event });
}

void AmplitudeItem::logEvent(const QString &event, const QString &key, const QString &value)
{
    // Example: key "level" with value "3" becomes a map with that one entry, and the map overload
    // does the ready check.
    logEvent(event, QVariantMap { { key, value } });
}

void AmplitudeItem::logEvent(const QString &event, const QVariantMap &params)
{
    if (!isReadyInternal(
                QStringLiteral("void AmplitudeItem::logEvent(const QString &, const QVariantMap &)")))
        return;
    callScript("logEventWithParams", { event, params });
}

void AmplitudeItem::logRevenue(const QVariant &revenueData)
{
    if (!isReadyInternal(QStringLiteral("void AmplitudeItem::logRevenue(const QVariant &)")))
        return;
    callScript("logRevenue", { revenueData });
}

void AmplitudeItem::setUserProperties(const QVariant &userProperties)
{
    if (m_userProperties == userProperties)
        return;
    m_userProperties = userProperties;
    emit userPropertiesChanged();
    // The value is stored before this call, so if the plugin is not ready yet it is sent later,
    // during initialization.
    platform_setUserProperties();
}

void AmplitudeItem::setUserId(const QString &userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    emit userIdChanged();
    platform_setUserId();
}

QString AmplitudeItem::getDeviceId() const
{
    if (!isReadyInternal(QStringLiteral("QString AmplitudeItem::getDeviceId() const")))
        return QString();
    const QVariant id = callScript("getDeviceId", {});
    // A missing script item, or undefined or null from the script, gives an empty string.
    return id.isValid() && !id.isNull() ? id.toString() : QString();
}

void AmplitudeItem::setDeviceId(const QString &deviceId)
{
    if (!isReadyInternal(QStringLiteral("void AmplitudeItem::setDeviceId(const QString &)")))
        return;
    callScript("setDeviceId", { deviceId });
}

void AmplitudeItem::platform_setUserProperties()
{
    if (!isReadyInternal(QStringLiteral("void AmplitudeItem::platform_setUserProperties()")))
        return;
    callScript("setUserProperties", { m_userProperties });
}

void AmplitudeItem::platform_setUserId()
{
    if (!isReadyInternal(QStringLiteral("void AmplitudeItem::platform_setUserId()")))
        return;
    callScript("setUserId", { m_userId });
}

void AmplitudeItem::platform_init()
{
    if (!isReadyInternal(QStringLiteral("void AmplitudeItem::platform_init()")))
        return;
    QQmlEngine *engine = qmlEngine(this);
    // An item created outside QML has no engine, and a non-null d means loading has already begun,
    // so a second component is never made.
    if (!engine || d)
        return;
    d = new AmplitudeItemPrivate;
    d->component = new QQmlComponent(engine, QUrl(QString::fromLatin1(kScriptDocument)),
                                      QQmlComponent::PreferSynchronous);
    if (d->component->isLoading()) {
        d->loadedLater = true;
        connect(d->component, &QQmlComponent::statusChanged, this,
                &AmplitudeItem::continueLoading);
    } else {
        continueLoading();
    }
}

void AmplitudeItem::continueLoading()
{
    if (!d)
        return;
    QQmlComponent *component = d->component;
    if (component->isLoading())
        return;
    if (component->isError()) {
        qWarning() << "Plugin Amplitude: Could not instantiate plugin item:"
                   << component->errorString();
        return;
    }
    if (!component->isReady())
        return;

    // The client script expects a browser's globals; it is given empty stand-ins.
    QQmlEngine *engine = component->engine();
    // The context has no QObject parent, so it must be deleted by hand on each path that does not
    // hand it to d.
    auto *context = new QQmlContext(qmlContext(this));
    context->setContextProperty(QStringLiteral("window"),
                                QVariant::fromValue(engine->newObject()));
    context->setContextProperty(QStringLiteral("navigator"),
                                QVariant::fromValue(engine->newObject()));

    QObject *object = component->beginCreate(context);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!object) {
        delete context;
    } else if (!item) {
        delete object;
        delete context;
    } else {
        d->context = context;
        d->scriptItem = item;
        // Parents are set between beginCreate and completeCreate, so they are in place when the
        // document's completion handlers run.
        item->setParent(this);
        item->setParentItem(this);
        component->completeCreate();
        // The key is passed only here, so it must be set before the script item is created.
        callScript("init", { m_apiKey, m_userId, m_useAdvertisingIdForDeviceId });
        if (d->loadedLater)
            platform_setUserProperties();
    }
    if (!d->scriptItem)
        qWarning("Plugin Amplitude: Could not instantiate plugin item.");
}

void AmplitudeItem::platform_destroy()
{
    delete d;
    d = nullptr;
}

QVariant AmplitudeItem::callScript(const char *function, const QVariantList &arguments) const
{
    if (!d || !d->scriptItem)
        return QVariant();
    QVariant result;
    // Unfilled entries mean no argument, so init uses the limit of three and a fourth value would
    // be ignored.
    QGenericArgument args[3];
    for (int i = 0; i < arguments.size() && i < 3; ++i)
        args[i] = Q_ARG(QVariant, arguments.at(i));
    // Q_ARG keeps a pointer to each list element, so the call has to be direct, while the list is
    // still alive.
    QMetaObject::invokeMethod(d->scriptItem.data(), function, Qt::DirectConnection,
                              Q_RETURN_ARG(QVariant, result), args[0], args[1], args[2]);
    return result;
}
