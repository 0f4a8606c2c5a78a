#pragma once

#include "purchasetypeitem.h"

#include <QString>

// Paid inside the application with amount units of the store item named by itemId.
class ItemPurchaseItem : public PurchaseTypeItem
{
    Q_OBJECT
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId)
    Q_PROPERTY(int amount READ amount WRITE setAmount)

public:
    explicit ItemPurchaseItem(QObject *parent = nullptr) : PurchaseTypeItem(parent) { }

    QString itemId() const { return m_itemId; }
    int amount() const { return m_amount; }

public slots:
    void setItemId(const QString &itemId) { m_itemId = itemId; }
    void setAmount(int amount) { m_amount = amount; }

private:
    QString m_itemId;
    int m_amount = 0;
};
