/*
 * Describes what a currency pack offers: which currency, how many units and how it is paid for, on
 * top of what BaseItem holds. Each setter stores a new value before it emits the change signal, so
 * a handler already reads the new state through the getters. An equal value ends the call without
 * a signal.
 */
#pragma once

#include "baseitem.h"
#include "purchasetypeitem.h"

// currencyAmount units of the currency named by currencyId, sold as one product.
class CurrencyPackItem : public BaseItem
{
    Q_OBJECT
    Q_PROPERTY(QString currencyId MEMBER m_currencyId NOTIFY currencyIdChanged)
    Q_PROPERTY(int currencyAmount MEMBER m_currencyAmount NOTIFY currencyAmountChanged)
    Q_PROPERTY(PurchaseTypeItem *purchaseType READ purchaseType WRITE setPurchaseType NOTIFY
                       purchaseTypeChanged)

public:
    explicit CurrencyPackItem(QObject *parent = nullptr) : BaseItem(parent) { }

    QString currencyId() const { return m_currencyId; }
    int currencyAmount() const { return m_currencyAmount; }
    PurchaseTypeItem *purchaseType() const { return m_purchaseType; }

public slots:
    // For C++ callers. The currencyId property is bound to the member itself, so a QML write runs
    // code generated by moc and not this slot; logic added here would not run for it.
    void setCurrencyId(const QString &currencyId)
    {
        if (m_currencyId == currencyId)
            return;
        m_currencyId = currencyId;
        emit currencyIdChanged(m_currencyId);
    }
    void setCurrencyAmount(int currencyAmount)
    {
        if (m_currencyAmount == currencyAmount)
            return;
        m_currencyAmount = currencyAmount;
        emit currencyAmountChanged(m_currencyAmount);
    }
    void setPurchaseType(PurchaseTypeItem *purchaseType)
    {
        if (m_purchaseType == purchaseType)
            return;
        m_purchaseType = purchaseType;
        emit purchaseTypeChanged(m_purchaseType);
    }

signals:
    void currencyIdChanged(const QString &currencyId);
    void currencyAmountChanged(int currencyAmount);
    void purchaseTypeChanged(PurchaseTypeItem *purchaseType);

private:
    QString m_currencyId;
    int m_currencyAmount = 0;
    PurchaseTypeItem *m_purchaseType = nullptr;
};
