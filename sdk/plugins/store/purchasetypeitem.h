#pragma once

#include <QObject>

// How a pack or good is paid for: with real money or with virtual currency.
class PurchaseTypeItem : public QObject
{
    Q_OBJECT

public:
    explicit PurchaseTypeItem(QObject *parent = nullptr) : QObject(parent) { }
};
