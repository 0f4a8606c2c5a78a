/*
 * Gives QML one item that holds the whole shop catalogue and announces purchases and balance
 * changes through signals. Declared children enter through the three list properties; C++ code
 * reads the same lists through the plain getters and finds single items by id. Platform work is
 * routed through private methods with empty bodies, so the public interface stays complete while
 * nothing is bought.
 */
#pragma once

#include "currencyitem.h"
#include "currencypackitem.h"
#include "gooditem.h"
#include "pluginitem.h"

#include <QList>
#include <QQmlListProperty>
#include <QVariant>

// Named here just as a pointer type; the source file includes the full class, which its casts
// need.
class MarketPurchaseItem;

// The in-app store: the declared currencies, currency packs and goods, and the purchase and
// balance operations of the platform's store layer. This desktop has no store layer, so
// purchases and balances answer at once with their neutral results; the catalogue and its
// product listings work everywhere.
class StoreItem : public PluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString secret READ secret WRITE setSecret)
    Q_PROPERTY(int version READ version WRITE setVersion)
    Q_PROPERTY(QString androidPublicKey READ androidPublicKey WRITE setAndroidPublicKey)
    Q_PROPERTY(bool supported READ supported NOTIFY supportedChanged)
    Q_PROPERTY(QQmlListProperty<CurrencyItem> currencies READ currencies CONSTANT)
    Q_PROPERTY(QQmlListProperty<CurrencyPackItem> currencyPacks READ currencyPacks CONSTANT)
    Q_PROPERTY(QQmlListProperty<GoodItem> goods READ goods CONSTANT)

public:
    explicit StoreItem(QQuickItem *parent = nullptr);
    ~StoreItem() override;

    QString secret() const { return m_secret; }
    void setSecret(const QString &secret) { m_secret = secret; }
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }
    QString androidPublicKey() const { return m_androidPublicKey; }
    void setAndroidPublicKey(const QString &key) { m_androidPublicKey = key; }
    bool supported() const { return m_supported; }
    // Neither a slot nor the WRITE of the property, so QML can read supported but not set it.
    void setSupported(bool supported);

    // CONSTANT refers to the list property itself. Items may still be appended, but no signal
    // tells a binding about it.
    QQmlListProperty<CurrencyItem> currencies();
    QQmlListProperty<CurrencyPackItem> currencyPacks();
    QQmlListProperty<GoodItem> goods();
    // These three return copies of the list, not of the items. Changing the returned list leaves
    // the catalogue alone, while changing an item through its pointer affects the store.
    QList<CurrencyItem *> currenciesList() const { return m_currencies; }
    QList<CurrencyPackItem *> currencyPacksList() const { return m_currencyPacks; }
    QList<GoodItem *> goodsList() const { return m_goods; }

    // Both lookups return null for an empty or unknown id, so the result must be checked before
    // use. The pointer stays owned by the store.
    GoodItem *getGood(const QString &itemId) const;
    CurrencyItem *getCurrency(const QString &itemId) const;

    // The two bulk-import listings of the real-money products, one line each.
    QStringList productListLines() const;

public slots:
    void buyStoreItem(const QString &itemId);
    void restoreAllTransactions();
    void refreshGoodDetails();
    void buyItem(const QString &itemId);
    int getItemBalance(const QString &itemId);
    bool giveItem(const QString &itemId, int amount = 1);
    bool takeItem(const QString &itemId, int amount = 1);
    void printStoreProductLists();

signals:
    void supportedChanged(bool supported);
    void currencyBalanceChanged(const QString &itemId, int balance, int amountAdded);
    void goodBalanceChanged(const QString &itemId, int balance, int amountAdded);
    void goodEquipped(const QString &itemId);
    void goodUnequipped(const QString &itemId);
    void goodUpgrade(const QString &itemId, const QString &upgradeItemId);
    void itemPurchased(const QString &itemId);
    void storePurchaseCanceled(const QString &itemId);
    void storePurchaseCancelled(const QString &itemId);
    // Shares its name with a private slot that takes the id alone. Code that connects by member
    // pointer has to pick the overload, for example with qOverload.
    void storePurchased(const QString &itemId, const QVariant &transactionData);
    void storePurchaseStarted(const QString &itemId);
    void storeRefund(const QString &itemId);
    void restoreAllTransactionsStarted();
    void restoreAllTransactionsFinished(bool success);
    Q_REVISION(2) void marketItemsRefreshStarted();
    Q_REVISION(2) void marketItemsRefreshFinished(bool success);
    void unexpectedError();
    void itemNotFoundError(const QString &itemId);
    void insufficientFundsError(const QString &itemId);

protected:
    // Both answers are fixed to false, independently of m_supported.
    bool nativePlatformSupported() const override { return false; }
    bool nativeFrameworksAvailable() const override { return false; }
    void itemInitialized() override;

private slots:
    void updateItemMarketInformation();
    void storePurchased(const QString &itemId);

private:
    // Called from itemInitialized, the destructor and the market update, so these places already
    // fix when a platform action would happen.
    void platform_init() { }
    void platform_componentComplete() { }
    void platform_destroy() { }
    void updateLifetimeGoodPurchasedStates() { }
    void updateGoodAmounts() { }
    void updateCurrencyAmounts() { }
    void updateMarketPurchaseItem(MarketPurchaseItem *) { }

    QString m_secret;
    int m_version = 0;
    QString m_androidPublicKey;
    bool m_supported = false;
    // The lists hold plain pointers. Items appended through the list properties are children of
    // the store, which frees them; nothing removes an entry from a list.
    QList<CurrencyItem *> m_currencies;
    QList<CurrencyPackItem *> m_currencyPacks;
    QList<GoodItem *> m_goods;
};
