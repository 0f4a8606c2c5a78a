#pragma once

#include "baseitem.h"

// A virtual currency of the store.
class CurrencyItem : public BaseItem
{
    Q_OBJECT

public:
    explicit CurrencyItem(QObject *parent = nullptr) : BaseItem(parent) { }
};
