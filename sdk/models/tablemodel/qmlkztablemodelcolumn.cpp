/*
 * Stores what a table column uses to read and write each item role, in one hash of getters and one
 * of setters, both keyed by role name. Every role has the same four accessors, which differ only
 * in the key and the change signal they pass on. An assignment in QML reaches a write accessor,
 * which calls storeGetter() or storeSetter(); these check the value, drop it if nothing changed,
 * store it and then emit the signal. Reads go through getterAtRole() and setterAtRole(), and
 * supportedRoleNames() links the same keys to Qt's role numbers.
 */
#include "qmlkztablemodelcolumn.h"

#include <QQmlInfo>

QmlKZTableModelColumn::QmlKZTableModelColumn(QObject *parent)
    : QObject(parent)
{ }

// Gives an undefined value until a getter has been assigned, as the read accessors of the other
// roles do.
QJSValue QmlKZTableModelColumn::display() const { return getterAtRole(QStringLiteral("display")); }

// Writes the QML property display. Despite its name it has nothing to do with the QML property
// setDisplay, which is written by setSetDisplay().
void QmlKZTableModelColumn::setDisplay(const QJSValue &getter)
{
    // The key must be spelt exactly as in supportedRoleNames(); with a different spelling the
    // getter would be stored but not found under the role's listed name.
    storeGetter(QStringLiteral("display"), getter, &QmlKZTableModelColumn::displayChanged);
}

// Reads the QML property setDisplay, that is, the function that writes a new value back, and does
// not call it.
QJSValue QmlKZTableModelColumn::getSetDisplay() const
{
    return setterAtRole(QStringLiteral("display"));
}

void QmlKZTableModelColumn::setSetDisplay(const QJSValue &setter)
{
    // The signal passed here is the one for the property setDisplay. Passing displayChanged
    // instead would leave bindings on setDisplay stale and wake those on display for nothing.
    storeSetter(QStringLiteral("display"), setter, &QmlKZTableModelColumn::setDisplayChanged);
}

QJSValue QmlKZTableModelColumn::decoration() const
{
    return getterAtRole(QStringLiteral("decoration"));
}

void QmlKZTableModelColumn::setDecoration(const QJSValue &getter)
{
    // A string is taken as the name of a row property, so an icon path written here directly would
    // be looked up as a property name.
    storeGetter(QStringLiteral("decoration"), getter, &QmlKZTableModelColumn::decorationChanged);
}

QJSValue QmlKZTableModelColumn::getSetDecoration() const
{
    return setterAtRole(QStringLiteral("decoration"));
}

void QmlKZTableModelColumn::setSetDecoration(const QJSValue &setter)
{
    storeSetter(QStringLiteral("decoration"), setter, &QmlKZTableModelColumn::setDecorationChanged);
}

// There is no fallback between roles in this class: a column that sets only display still returns
// undefined for edit.
QJSValue QmlKZTableModelColumn::edit() const { return getterAtRole(QStringLiteral("edit")); }

void QmlKZTableModelColumn::setEdit(const QJSValue &getter)
{
    storeGetter(QStringLiteral("edit"), getter, &QmlKZTableModelColumn::editChanged);
}

QJSValue QmlKZTableModelColumn::getSetEdit() const { return setterAtRole(QStringLiteral("edit")); }

void QmlKZTableModelColumn::setSetEdit(const QJSValue &setter)
{
    // Setting this leaves the edit getter alone, as the two live in separate hashes; either may be
    // present without the other.
    storeSetter(QStringLiteral("edit"), setter, &QmlKZTableModelColumn::setEditChanged);
}

QJSValue QmlKZTableModelColumn::toolTip() const { return getterAtRole(QStringLiteral("toolTip")); }

void QmlKZTableModelColumn::setToolTip(const QJSValue &getter)
{
    // A fixed text for all cells has to come from a function that returns it, since a plain string
    // means a property name.
    storeGetter(QStringLiteral("toolTip"), getter, &QmlKZTableModelColumn::toolTipChanged);
}

