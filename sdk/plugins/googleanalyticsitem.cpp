/*
 * Turns screen views, events and session changes into form-encoded POST requests to a measurement
 * service. The public log methods fill a query with their own fields, and send() adds the fields
 * common to all hits and posts it. Custom dimensions and metrics are kept in the item and go out
 * with each later hit until they are removed. One flag tracks the session, which is driven by
 * direct calls, the application state and the closing of the last window. Methods that log or
 * change this state return early unless isReadyInternal() agrees.
 */
#include "googleanalyticsitem.h"

#include "platformutils.h"

#include <QDebug>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSettings>
#include <QTime>
#include <QUrlQuery>

namespace {

const char kDefaultCollectionUrl[] = "https://www.google-analytics.com/collect";
// The warnings below spell this limit out as text, so they have to change with it.
constexpr int kMaxCustomIndex = 20;

bool validCustomIndex(int id)
{
    // Both ends count: 1 and 20 pass, 0 and 21 do not.
    return id >= 1 && id <= kMaxCustomIndex;
}

// QUrlQuery reads "%" as the start of an escape and leaves "+" raw, which the collector's form
// decoder turns into a space; escaped here, every other character is escaped by QUrlQuery.
void addItem(QUrlQuery &query, const QString &key, QString value)
{
    // The percent sign must go first, or the one in "%2B" would be escaped again. The value 50%+1
    // becomes 50%25%2B1.
    value.replace(QLatin1Char('%'), QLatin1String("%25"));
    value.replace(QLatin1Char('+'), QLatin1String("%2B"));
    query.addQueryItem(key, value);
}

} // namespace

GoogleAnalyticsItem::GoogleAnalyticsItem(QQuickItem *parent)
    : PluginItem(parent), m_random(quint32(QTime::currentTime().msec()))
{
    initPlugin(QStringLiteral("Tundo.plugins.googleanalytics"), QStringLiteral("1.0"));
    m_network = new QNetworkAccessManager(this);
    connect(m_network, &QNetworkAccessManager::finished, this, &GoogleAnalyticsItem::finished);
    // The cast fails without a GUI application. The two connections then stay empty, and the
    // session follows direct calls only.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_stateConnection = connect(application, &QGuiApplication::applicationStateChanged, this,
                                    &GoogleAnalyticsItem::applicationStateChanged);
        m_lastWindowConnection = connect(application, &QGuiApplication::lastWindowClosed, this,
                                         &GoogleAnalyticsItem::lastWindowClosed);
    }
}

GoogleAnalyticsItem::~GoogleAnalyticsItem()
{
    // The manager is a child object, deleted later by the QObject destructor, so its signal is cut
    // off while this item is still whole.
    disconnect(m_network, &QNetworkAccessManager::finished, this,
               &GoogleAnalyticsItem::finished);
    disconnect(m_stateConnection);
    disconnect(m_lastWindowConnection);
}

QUrl GoogleAnalyticsItem::collectionUrl()
{
    // Read for each hit, so a changed setting takes effect with the next one. An empty setting
    // counts as unset.
    const QString configured =
            QSettings().value(QStringLiteral("Services/googleAnalyticsUrl")).toString();
    return QUrl(configured.isEmpty() ? QString::fromLatin1(kDefaultCollectionUrl) : configured);
}

void GoogleAnalyticsItem::itemInitialized()
{
    if (!isReadyInternal(QStringLiteral("virtual void GoogleAnalyticsItem::itemInitialized()")))
        return;
    if (m_autoStartSession)
        startSession();
}

void GoogleAnalyticsItem::logScreen(const QString &screenName)
{
    if (!isReadyInternal(QStringLiteral("void GoogleAnalyticsItem::logScreen(const QString &)")))
        return;
    QUrlQuery query;
    // Plain "cd" is the screen name; custom dimensions use "cd" plus a number, so the keys do not
    // collide.
    addItem(query, QStringLiteral("cd"), screenName);
    send(QStringLiteral("screenview"), query);
}

