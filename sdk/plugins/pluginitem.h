#pragma once

#include <QQuickItem>
#include <QString>
#include <QUrl>

class QQmlContext;

// Base of every service-plugin item. It gives an item its identity, one start-up that runs
// once the application's main document exists, a per-platform gate and the readiness test
// that every working method of a derived item asks before it touches its service.
//
// Contract for derived items: the constructor calls initPlugin() exactly once; the item
// implements the two platform questions and itemInitialized(); each working method begins
// with isReadyInternal(Q_FUNC_INFO) and returns at once when it answers false.
class PluginItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool platformSupported READ nativePlatformSupported)
    Q_PROPERTY(bool platformLoaded READ nativeFrameworksAvailable)

public:
    explicit PluginItem(QQuickItem *parent = nullptr);

    bool isInitialized() const { return m_initialized; }
    bool isLiveReloading() const;
    bool isNativeIntegration() const;

    QString identifier() const { return m_identifier; }
    QString version() const { return m_version; }
    QString shortName() const { return m_shortName; }

signals:
    void loadComponent();
    void pluginLoaded();

protected:
    Q_INVOKABLE void initPlugin(const QString &identifier, const QString &version);
    Q_INVOKABLE virtual bool nativePlatformSupported() const = 0;
    Q_INVOKABLE virtual bool nativeFrameworksAvailable() const = 0;
    virtual bool isReadyInternal(const QString &methodSignature) const;
    virtual void itemInitialized() = 0;

    void componentComplete() override;

protected slots:
    virtual void objectCreatedHandler(QObject *object, const QUrl &url);

private:
    bool hasRootContextProperty(const char *name) const;

    QString m_identifier;
    QString m_version;
    QString m_shortName;
    QQmlContext *m_rootContext = nullptr;
    bool m_initialized = false;
};
