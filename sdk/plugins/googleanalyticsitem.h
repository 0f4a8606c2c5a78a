/*
 * Lets QML report screens, events and session boundaries to an analytics service over plain HTTP.
 * PluginItem runs the start-up: both platform questions answer true here, so it goes on to
 * itemInitialized() instead of logging the plugin as disabled.
 */
#pragma once

#include "pluginitem.h"

#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSslError>

class QNetworkAccessManager;
class QUrlQuery;

// Web analytics over the Measurement Protocol (version 1): every screen view, event and
// session boundary is one form-encoded POST to the collection endpoint, sent at once.
class GoogleAnalyticsItem : public PluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString propertyId MEMBER m_propertyId)
    Q_PROPERTY(QString userId MEMBER m_userId)
    Q_PROPERTY(bool anonymizeIp MEMBER m_anonymizeIp)
    Q_PROPERTY(bool autoStartSession MEMBER m_autoStartSession)
    Q_PROPERTY(QString userLanguage MEMBER m_userLanguage)

public:
    explicit GoogleAnalyticsItem(QQuickItem *parent = nullptr);
    ~GoogleAnalyticsItem() override;

    Q_INVOKABLE void logScreen(const QString &screenName);
    // The protocol accepts only non-negative event values, so the default of -1 can't be mistaken
    // for a real one.
    Q_INVOKABLE void logEvent(const QString &eventCategory, const QString &eventAction,
                              const QString &eventLabel = QString(), int value = -1);
    Q_INVOKABLE void addCustomDimension(int id, const QString &value);
    Q_INVOKABLE void removeCustomDimension(int id);
    Q_INVOKABLE void addCustomMetric(int id, const QString &value);
    Q_INVOKABLE void removeCustomMetric(int id);
    Q_INVOKABLE void startSession();
    Q_INVOKABLE void stopSession();

    // The collection endpoint: the "Services/googleAnalyticsUrl" setting, or the public one.
    static QUrl collectionUrl();

protected:
    // No native SDK is involved, so both gates stay open and isReadyInternal() depends only on the
    // root context being set.
    bool nativePlatformSupported() const override { return true; }
    bool nativeFrameworksAvailable() const override { return true; }
    void itemInitialized() override;

private slots:
    void applicationStateChanged(Qt::ApplicationState state);
    void lastWindowClosed();
    void finished(QNetworkReply *pReply);
    void error(QNetworkReply::NetworkError error);
    void sslErrors(const QList<QSslError> &errors);

private:
    // The query is a non-const reference, so the caller needs a named object and must expect it to
    // be changed.
    void send(const QString &hitType, QUrlQuery &query);

    // QML writes the property members directly, with no setter or change signal, so code has to
    // read them at the time of use.
    QString m_propertyId;
    QString m_userId;
    bool m_anonymizeIp = false;
    bool m_autoStartSession = true;
    QString m_userLanguage;
    // QMap keeps one value per id and iterates in ascending id order.
    QMap<int, QString> m_customDimensions;
    QMap<int, QString> m_customMetrics;
    bool m_sessionRunning = false;
    QNetworkAccessManager *m_network = nullptr;
    QRandomGenerator m_random;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_lastWindowConnection;
};
