/*
 * Links a pack to its single-use good by id alone; the id is not looked up here, so it may be set
 * before that good is declared.
 */
#pragma once

#include "gooditem.h"

// amount units of the single-use good named by goodItemId, sold together.
class SingleUsePackGoodItem : public GoodItem
{
    Q_OBJECT
    Q_PROPERTY(QString goodItemId READ goodItemId WRITE setGoodItemId)
    Q_PROPERTY(int amount READ amount WRITE setAmount)

public:
    explicit SingleUsePackGoodItem(QObject *parent = nullptr) : GoodItem(parent) { }

    QString goodItemId() const { return m_goodItemId; }
    int amount() const { return m_amount; }

public slots:
    // Both setters store without a check or a signal, so an amount of zero or less is kept as
    // given.
    void setGoodItemId(const QString &goodItemId) { m_goodItemId = goodItemId; }
    void setAmount(int amount) { m_amount = amount; }

private:
    QString m_goodItemId;
    int m_amount = 0;
};
