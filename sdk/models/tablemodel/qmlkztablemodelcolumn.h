/*
 * Declares the QML type that describes one table column, as pairs of properties: one named after a
 * role, such as display, for reading a cell, and one with a set prefix, such as setDisplay, for
 * writing it. Each property has its own read accessor, write accessor and change signal, but the
 * values end up in two private hashes keyed by role name. Other C++ code can skip the individual
 * properties and ask for a role by name through getterAtRole(), setterAtRole() or getters().
 */
#pragma once

#include <QHash>
#include <QJSValue>
#include <QMap>
#include <QObject>
#include <QString>

// One column of a DynamicTableModel. For each standard item role it holds a getter (the name of
// the row property holding the value, or a function of the model index computing it) and
// optionally a setter function that writes a new value back wherever the application keeps it.
class QmlKZTableModelColumn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QJSValue display READ display WRITE setDisplay NOTIFY displayChanged FINAL)
    Q_PROPERTY(
        QJSValue setDisplay READ getSetDisplay WRITE setSetDisplay NOTIFY setDisplayChanged FINAL)
    Q_PROPERTY(
        QJSValue decoration READ decoration WRITE setDecoration NOTIFY decorationChanged FINAL)
    Q_PROPERTY(QJSValue setDecoration READ getSetDecoration WRITE setSetDecoration NOTIFY
                   setDecorationChanged FINAL)
    Q_PROPERTY(QJSValue edit READ edit WRITE setEdit NOTIFY editChanged FINAL)
    Q_PROPERTY(QJSValue setEdit READ getSetEdit WRITE setSetEdit NOTIFY setEditChanged FINAL)
    Q_PROPERTY(QJSValue toolTip READ toolTip WRITE setToolTip NOTIFY toolTipChanged FINAL)
    Q_PROPERTY(
        QJSValue setToolTip READ getSetToolTip WRITE setSetToolTip NOTIFY setToolTipChanged FINAL)
    Q_PROPERTY(QJSValue statusTip READ statusTip WRITE setStatusTip NOTIFY statusTipChanged FINAL)
    Q_PROPERTY(QJSValue setStatusTip READ getSetStatusTip WRITE setSetStatusTip NOTIFY
                   setStatusTipChanged FINAL)
    Q_PROPERTY(QJSValue whatsThis READ whatsThis WRITE setWhatsThis NOTIFY whatsThisChanged FINAL)
    Q_PROPERTY(QJSValue setWhatsThis READ getSetWhatsThis WRITE setSetWhatsThis NOTIFY
                   setWhatsThisChanged FINAL)
    Q_PROPERTY(QJSValue font READ font WRITE setFont NOTIFY fontChanged FINAL)
    Q_PROPERTY(QJSValue setFont READ getSetFont WRITE setSetFont NOTIFY setFontChanged FINAL)
    Q_PROPERTY(QJSValue textAlignment READ textAlignment WRITE setTextAlignment NOTIFY
                   textAlignmentChanged FINAL)
    Q_PROPERTY(QJSValue setTextAlignment READ getSetTextAlignment WRITE setSetTextAlignment NOTIFY
                   setTextAlignmentChanged FINAL)
    Q_PROPERTY(
        QJSValue background READ background WRITE setBackground NOTIFY backgroundChanged FINAL)
    Q_PROPERTY(QJSValue setBackground READ getSetBackground WRITE setSetBackground NOTIFY
                   setBackgroundChanged FINAL)
    Q_PROPERTY(
        QJSValue foreground READ foreground WRITE setForeground NOTIFY foregroundChanged FINAL)
    Q_PROPERTY(QJSValue setForeground READ getSetForeground WRITE setSetForeground NOTIFY
                   setForegroundChanged FINAL)
    Q_PROPERTY(
        QJSValue checkState READ checkState WRITE setCheckState NOTIFY checkStateChanged FINAL)
    Q_PROPERTY(QJSValue setCheckState READ getSetCheckState WRITE setSetCheckState NOTIFY
                   setCheckStateChanged FINAL)
    Q_PROPERTY(QJSValue accessibleText READ accessibleText WRITE setAccessibleText NOTIFY
                   accessibleTextChanged FINAL)
    Q_PROPERTY(QJSValue setAccessibleText READ getSetAccessibleText WRITE setSetAccessibleText
                   NOTIFY setAccessibleTextChanged FINAL)
    Q_PROPERTY(QJSValue accessibleDescription READ accessibleDescription WRITE
                   setAccessibleDescription NOTIFY accessibleDescriptionChanged FINAL)
    Q_PROPERTY(QJSValue setAccessibleDescription READ getSetAccessibleDescription WRITE
                   setSetAccessibleDescription NOTIFY setAccessibleDescriptionChanged FINAL)
    Q_PROPERTY(QJSValue sizeHint READ sizeHint WRITE setSizeHint NOTIFY sizeHintChanged FINAL)
    Q_PROPERTY(QJSValue setSizeHint READ getSetSizeHint WRITE setSetSizeHint NOTIFY
                   setSizeHintChanged FINAL)

