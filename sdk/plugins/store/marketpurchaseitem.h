/*
 * Keeps two sets of values side by side: the product id, price and subscription flag that the
 * application declares, and the market texts and market price that are filled in later. The
 * declared values are stored silently, the market values signal when they change. The market
 * properties are read-only in QML, and their setters are public slots for whoever delivers the
 * details. The four text setters share the helper assign, while the price has its own comparison.
 */
#pragma once

#include "purchasetypeitem.h"

#include <QString>

// Paid with real money at the platform's app store, where the product is known by productId.
// The market values are the app store's own details once fetched.
class MarketPurchaseItem : public PurchaseTypeItem
{
    Q_OBJECT
    Q_PROPERTY(QString productId READ productId WRITE setProductId)
    Q_PROPERTY(double price READ price WRITE setPrice)
    Q_PROPERTY(bool isSubscription READ isSubscription WRITE setIsSubscription)
    Q_PROPERTY(QString marketPriceAndCurrency READ marketPriceAndCurrency NOTIFY
                       marketPriceAndCurrencyChanged REVISION 2)
    Q_PROPERTY(QString marketTitle READ marketTitle NOTIFY marketTitleChanged REVISION 2)
    Q_PROPERTY(QString marketDescription READ marketDescription NOTIFY marketDescriptionChanged
                       REVISION 2)
    Q_PROPERTY(QString marketCurrencyCode READ marketCurrencyCode NOTIFY
                       marketCurrencyCodeChanged REVISION 2)
    Q_PROPERTY(double marketPrice READ marketPrice NOTIFY marketPriceChanged REVISION 2)

public:
    explicit MarketPurchaseItem(QObject *parent = nullptr) : PurchaseTypeItem(parent) { }

    QString productId() const { return m_productId; }
    double price() const { return m_price; }
    bool isSubscription() const { return m_isSubscription; }
    QString marketPriceAndCurrency() const { return m_marketPriceAndCurrency; }
    QString marketTitle() const { return m_marketTitle; }
    QString marketDescription() const { return m_marketDescription; }
    QString marketCurrencyCode() const { return m_marketCurrencyCode; }
    double marketPrice() const { return m_marketPrice; }

public slots:
    // This property and the next two have no change signal, so a QML binding that has read one of
    // them is not evaluated again when the value is set later.
    void setProductId(const QString &productId) { m_productId = productId; }
    void setPrice(double price) { m_price = price; }
    void setIsSubscription(bool isSubscription) { m_isSubscription = isSubscription; }
    void setMarketPriceAndCurrency(const QString &text)
    {
        assign(m_marketPriceAndCurrency, text, &MarketPurchaseItem::marketPriceAndCurrencyChanged);
    }
    void setMarketTitle(const QString &text)
    {
        assign(m_marketTitle, text, &MarketPurchaseItem::marketTitleChanged);
    }
    void setMarketDescription(const QString &text)
    {
        assign(m_marketDescription, text, &MarketPurchaseItem::marketDescriptionChanged);
    }
    void setMarketCurrencyCode(const QString &text)
    {
        assign(m_marketCurrencyCode, text, &MarketPurchaseItem::marketCurrencyCodeChanged);
    }
    // Exact comparison on purpose: a NaN never equals the stored price, so it always signals.
    void setMarketPrice(double marketPrice)
    {
        if (m_marketPrice == marketPrice)
            return;
        m_marketPrice = marketPrice;
        emit marketPriceChanged(m_marketPrice);
    }

signals:
    // The revision matches that of the market properties, so that in QML a property and its signal
    // become visible together, from the same registered revision on.
    Q_REVISION(2) void marketPriceAndCurrencyChanged(const QString &marketPriceAndCurrency);
    Q_REVISION(2) void marketTitleChanged(const QString &marketTitle);
    Q_REVISION(2) void marketDescriptionChanged(const QString &marketDescription);
    Q_REVISION(2) void marketCurrencyCodeChanged(const QString &marketCurrencyCode);
    Q_REVISION(2) void marketPriceChanged(double marketPrice);

private:
    // Common path of the text setters: field is a member of this object and signal the change
    // signal that belongs to it. A null and an empty QString compare equal, so setting an empty
    // text on a fresh item emits nothing.
    void assign(QString &field, const QString &value,
                void (MarketPurchaseItem::*signal)(const QString &))
    {
        if (field == value)
            return;
        field = value;
        emit(this->*signal)(field);
    }

    QString m_productId;
    double m_price = 0.0;
    bool m_isSubscription = false;
    QString m_marketPriceAndCurrency;
    QString m_marketTitle;
    QString m_marketDescription;
    QString m_marketCurrencyCode;
    // Independent of m_price: with a declared price of 0.99 and no market value set yet, price()
    // gives 0.99 and marketPrice() gives 0.
    double m_marketPrice = 0.0;
};