QJSValue QmlKZTableModelColumn::getSetToolTip() const
{
    return setterAtRole(QStringLiteral("toolTip"));
}

void QmlKZTableModelColumn::setSetToolTip(const QJSValue &setter)
{
    storeSetter(QStringLiteral("toolTip"), setter, &QmlKZTableModelColumn::setToolTipChanged);
}

QJSValue QmlKZTableModelColumn::statusTip() const
{
    return getterAtRole(QStringLiteral("statusTip"));
}

void QmlKZTableModelColumn::setStatusTip(const QJSValue &getter)
{
    storeGetter(QStringLiteral("statusTip"), getter, &QmlKZTableModelColumn::statusTipChanged);
}

QJSValue QmlKZTableModelColumn::getSetStatusTip() const
{
    return setterAtRole(QStringLiteral("statusTip"));
}

void QmlKZTableModelColumn::setSetStatusTip(const QJSValue &setter)
{
    storeSetter(QStringLiteral("statusTip"), setter, &QmlKZTableModelColumn::setStatusTipChanged);
}

QJSValue QmlKZTableModelColumn::whatsThis() const
{
    return getterAtRole(QStringLiteral("whatsThis"));
}

void QmlKZTableModelColumn::setWhatsThis(const QJSValue &getter)
{
    storeGetter(QStringLiteral("whatsThis"), getter, &QmlKZTableModelColumn::whatsThisChanged);
}

QJSValue QmlKZTableModelColumn::getSetWhatsThis() const
{
    return setterAtRole(QStringLiteral("whatsThis"));
}

void QmlKZTableModelColumn::setSetWhatsThis(const QJSValue &setter)
{
    storeSetter(QStringLiteral("whatsThis"), setter, &QmlKZTableModelColumn::setWhatsThisChanged);
}

QJSValue QmlKZTableModelColumn::font() const { return getterAtRole(QStringLiteral("font")); }

void QmlKZTableModelColumn::setFont(const QJSValue &getter)
{
    // A family name such as "Arial" would pass the check, but as the name of a row property and
    // not as a font.
    storeGetter(QStringLiteral("font"), getter, &QmlKZTableModelColumn::fontChanged);
}

QJSValue QmlKZTableModelColumn::getSetFont() const { return setterAtRole(QStringLiteral("font")); }

void QmlKZTableModelColumn::setSetFont(const QJSValue &setter)
{
    storeSetter(QStringLiteral("font"), setter, &QmlKZTableModelColumn::setFontChanged);
}

QJSValue QmlKZTableModelColumn::textAlignment() const
{
    return getterAtRole(QStringLiteral("textAlignment"));
}

void QmlKZTableModelColumn::setTextAlignment(const QJSValue &getter)
{
    // An alignment constant is a number, neither a string nor a function, so assigning one
    // directly is refused with a warning and the former getter stays.
    storeGetter(QStringLiteral("textAlignment"), getter,
                &QmlKZTableModelColumn::textAlignmentChanged);
}

QJSValue QmlKZTableModelColumn::getSetTextAlignment() const
{
    return setterAtRole(QStringLiteral("textAlignment"));
}

void QmlKZTableModelColumn::setSetTextAlignment(const QJSValue &setter)
{
    storeSetter(QStringLiteral("textAlignment"), setter,
                &QmlKZTableModelColumn::setTextAlignmentChanged);
}

QJSValue QmlKZTableModelColumn::background() const
{
    return getterAtRole(QStringLiteral("background"));
}

void QmlKZTableModelColumn::setBackground(const QJSValue &getter)
{
    // A colour given as "red" is stored as the property name red; a constant colour needs a
    // function that returns it.
    storeGetter(QStringLiteral("background"), getter, &QmlKZTableModelColumn::backgroundChanged);
}

