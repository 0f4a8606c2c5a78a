/*
 * Presents the database interface to QML, with reads and writes that do nothing and key lists that
 * do work. Assigning a whole list goes through setKeys(), which applies the difference, while the
 * single-key slots go through addKey() and removeKey(), which warn about a key already there or
 * not there. Each of these serves both the plain and the user-value list, told apart by a bool.
 * The listener hooks they call are empty here.
 */
#pragma once

#include "firebaseconfigitem.h"
#include "unsupportedpluginitem.h"

#include <QHash>
#include <QJSValue>
#include <QStringList>
#include <QVariant>

// The Firebase realtime database; inert on this desktop, where only the lists of realtime
// keys are kept.
class FirebaseDatabaseItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(FirebaseConfigItem *config MEMBER m_config)
    Q_PROPERTY(QStringList realtimeUserValueKeys READ getUserValueListeners WRITE
                       setUserValueListeners)
    Q_PROPERTY(QStringList realtimeValueKeys READ getValueListeners WRITE setValueListeners)
    Q_PROPERTY(bool persistenceEnabled MEMBER m_persistenceEnabled)

public:
    explicit FirebaseDatabaseItem(QQuickItem *parent = nullptr)
        : UnsupportedPluginItem("Tundo.plugins.firebase", "1.0", parent)
    {
    }

    QStringList getUserValueListeners() const { return m_userValueKeys; }
    // Replaces the whole list; keys in both the old and the new list keep their listener and their
    // old position, so the order read back can differ from the order assigned.
    void setUserValueListeners(const QStringList &keys) { setKeys(keys, true); }
    QStringList getValueListeners() const { return m_valueKeys; }
    void setValueListeners(const QStringList &keys) { setKeys(keys, false); }

public slots:
    // The read and write slots ignore their arguments. A callback passed to them is neither stored
    // nor called, and neither writeCompleted nor readCompleted follows.
    void setValue(const QString &, const QVariant &) { }
    void setValue(const QString &, const QVariant &, const QJSValue &) { }
    void getValue(const QString &) { }
    void getValue(const QString &, const QVariant &) { }
    void getValue(const QString &, const QVariant &, const QJSValue &) { }
    void setUserValue(const QString &, const QVariant &) { }
    void setUserValue(const QString &, const QVariant &, const QJSValue &) { }
    void getUserValue(const QString &) { }
    void getUserValue(const QString &, const QVariant &) { }
    void getUserValue(const QString &, const QVariant &, const QJSValue &) { }
    // Adding a key twice logs a warning and leaves the list unchanged. The same key may stand in
    // both lists, since they are checked separately.
    void addRealtimeUserValueKey(const QString &key) { addKey(key, true); }
    void addRealtimeValueKey(const QString &key) { addKey(key, false); }
    void removeRealtimeUserValueKey(const QString &key) { removeKey(key, true); }
    void removeRealtimeValueKey(const QString &key) { removeKey(key, false); }

signals:
    void firebaseReady();
    void writeCompleted(bool success, const QString &message);
    void readCompleted(bool success, const QString &key, const QVariant &value);
    void realtimeValueChanged(bool success, const QString &key, const QVariant &value);
    void realtimeUserValueChanged(bool success, const QString &key, const QVariant &value);

protected slots:
    void authenticatedChanged(bool authenticated);

private slots:
    // The id is the key into m_callbacks, not an address that gets dereferenced, so a stale one is
    // harmlessly ignored.
    void invokeJsCallback(qlonglong callbackPtr, bool success, const QString &key,
                          const QVariant &value);

private:
    // Returns a reference to the member, so callers edit the list in place; returning a copy would
    // lose their changes.
    QStringList &keys(bool userValues) { return userValues ? m_userValueKeys : m_valueKeys; }
    // The definition names its parameter differently because one called keys would hide the keys()
    // method it has to call.
    void setKeys(const QStringList &keys, bool userValues);
    void addKey(const QString &key, bool userValues);
    void removeKey(const QString &key, bool userValues);
    // These hooks are the one place where a listener would be attached or detached. The callers
    // have already dealt with duplicate and missing keys.
    void addValueChangedListener(const QString &, bool) { }
    void removeValueChangedListener(const QString &, bool) { }

    // Not owned here, and may be null when QML assigns no config.
    FirebaseConfigItem *m_config = nullptr;
    QStringList m_userValueKeys;
    QStringList m_valueKeys;
    bool m_persistenceEnabled = true;
    QHash<qlonglong, QJSValue> m_callbacks;
    qlonglong m_nextCallbackId = 1;
};
