#pragma once

#include <QObject>
#include <QVariant>

class QDialog;

// Plays the user in front of the platform's widget dialogs: whenever a modal dialog comes up
// it records what the dialog shows, tells QML (which may open further dialogs from there)
// and then answers it with the next planned step, from inside the dialog's own event loop.
class DialogDriver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList seen READ seen NOTIFY seenChanged)
    Q_PROPERTY(int pendingSteps READ pendingSteps NOTIFY seenChanged)

public:
    explicit DialogDriver(QObject *parent = nullptr);

    QVariantList seen() const { return m_seen; }
    int pendingSteps() const { return int(m_steps.size()); }

    // Each step is a map: "action" ("accept", "reject", "escape", "enter") and, for text
    // inputs, an optional "type" text that replaces the field's content key by key.
    Q_INVOKABLE void plan(const QVariantList &steps);
    Q_INVOKABLE void reset();

signals:
    void shown(const QVariantMap &info);
    void seenChanged();

private:
    void poll();
    void handle(QDialog *dialog);
    static QVariantMap describe(QDialog *dialog);
    static void act(QDialog *dialog, const QVariantMap &step);

    QVariantList m_seen;
    QVariantList m_steps;
    bool m_polling = false;
};
