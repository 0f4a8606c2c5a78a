/*
 * Ties the owned flag of a good to its balance, so that setPurchased(true) on a fresh item signals
 * and then sets the balance to 1.
 */
#pragma once

#include "gooditem.h"

// A good bought once; its balance is 1 while it is owned.
class LifetimeGoodItem : public GoodItem
{
    Q_OBJECT
    Q_PROPERTY(bool purchased READ purchased NOTIFY purchasedChanged)

public:
    explicit LifetimeGoodItem(QObject *parent = nullptr) : GoodItem(parent) { }

    bool purchased() const { return m_purchased; }

public slots:
    void setPurchased(bool purchased)
    {
        if (m_purchased == purchased)
            return;
        m_purchased = purchased;
        // The signal precedes setBalance, so a directly connected handler runs before the new
        // balance is set.
        emit purchasedChanged(m_purchased);
        setBalance(m_purchased ? 1 : 0);
    }

signals:
    void purchasedChanged(bool purchased);

private:
    bool m_purchased = false;
};