public:
    // No role is set at first, so every property reads as undefined until QML or C++ assigns it.
    explicit QmlKZTableModelColumn(QObject *parent = nullptr);

    QJSValue display() const;
    // Accepts a string or a function; anything else is refused with a QML warning and the old
    // value is kept.
    void setDisplay(const QJSValue &getter);
    // The name carries both prefixes because setDisplay() is already the write accessor of the
    // display property. The pattern repeats for every role below.
    QJSValue getSetDisplay() const;
    // Runs when QML assigns setDisplay. It accepts only functions, unlike setDisplay(), which also
    // takes a string.
    void setSetDisplay(const QJSValue &setter);

    QJSValue decoration() const;
    void setDecoration(const QJSValue &getter);
    QJSValue getSetDecoration() const;
    void setSetDecoration(const QJSValue &setter);

    // Independent of display: neither role stands in for the other in this class.
    QJSValue edit() const;
    void setEdit(const QJSValue &getter);
    QJSValue getSetEdit() const;
    void setSetEdit(const QJSValue &setter);

    QJSValue toolTip() const;
    void setToolTip(const QJSValue &getter);
    QJSValue getSetToolTip() const;
    void setSetToolTip(const QJSValue &setter);

    QJSValue statusTip() const;
    void setStatusTip(const QJSValue &getter);
    QJSValue getSetStatusTip() const;
    void setSetStatusTip(const QJSValue &setter);

    QJSValue whatsThis() const;
    void setWhatsThis(const QJSValue &getter);
    QJSValue getSetWhatsThis() const;
    void setSetWhatsThis(const QJSValue &setter);

    // Yields the stored getter, not a font; whoever calls this still has to look up the property
    // or call the function.
    QJSValue font() const;
    void setFont(const QJSValue &getter);
    QJSValue getSetFont() const;
    void setSetFont(const QJSValue &setter);

    QJSValue textAlignment() const;
    void setTextAlignment(const QJSValue &getter);
    QJSValue getSetTextAlignment() const;
    void setSetTextAlignment(const QJSValue &setter);

    QJSValue background() const;
    void setBackground(const QJSValue &getter);
    QJSValue getSetBackground() const;
    void setSetBackground(const QJSValue &setter);

    QJSValue foreground() const;
    void setForeground(const QJSValue &getter);
    QJSValue getSetForeground() const;
    void setSetForeground(const QJSValue &setter);

    // As with the other roles, the value returned is the getter itself and not the state of a
    // particular cell.
    QJSValue checkState() const;
    void setCheckState(const QJSValue &getter);
    QJSValue getSetCheckState() const;
    void setSetCheckState(const QJSValue &setter);

    QJSValue accessibleText() const;
    void setAccessibleText(const QJSValue &getter);
    QJSValue getSetAccessibleText() const;
    void setSetAccessibleText(const QJSValue &setter);

    QJSValue accessibleDescription() const;
    void setAccessibleDescription(const QJSValue &getter);
    QJSValue getSetAccessibleDescription() const;
    void setSetAccessibleDescription(const QJSValue &setter);

    // Applies to the column's cells through a row property or a function, so it can give different
    // sizes for different rows.
    QJSValue sizeHint() const;
    void setSizeHint(const QJSValue &getter);
    QJSValue getSetSizeHint() const;
    void setSetSizeHint(const QJSValue &setter);

    // Looks the role up by a name such as "display" or "toolTip". The match is case sensitive, so
    // "tooltip" gives undefined.
    QJSValue getterAtRole(const QString &roleName) const;
    // An undefined result means the column has no setter for the role, so test isCallable() before
    // calling it.
    QJSValue setterAtRole(const QString &roleName) const;
    // Contains only roles that were assigned, so its size can be smaller than that of
    // supportedRoleNames().
    QHash<QString, QJSValue> getters() const;

    // Static, so the role table can be read before any column exists.
    static const QMap<int, QString> supportedRoleNames();

signals:
    // The change signals take no arguments, which is what lets a single member pointer type,
    // ChangeSignal, refer to any of them.
    void displayChanged();
    // Announces a new setter function in the setDisplay property. It is not sent when a cell's
    // value is written.
    void setDisplayChanged();
    void decorationChanged();
    void setDecorationChanged();
    void editChanged();
    void setEditChanged();
    void toolTipChanged();
    void setToolTipChanged();
    void statusTipChanged();
    void setStatusTipChanged();
    void whatsThisChanged();
    void setWhatsThisChanged();
    void fontChanged();
    void setFontChanged();
    void textAlignmentChanged();
    void setTextAlignmentChanged();
    void backgroundChanged();
    void setBackgroundChanged();
    void foregroundChanged();
    void setForegroundChanged();
    void checkStateChanged();
    void setCheckStateChanged();
    void accessibleTextChanged();
    void setAccessibleTextChanged();
    void accessibleDescriptionChanged();
    void setAccessibleDescriptionChanged();
    // Like the others, sent only when a different value was stored, not on each assignment.
    void sizeHintChanged();
    void setSizeHintChanged();

private:
    using ChangeSignal = void (QmlKZTableModelColumn::*)();

    // Together with storeSetter() the only code that writes to the hashes, so the type check holds
    // for everything stored in them.
    void storeGetter(const QString &roleName, const QJSValue &getter, ChangeSignal changed);
    void storeSetter(const QString &roleName, const QJSValue &setter, ChangeSignal changed);

    // Holds strings and functions only. A missing key is the one way a role is unset, because
    // undefined is never stored.
    QHash<QString, QJSValue> m_getters;
    // Holds functions only. A role may appear here without a getter, since the two hashes are
    // filled independently.
    QHash<QString, QJSValue> m_setters;
};