void GoogleAnalyticsItem::logEvent(const QString &eventCategory, const QString &eventAction,
                                   const QString &eventLabel, int value)
{
    if (!isReadyInternal(QStringLiteral("void GoogleAnalyticsItem::logEvent(const QString &, "
                                        "const QString &, const QString &, int)")))
        return;
    QUrlQuery query;
    addItem(query, QStringLiteral("ec"), eventCategory);
    addItem(query, QStringLiteral("ea"), eventAction);
    if (!eventLabel.isEmpty())
        addItem(query, QStringLiteral("el"), eventLabel);
    // A negative value means no value and leaves the field out, while 0 is sent as a real one.
    if (value >= 0)
        addItem(query, QStringLiteral("ev"), QString::number(value));
    send(QStringLiteral("event"), query);
}

void GoogleAnalyticsItem::addCustomDimension(int id, const QString &value)
{
    if (!isReadyInternal(
                QStringLiteral("void GoogleAnalyticsItem::addCustomDimension(int, const QString &)")))
        return;
    if (!validCustomIndex(id)) {
        qWarning("Invalid custom dimension! Custom dimension IDs must be between 1 and 20.");
        return;
    }
    // An id already in use gets the new value. Nothing is sent now; the pair travels with the next
    // hit.
    m_customDimensions.insert(id, value);
}

void GoogleAnalyticsItem::removeCustomDimension(int id)
{
    if (!isReadyInternal(QStringLiteral("void GoogleAnalyticsItem::removeCustomDimension(int)")))
        return;
    // The id needs no range check, as removing one that is not stored does nothing.
    m_customDimensions.remove(id);
}

void GoogleAnalyticsItem::addCustomMetric(int id, const QString &value)
{
    if (!isReadyInternal(
                QStringLiteral("void GoogleAnalyticsItem::addCustomMetric(int, const QString &)")))
        return;
    if (!validCustomIndex(id)) {
        qWarning("Invalid custom metric! Custom metric IDs must be between 1 and 20.");
        return;
    }
    m_customMetrics.insert(id, value);
}

void GoogleAnalyticsItem::removeCustomMetric(int id)
{
    if (!isReadyInternal(QStringLiteral("void GoogleAnalyticsItem::removeCustomMetric(int)")))
        return;
    m_customMetrics.remove(id);
}

void GoogleAnalyticsItem::startSession()
{
    // A second start while a session runs is ignored, which lets autostart and application
    // activation both call this without sending two start hits.
    if (!isReadyInternal(QStringLiteral("void GoogleAnalyticsItem::startSession()"))
        || m_sessionRunning)
        return;
    QUrlQuery query;
    addItem(query, QStringLiteral("sc"), QStringLiteral("start"));
    send(QStringLiteral("event"), query);
    // Set once the hit is handed over, not when the service answers, so a start hit lost on the
    // network still counts as a running session.
    m_sessionRunning = true;
}

void GoogleAnalyticsItem::stopSession()
{
    if (!isReadyInternal(QStringLiteral("void GoogleAnalyticsItem::stopSession()"))
        || !m_sessionRunning)
        return;
    QUrlQuery query;
    addItem(query, QStringLiteral("sc"), QStringLiteral("end"));
    send(QStringLiteral("event"), query);
    m_sessionRunning = false;
}

void GoogleAnalyticsItem::applicationStateChanged(Qt::ApplicationState state)
{
    if (!isReadyInternal(QStringLiteral(
                "void GoogleAnalyticsItem::applicationStateChanged(Qt::ApplicationState)")))
        return;
    // Activation starts a session without looking at m_autoStartSession. The hidden and suspended
    // states match neither branch and leave the session as it is.
    if (state == Qt::ApplicationActive)
        startSession();
    else if (state == Qt::ApplicationInactive)
        stopSession();
}