QJSValue QmlKZTableModelColumn::getSetBackground() const
{
    return setterAtRole(QStringLiteral("background"));
}

void QmlKZTableModelColumn::setSetBackground(const QJSValue &setter)
{
    storeSetter(QStringLiteral("background"), setter, &QmlKZTableModelColumn::setBackgroundChanged);
}

QJSValue QmlKZTableModelColumn::foreground() const
{
    return getterAtRole(QStringLiteral("foreground"));
}

void QmlKZTableModelColumn::setForeground(const QJSValue &getter)
{
    storeGetter(QStringLiteral("foreground"), getter, &QmlKZTableModelColumn::foregroundChanged);
}

QJSValue QmlKZTableModelColumn::getSetForeground() const
{
    return setterAtRole(QStringLiteral("foreground"));
}

void QmlKZTableModelColumn::setSetForeground(const QJSValue &setter)
{
    storeSetter(QStringLiteral("foreground"), setter, &QmlKZTableModelColumn::setForegroundChanged);
}

QJSValue QmlKZTableModelColumn::checkState() const
{
    return getterAtRole(QStringLiteral("checkState"));
}

void QmlKZTableModelColumn::setCheckState(const QJSValue &getter)
{
    // Literal true or false is refused by storeGetter(), so a constant check state also needs a
    // function.
    storeGetter(QStringLiteral("checkState"), getter, &QmlKZTableModelColumn::checkStateChanged);
}

QJSValue QmlKZTableModelColumn::getSetCheckState() const
{
    return setterAtRole(QStringLiteral("checkState"));
}

void QmlKZTableModelColumn::setSetCheckState(const QJSValue &setter)
{
    storeSetter(QStringLiteral("checkState"), setter, &QmlKZTableModelColumn::setCheckStateChanged);
}

QJSValue QmlKZTableModelColumn::accessibleText() const
{
    return getterAtRole(QStringLiteral("accessibleText"));
}

void QmlKZTableModelColumn::setAccessibleText(const QJSValue &getter)
{
    // This role has its own key and does not borrow the display getter when it is unset.
    storeGetter(QStringLiteral("accessibleText"), getter,
                &QmlKZTableModelColumn::accessibleTextChanged);
}

QJSValue QmlKZTableModelColumn::getSetAccessibleText() const
{
    return setterAtRole(QStringLiteral("accessibleText"));
}

void QmlKZTableModelColumn::setSetAccessibleText(const QJSValue &setter)
{
    storeSetter(QStringLiteral("accessibleText"), setter,
                &QmlKZTableModelColumn::setAccessibleTextChanged);
}

QJSValue QmlKZTableModelColumn::accessibleDescription() const
{
    return getterAtRole(QStringLiteral("accessibleDescription"));
}

void QmlKZTableModelColumn::setAccessibleDescription(const QJSValue &getter)
{
    storeGetter(QStringLiteral("accessibleDescription"), getter,
                &QmlKZTableModelColumn::accessibleDescriptionChanged);
}

QJSValue QmlKZTableModelColumn::getSetAccessibleDescription() const
{
    return setterAtRole(QStringLiteral("accessibleDescription"));
}

void QmlKZTableModelColumn::setSetAccessibleDescription(const QJSValue &setter)
{
    storeSetter(QStringLiteral("accessibleDescription"), setter,
                &QmlKZTableModelColumn::setAccessibleDescriptionChanged);
}

QJSValue QmlKZTableModelColumn::sizeHint() const
{
    return getterAtRole(QStringLiteral("sizeHint"));
}

void QmlKZTableModelColumn::setSizeHint(const QJSValue &getter)
{
    // A size object is neither a string nor callable, so a fixed size has to be returned from a
    // function.
    storeGetter(QStringLiteral("sizeHint"), getter, &QmlKZTableModelColumn::sizeHintChanged);
}

QJSValue QmlKZTableModelColumn::getSetSizeHint() const
{
    return setterAtRole(QStringLiteral("sizeHint"));
}

