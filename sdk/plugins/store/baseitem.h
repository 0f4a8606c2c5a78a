/*
 * Gives store items their identity, texts and balance as properties that signal only real changes.
 * The three text setters share assign(), while the balance has its own path through setBalance(),
 * because QML may read that property but not assign it.
 */
#pragma once

#include <QObject>
#include <QString>

// What every currency, currency pack and good of the store has: its key, texts and balance.
// The balance mirrors the platform store; it is written only through setBalance.
class BaseItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY
                       descriptionChanged)
    Q_PROPERTY(int balance READ balance NOTIFY balanceChanged)

public:
    explicit BaseItem(QObject *parent = nullptr) : QObject(parent) { }

    // Both balance methods are virtual, and balanceChanged() carries m_balance, so an override
    // that takes the balance from elsewhere must keep the two in step.
    virtual int balance() const { return m_balance; }
    Q_INVOKABLE virtual void setBalance(int balance)
    {
        // Going from 5 to 8 emits 8, and setting 8 again emits nothing. No range is checked, so a
        // negative balance is stored as given.
        if (m_balance == balance)
            return;
        m_balance = balance;
        emit balanceChanged(m_balance);
    }

    QString itemId() const { return m_itemId; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }

public slots:
    void setItemId(const QString &itemId) { assign(m_itemId, itemId, &BaseItem::itemIdChanged); }
    void setName(const QString &name) { assign(m_name, name, &BaseItem::nameChanged); }
    void setDescription(const QString &description)
    {
        assign(m_description, description, &BaseItem::descriptionChanged);
    }

signals:
    void itemIdChanged(const QString &itemId);
    void nameChanged(const QString &name);
    void descriptionChanged(const QString &description);
    void balanceChanged(int balance);

private:
    // The signal is passed as a member pointer, which works because Qt signals are ordinary member
    // functions. The field is updated before the call, so handlers reading the property see the
    // new text.
    void assign(QString &field, const QString &value, void (BaseItem::*signal)(const QString &))
    {
        if (field == value)
            return;
        field = value;
        emit(this->*signal)(field);
    }

    QString m_itemId;
    QString m_name;
    QString m_description;
    int m_balance = 0;
};