void GoogleAnalyticsItem::lastWindowClosed()
{
    if (!isReadyInternal(QStringLiteral("void GoogleAnalyticsItem::lastWindowClosed()")))
        return;
    // The application may have turned inactive before this; the flag in stopSession() then
    // prevents a second end hit.
    stopSession();
}

// Extends the caller's query in place, so the caller passes a fresh one for each hit and does not
// reuse it.
void GoogleAnalyticsItem::send(const QString &hitType, QUrlQuery &query)
{
    PlatformUtils *platform = PlatformUtils::instance();
    addItem(query, QStringLiteral("v"), QStringLiteral("1"));
    addItem(query, QStringLiteral("tid"), m_propertyId);
    addItem(query, QStringLiteral("aip"), m_anonymizeIp ? QStringLiteral("1")
                                                             : QStringLiteral("0"));
    addItem(query, QStringLiteral("ds"), QStringLiteral("app"));
    addItem(query, QStringLiteral("qt"), QStringLiteral("0"));
    addItem(query, QStringLiteral("cid"), platform->deviceUuid());
    addItem(query, QStringLiteral("sr"), platform->screenResolution());
    addItem(query, QStringLiteral("sd"), platform->screenColors());
    // A language set on the item wins over the one the platform reports.
    addItem(query, QStringLiteral("ul"), m_userLanguage.isEmpty() ? platform->userLanguage()
                                                                      : m_userLanguage);
    addItem(query, QStringLiteral("an"), platform->appTitle());
    addItem(query, QStringLiteral("aid"), platform->appId());
    addItem(query, QStringLiteral("av"), platform->appVersionName());
    if (!m_userId.isEmpty())
        addItem(query, QStringLiteral("uid"), m_userId);
    // Id 3 is sent as "cd3" here and as "cm3" among the metrics, so the same id may be used in
    // both.
    for (auto it = m_customDimensions.cbegin(); it != m_customDimensions.cend(); ++it)
        addItem(query, QStringLiteral("cd%1").arg(it.key()), it.value());
    for (auto it = m_customMetrics.cbegin(); it != m_customMetrics.cend(); ++it)
        addItem(query, QStringLiteral("cm%1").arg(it.key()), it.value());
    addItem(query, QStringLiteral("t"), hitType);
    // Varies the address-like part of otherwise equal hits with a number from 1 to 100000: a
    // remainder of 0 gives 1, and 99999 gives 100000.
    addItem(query, QStringLiteral("z"), QString::number(m_random.generate() % 100000 + 1));

    QNetworkRequest request(collectionUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader, platform->userAgent());
    // The values already carry escapes for percent and plus; the fully encoded form keeps those
    // and escapes the rest for the form body.
    QNetworkReply *reply = m_network->post(request, query.query(QUrl::FullyEncoded).toUtf8());
    // Connecting after post() is in time, because the reply reports its errors later, from the
    // event loop.
    connect(reply, &QNetworkReply::errorOccurred, this, &GoogleAnalyticsItem::error);
    connect(reply, &QNetworkReply::sslErrors, this, &GoogleAnalyticsItem::sslErrors);
}

void GoogleAnalyticsItem::finished(QNetworkReply *pReply)
{
    disconnect(pReply, &QNetworkReply::errorOccurred, this, &GoogleAnalyticsItem::error);
    disconnect(pReply, &QNetworkReply::sslErrors, this, &GoogleAnalyticsItem::sslErrors);
    // The manager leaves replies to their user to delete. It also reports failed ones as finished,
    // so those are released here too; deletion waits because the reply's signal is still being
    // handled.
    pReply->deleteLater();
}

// Failures are left alone: the hit is not sent again, and finished() still cleans up the reply.
void GoogleAnalyticsItem::error(QNetworkReply::NetworkError) { }

// Certificate problems are not ignored: a hit over a doubtful connection is dropped.
void GoogleAnalyticsItem::sslErrors(const QList<QSslError> &) { }
