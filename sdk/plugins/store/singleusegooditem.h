#pragma once

#include "gooditem.h"

// A good that is used up; its balance counts the units owned.
class SingleUseGoodItem : public GoodItem
{
    Q_OBJECT

public:
    explicit SingleUseGoodItem(QObject *parent = nullptr) : GoodItem(parent) { }
};
