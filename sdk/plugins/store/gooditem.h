#pragma once

#include "baseitem.h"
#include "purchasetypeitem.h"

// A good of the store. The purchase type is a plain reference without a change signal.
class GoodItem : public BaseItem
{
    Q_OBJECT
    Q_PROPERTY(PurchaseTypeItem *purchaseType READ purchaseType WRITE setPurchaseType)

public:
    explicit GoodItem(QObject *parent = nullptr) : BaseItem(parent) { }

    PurchaseTypeItem *purchaseType() const { return m_purchaseType; }

public slots:
    void setPurchaseType(PurchaseTypeItem *purchaseType) { m_purchaseType = purchaseType; }

private:
    PurchaseTypeItem *m_purchaseType = nullptr;
};
