/*
 * Maintains the two lists of realtime keys, one for plain values and one for user values, and
 * pairs each change to a list with a call to the matching listener hook. The bool userValues picks
 * the list and is passed on to the hook. It also holds the step that hands a result to a stored
 * JavaScript callback.
 */
#include "firebasedatabaseitem.h"

#include <QDebug>
#include <QJSEngine>
#include <QQmlEngine>

void FirebaseDatabaseItem::setKeys(const QStringList &newKeys, bool userValues)
{
    // A reference, so the edits below change the member list itself. With [a, b] stored and [b, c]
    // given, c is appended, then a is removed, leaving [b, c].
    QStringList &stored = keys(userValues);
    for (const QString &key : newKeys) {
        // Testing against the growing list also skips duplicates within newKeys, so a key gets one
        // listener.
        if (!stored.contains(key)) {
            stored.append(key);
            addValueChangedListener(key, userValues);
        }
    }
    // The loop walks a copy because it removes entries from the stored list. An empty newKeys
    // removes every key.
    const QStringList current = stored;
    for (const QString &key : current) {
        if (!newKeys.contains(key)) {
            removeValueChangedListener(key, userValues);
            stored.removeAll(key);
        }
    }
}

void FirebaseDatabaseItem::addKey(const QString &key, bool userValues)
{
    QStringList &stored = keys(userValues);
    if (stored.contains(key)) {
        qWarning() << (userValues ? "Firebase Plugin: Can not add user-value listener, key "
                                  : "Firebase Plugin: Can not add value listener, key ")
                   << key << " already exists.";
        return;
    }
    stored.append(key);
    addValueChangedListener(key, userValues);
}

void FirebaseDatabaseItem::removeKey(const QString &key, bool userValues)
{
    QStringList &stored = keys(userValues);
    if (!stored.contains(key)) {
        qWarning() << (userValues ? "Firebase Plugin: Can not remove user-value listener, key "
                                  : "Firebase Plugin: Can not remove value listener, key ")
                   << key << " does not exist.";
        return;
    }
    stored.removeAll(key);
    removeValueChangedListener(key, userValues);
}

void FirebaseDatabaseItem::authenticatedChanged(bool authenticated)
{
    if (!authenticated)
        return;
    // The keys are already stored, so only the listeners are added again; going through addKey()
    // would reject each one as a duplicate.
    for (const QString &key : std::as_const(m_userValueKeys))
        addValueChangedListener(key, true);
}

void FirebaseDatabaseItem::invokeJsCallback(qlonglong callbackPtr, bool success,
                                            const QString &key, const QVariant &value)
{
    if (!m_callbacks.contains(callbackPtr))
        return;
    // The entry leaves the table before the call, so a callback runs at most once, and a repeated
    // or unknown id returns above.
    QJSValue callback = m_callbacks.take(callbackPtr);
    // The engine is null when the item was not created in a QML context; the value cannot be
    // converted then, and the callback is dropped.
    QJSEngine *engine = qmlEngine(this);
    if (callback.isCallable() && engine)
        callback.call({ QJSValue(success), QJSValue(key), engine->toScriptValue(value) });
}