void QmlKZTableModelColumn::setSetSizeHint(const QJSValue &setter)
{
    storeSetter(QStringLiteral("sizeHint"), setter, &QmlKZTableModelColumn::setSizeHintChanged);
}

// QHash::value() does not add missing keys. An unknown or unset role gives a default QJSValue,
// which is undefined, so callers can test for that instead of checking the name first.
QJSValue QmlKZTableModelColumn::getterAtRole(const QString &roleName) const
{
    return m_getters.value(roleName);
}

QJSValue QmlKZTableModelColumn::setterAtRole(const QString &roleName) const
{
    return m_setters.value(roleName);
}

// Returns an implicitly shared copy, so later assignments to the column do not show in it. The
// order of a QHash is unspecified and must not be relied on.
QHash<QString, QJSValue> QmlKZTableModelColumn::getters() const { return m_getters; }

// Maps Qt's role numbers to the names used as hash keys. A new role needs an entry here as well as
// its accessors, with the same spelling in both.
const QMap<int, QString> QmlKZTableModelColumn::supportedRoleNames()
{
    // Built once, on the first call. QMap sorts by key, so iteration follows the role numbers,
    // starting with display (0), decoration (1) and edit (2).
    static const QMap<int, QString> names {
        { Qt::DisplayRole, QStringLiteral("display") },
        { Qt::DecorationRole, QStringLiteral("decoration") },
        { Qt::EditRole, QStringLiteral("edit") },
        { Qt::ToolTipRole, QStringLiteral("toolTip") },
        { Qt::StatusTipRole, QStringLiteral("statusTip") },
        { Qt::WhatsThisRole, QStringLiteral("whatsThis") },
        { Qt::FontRole, QStringLiteral("font") },
        { Qt::TextAlignmentRole, QStringLiteral("textAlignment") },
        { Qt::BackgroundRole, QStringLiteral("background") },
        { Qt::ForegroundRole, QStringLiteral("foreground") },
        { Qt::CheckStateRole, QStringLiteral("checkState") },
        { Qt::AccessibleTextRole, QStringLiteral("accessibleText") },
        { Qt::AccessibleDescriptionRole, QStringLiteral("accessibleDescription") },
        { Qt::SizeHintRole, QStringLiteral("sizeHint") }
    };
    return names;
}

// Shared by all the getter properties. The order is check, compare, store, emit, and both early
// returns leave the hash untouched and send no signal.
void QmlKZTableModelColumn::storeGetter(const QString &roleName, const QJSValue &getter,
                                        ChangeSignal changed)
{
    // Undefined and null fail this test too, so a getter can be replaced but not removed by
    // assigning undefined.
    if (!getter.isString() && !getter.isCallable()) {
        qmlWarning(this).nospace() << "getter for " << roleName << " must be a function";
        return;
    }
    // Strict equality compares functions by identity. Assigning "name" twice signals once, but two
    // separately written functions with the same text count as different and signal twice.
    if (getter.strictlyEquals(getterAtRole(roleName)))
        return;
    m_getters.insert(roleName, getter);
    // Emitted after the insert, so a handler that reads the property back gets the new value. The
    // signal arrives as a member pointer and is called on this object.
    emit(this->*changed)();
}

// Works like storeGetter() but accepts only functions, since a property name alone cannot say how
// to write a value back.
void QmlKZTableModelColumn::storeSetter(const QString &roleName, const QJSValue &setter,
                                        ChangeSignal changed)
{
    if (!setter.isCallable()) {
        qmlWarning(this).nospace() << "setter for " << roleName << " must be a function";
        return;
    }
    // An unset role reads as undefined, which never equals a function, so the first assignment
    // always gets past this test.
    if (setter.strictlyEquals(setterAtRole(roleName)))
        return;
    m_setters.insert(roleName, setter);
    emit(this->*changed)();
}
