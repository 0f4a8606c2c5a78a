#pragma once

#include <QMutex>
#include <QObject>

namespace com::mossgrove::plumeagent {

// Tells QML whether HTTP traffic is under way, debounced so that short requests never flash
// an indicator: enabled turns true after activationDelay ms of activity and false
// completionDelay ms after the last request finished.
class NetworkActivityIndicator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(int activationDelay READ activationDelay WRITE setActivationDelay NOTIFY
                       activationDelayChanged)
    Q_PROPERTY(int completionDelay READ completionDelay WRITE setCompletionDelay NOTIFY
                       completionDelayChanged)
    Q_PROPERTY(bool enableNativeIndicator READ enableNativeIndicator WRITE
                       setEnableNativeIndicator NOTIFY enableNativeIndicatorChanged)

public:
    static NetworkActivityIndicator *instance();

    ~NetworkActivityIndicator() override;

    bool enabled() const { return m_enabled; }
    int activationDelay() const { return m_activationDelay; }
    int completionDelay() const { return m_completionDelay; }
    bool enableNativeIndicator() const { return m_enableNativeIndicator; }

    void incrementActivityCount();
    void decrementActivityCount();
    void setEnabled(bool enabled);
    // The platform's own indicator; the desktop has none.
    void setEnabledNative(bool enabled);

public slots:
    void setActivationDelay(int activationDelay);
    void setCompletionDelay(int completionDelay);
    void setEnableNativeIndicator(bool enableNativeIndicator);

signals:
    void enabledChanged(bool enabled);
    void activationDelayChanged(int activationDelay);
    void completionDelayChanged(int completionDelay);
    void enableNativeIndicatorChanged(bool enableNativeIndicator);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    NetworkActivityIndicator();

    QMutex m_mutex;
    bool m_enabled = false;
    int m_activationDelay = 1000;
    int m_activationTimer = -1;
    int m_completionDelay = 170;
    int m_completionTimer = -1;
    bool m_enableNativeIndicator = false;
    int m_activityCount = 0;
};

} // namespace com::mossgrove::plumeagent
