#pragma once

#include <QQuickItem>

// Emits update(dt) once for every frame its window presents, dt being the seconds since the
// previous frame, so that QML game logic runs in step with rendering.
class EveryFrame : public QQuickItem
{
    Q_OBJECT

public:
    explicit EveryFrame(QQuickItem *parent = nullptr);
    ~EveryFrame() override;

signals:
    void update(double dt);

protected:
    // Wall-clock milliseconds since the epoch; tests hand in a clock of their own.
    virtual qint64 currentTimeMs() const;

private slots:
    void onWindowChanged();
    void onFrameSwapped();

private:
    QMetaObject::Connection m_frameConnection;
    qint64 m_previous = 0;
};
