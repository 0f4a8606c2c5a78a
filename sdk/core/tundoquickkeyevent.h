/*
 * Wraps a copy of a key event as an object whose properties QML can read, with the accepted flag
 * as the only part it can change.
 */
#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <QObject>

// A key press as QML sees it while the global key forwarder emits it.
class TundoQuickKeyEvent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int key READ key CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(int modifiers READ modifiers CONSTANT)
    Q_PROPERTY(bool isAutoRepeat READ isAutoRepeat CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(quint32 nativeScanCode READ nativeScanCode CONSTANT)
    Q_PROPERTY(bool accepted READ isAccepted WRITE setAccepted)

public:
    // The event is only read during construction, so it must not be null; no pointer to it is
    // kept.
    explicit TundoQuickKeyEvent(QKeyEvent *event);

    int key() const { return m_event.key(); }
    QString text() const { return m_event.text(); }
    int modifiers() const { return int(m_event.modifiers()); }
    bool isAutoRepeat() const { return m_event.isAutoRepeat(); }
    int count() const { return m_event.count(); }
    quint32 nativeScanCode() const { return m_event.nativeScanCode(); }
    bool isAccepted() const { return m_accepted; }
    void setAccepted(bool accepted) { m_accepted = accepted; }

    Q_INVOKABLE bool matches(QKeySequence::StandardKey key) const { return m_event.matches(key); }

private:
    QKeyEvent m_event;
    // Separate from the flag inside m_event: setAccepted() changes neither that one nor the
    // original event, so the emitter has to read isAccepted() back.
    bool m_accepted = false;
};
