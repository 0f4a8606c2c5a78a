/*
 * Checks the store's QML types on two levels: single items built in C++, where setters, change
 * signals and defaults are examined, and whole Store documents built from QML text, where lists,
 * lookups, buying calls and product lists are examined. The document tests go through
 * createStore(), which wraps a body in a Store element and hands ownership to the test. They
 * depend on the type registration done in initTestCase() and share one QML engine. The expected
 * answers are those of a platform on which the store plugin is not supported.
 */
#include "currencypackitem.h"
#include "itempurchaseitem.h"
#include "lifetimegooditem.h"
#include "marketpurchaseitem.h"
#include "pluginregistration.h"
#include "singleusegooditem.h"
#include "storeitem.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

class tst_Store : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this ahead of the other slots, so the Sarvo import resolves in each document
    // they load.
    void initTestCase() { registerPluginTypes(); }

    void textSettersSignalOnChange();
    void balanceAndPurchasedState();
    void purchaseTypeReferences();
    void marketValues();
    void uncreatableBaseTypes_data();
    void uncreatableBaseTypes();
    void catalogueLists();
    void lookups();
    void desktopAnswers();
    void cancelSignalForwarding();
    void productLists_data();
    void productLists();

private:
    std::unique_ptr<StoreItem> createStore(const QByteArray &body);
    // Shared by the tests; the stores are locals of the test functions and so are gone before the
    // engine is destroyed.
    QQmlEngine m_engine;
};

// The body may be empty, which gives a Store with nothing declared. On failure the component's
// errors are logged and null is returned, so callers check the pointer before using it.
std::unique_ptr<StoreItem> tst_Store::createStore(const QByteArray &body)
{
    QQmlComponent component(&m_engine);
    component.setData("import Sarvo 4.0\nStore {\n" + body + "\n}", QUrl());
    // Registered ahead of create() and needed once per store, since one call covers one message. A
    // store created without this warning fails the test.
    QTest::ignoreMessage(QtWarningMsg,
                         "Warning: Plugin \"soomla\" disabled: Plugin not supported on this "
                         "platform");
    // create() leaves ownership with the caller. The cast gives null both when creation failed and
    // when the root object is not a StoreItem.
    std::unique_ptr<StoreItem> store(qobject_cast<StoreItem *>(component.create()));
    if (!store)
        qWarning() << component.errorString();
    return store;
}

void tst_Store::textSettersSignalOnChange()
{
    CurrencyItem currency;
    QSignalSpy idSpy(&currency, &BaseItem::itemIdChanged);
    QSignalSpy nameSpy(&currency, &BaseItem::nameChanged);
    // Three calls give two signals: the repeated "gold" is silent, while "GOLD" counts as a change
    // because the comparison is case-sensitive.
    currency.setItemId(QStringLiteral("gold"));
    currency.setItemId(QStringLiteral("gold"));
    currency.setItemId(QStringLiteral("GOLD"));
    QCOMPARE(idSpy.count(), 2);
    QCOMPARE(idSpy.at(1).at(0).toString(), QStringLiteral("GOLD"));
    // A null string equals the name the item starts with, so nothing is signalled.
    currency.setName(QString());
    QCOMPARE(nameSpy.count(), 0);
    currency.setDescription(QStringLiteral("shiny"));
    QCOMPARE(currency.description(), QStringLiteral("shiny"));
}

void tst_Store::balanceAndPurchasedState()
{
    LifetimeGoodItem good;
    QStringList order;
    // Both handlers append to one list, so the test sees the order of the two signals and not just
    // how many there were.
    connect(&good, &LifetimeGoodItem::purchasedChanged, this,
            [&](bool purchased) { order << QStringLiteral("purchased %1").arg(purchased); });
    connect(&good, &BaseItem::balanceChanged, this,
            [&](int balance) { order << QStringLiteral("balance %1").arg(balance); });

    good.setPurchased(true);
    good.setPurchased(true);
    // Setting the purchased state also moves the balance, to 1 or back to 0, and announces it
    // after purchasedChanged. The second identical call adds nothing.
    QCOMPARE(order, QStringList({ "purchased 1", "balance 1" }));
    good.setPurchased(false);
    QCOMPARE(order, QStringList({ "purchased 1", "balance 1", "purchased 0", "balance 0" }));

    order.clear();
    // The link runs one way: a balance of 1 set directly emits balanceChanged alone and leaves the
    // purchased state false.
    good.setBalance(1);
    QCOMPARE(order, QStringList({ "balance 1" }));
    QCOMPARE(good.purchased(), false);
    // The value must be the same when read through the base type, as code that handles mixed items
    // would do.
    BaseItem *base = &good;
    QCOMPARE(base->balance(), 1);
}

void tst_Store::purchaseTypeReferences()
{
    MarketPurchaseItem purchase;
    CurrencyPackItem pack;
    QSignalSpy packSpy(&pack, &CurrencyPackItem::purchaseTypeChanged);
    pack.setPurchaseType(&purchase);
    pack.setPurchaseType(&purchase);
    // Assigning the same pointer again is not a change.
    QCOMPARE(packSpy.count(), 1);
    QCOMPARE(pack.currencyAmount(), 0);

    SingleUseGoodItem good;
    const QMetaObject *meta = good.metaObject();
    // Unlike the currency pack above, a good declares purchaseType without a notify signal, so QML
    // bindings to it are not re-evaluated. The setter still stores the pointer.
    const QMetaProperty property = meta->property(meta->indexOfProperty("purchaseType"));
    QVERIFY(!property.hasNotifySignal());
    good.setPurchaseType(&purchase);
    QCOMPARE(good.purchaseType(), &purchase);

    ItemPurchaseItem virtualPurchase;
    QCOMPARE(virtualPurchase.amount(), 0);
    for (const char *name : { "productId", "price", "isSubscription" })
        QVERIFY(!purchase.metaObject()
                         ->property(purchase.metaObject()->indexOfProperty(name))
                         .hasNotifySignal());
}

void tst_Store::marketValues()
{
    MarketPurchaseItem purchase;
    QSignalSpy priceSpy(&purchase, &MarketPurchaseItem::marketPriceChanged);
    QSignalSpy titleSpy(&purchase, &MarketPurchaseItem::marketTitleChanged);
    purchase.setMarketPrice(0.99);
    purchase.setMarketPrice(0.99);
    QCOMPARE(priceSpy.count(), 1);
    // NaN never compares equal to itself, so both calls count as changes: 1 signal for 0.99 plus 2
    // for NaN makes 3.
    purchase.setMarketPrice(std::nan(""));
    purchase.setMarketPrice(std::nan(""));
    QCOMPARE(priceSpy.count(), 3);
    purchase.setMarketTitle(QStringLiteral("Coins"));
    purchase.setMarketTitle(QStringLiteral("Coins"));
    QCOMPARE(titleSpy.count(), 1);
    QCOMPARE(titleSpy.at(0).at(0).toString(), QStringLiteral("Coins"));
}

// Each reason is the text that QML must report when a document tries to create the type.
void tst_Store::uncreatableBaseTypes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("reason");
    QTest::newRow("BaseItem") << QByteArray("BaseItem") << "Base type for all store items.";
    QTest::newRow("GoodItem") << QByteArray("GoodItem") << "Base type for all good items.";
    QTest::newRow("PurchaseTypeItem")
            << QByteArray("PurchaseTypeItem") << "Base type for all purchase type items.";
}

void tst_Store::uncreatableBaseTypes()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, reason);
    QQmlComponent component(&m_engine);
    component.setData("import Sarvo 4.0\n" + type + " {}", QUrl());
    // The error is already there after setData(), because an uncreatable type is refused while the
    // document is compiled. No object has to be created.
    QVERIFY(component.isError());
    QVERIFY2(component.errorString().contains(reason), qPrintable(component.errorString()));
}

void tst_Store::catalogueLists()
{
    // The extra properties read the lists from the QML side, so indexing and length are tested
    // there as well as through the C++ accessors. With two currencies, index 2 is the first one
    // past the end.
    auto store = createStore(
            "currencies: [ Currency { itemId: 'gold' }, Currency { itemId: 'gems' } ]\n"
            "currencyPacks: [ CurrencyPack { itemId: 'pack'; currencyId: 'gold'; "
            "currencyAmount: 100 } ]\n"
            "goods: [ LifetimeGood { itemId: 'noads' }, SingleUseGood { itemId: 'potion' },\n"
            "         SingleUsePackGood { itemId: 'potions'; goodItemId: 'potion'; amount: 5 } ]\n"
            "property var firstCurrency: currencies[0]\n"
            "property var pastEnd: currencies[2]\n"
            "property int goodCount: goods.length");
    QVERIFY(store);
    QCOMPARE(store->currenciesList().size(), 2);
    QCOMPARE(store->currencyPacksList().size(), 1);
    QCOMPARE(store->goodsList().size(), 3);
    // The lists keep the order of declaration.
    QCOMPARE(store->goodsList().at(1)->itemId(), QStringLiteral("potion"));
    // Being the parent makes the store the owner of its items, so they are destroyed with it.
    for (QObject *item : store->goodsList())
        QCOMPARE(item->parent(), store.get());
    QCOMPARE(store->property("goodCount").toInt(), 3);
    QCOMPARE(store->property("firstCurrency").value<QObject *>(), store->currenciesList().first());
    // Two outcomes are accepted for reading past the end: a null variant, or a variant that holds
    // no object.
    QVERIFY(store->property("pastEnd").isNull() || !store->property("pastEnd").value<QObject *>());
}

void tst_Store::lookups()
{
    // The document sets up the edge cases: two currencies sharing an id, a good with an empty id,
    // and an id that exists only among the currency packs.
    auto store = createStore("currencies: [ Currency { itemId: 'gold'; name: 'first' },\n"
                             "              Currency { itemId: 'gold'; name: 'second' } ]\n"
                             "goods: [ SingleUseGood { itemId: '' }, SingleUseGood { itemId: 'A' } ]\n"
                             "currencyPacks: [ CurrencyPack { itemId: 'pack' } ]");
    QVERIFY(store);
    // With duplicate ids the first declared item wins.
    QCOMPARE(store->getCurrency(QStringLiteral("gold"))->name(), QStringLiteral("first"));
    QVERIFY(!store->getCurrency(QStringLiteral("GOLD")));
    // An empty id finds nothing, even though the first good has exactly that id.
    QVERIFY(!store->getGood(QString()));
    QCOMPARE(store->getGood(QStringLiteral("A")), store->goodsList().at(1));
    // Goods and currency packs are searched separately, so a pack's id is unknown to getGood().
    QVERIFY(!store->getGood(QStringLiteral("pack")));
    QVERIFY(!store->getCurrency(QStringLiteral("missing")));
}

// Without platform support the balance is -1 for known and unknown ids alike, and giving or taking
// reports false. The buying and restoring calls have no result to compare, so the two spies at the
// end check that nothing was signalled.
void tst_Store::desktopAnswers()
{
    auto store = createStore("currencies: [ Currency { itemId: 'gold' } ]");
    QVERIFY(store);
    QSignalSpy balanceSpy(store.get(), &StoreItem::currencyBalanceChanged);
    QSignalSpy supportedSpy(store.get(), &StoreItem::supportedChanged);
    QCOMPARE(store->getItemBalance(QStringLiteral("gold")), -1);
    QCOMPARE(store->getItemBalance(QStringLiteral("x")), -1);
    QCOMPARE(store->giveItem(QStringLiteral("gold")), false);
    QCOMPARE(store->giveItem(QStringLiteral("gold"), 5), false);
    QCOMPARE(store->takeItem(QStringLiteral("x"), 5), false);
    store->buyItem(QStringLiteral("gold"));
    store->buyStoreItem(QStringLiteral("gold"));
    store->restoreAllTransactions();
    QCOMPARE(store->supported(), false);
    QCOMPARE(store->property("platformSupported").toBool(), false);
    QCOMPARE(balanceSpy.count(), 0);
    QCOMPARE(supportedSpy.count(), 0);

    // The one-argument form is a meta-method of its own.
    bool given = true;
    // The variable starts as true, so a false afterwards can only have come from the call.
    // Invoking by name with a single argument checks that QML can leave out the amount.
    QVERIFY(QMetaObject::invokeMethod(store.get(), "giveItem", Q_RETURN_ARG(bool, given),
                                      Q_ARG(QString, QStringLiteral("gold"))));
    QCOMPARE(given, false);
}

void tst_Store::cancelSignalForwarding()
{
    // Each handler writes its own spelling to the log, which shows which signals were emitted and
    // in what order.
    auto store = createStore("property var log: []\n"
                             "onStorePurchaseCanceled: function(id) { log.push('canceled ' + id) }\n"
                             "onStorePurchaseCancelled: function(id) { log.push('cancelled ' + id) }");
    QVERIFY(store);
    // One emission with the single-l spelling produces both log entries, as it is forwarded to the
    // other spelling. The reverse does not happen: the second emission below adds just "cancelled
    // q", which also rules out a loop between the two.
    emit store->storePurchaseCanceled(QStringLiteral("p"));
    QCOMPARE(store->property("log").toStringList(), QStringList({ "canceled p", "cancelled p" }));
    emit store->storePurchaseCancelled(QStringLiteral("q"));
    QCOMPARE(store->property("log").toStringList(),
             QStringList({ "canceled p", "cancelled p", "cancelled q" }));

    // The overload has to be named to select the two-argument form. Invoked by name with one
    // argument, the signal still arrives there once, with an invalid QVariant in second place.
    QSignalSpy purchased(store.get(), qOverload<const QString &, const QVariant &>(
                                              &StoreItem::storePurchased));
    QVERIFY(QMetaObject::invokeMethod(store.get(), "storePurchased",
                                      Q_ARG(QString, QStringLiteral("p"))));
    QCOMPARE(purchased.count(), 1);
    QVERIFY(!purchased.at(0).at(1).isValid());
}

// Each row gives QML declarations, the item lines expected in the two lists, and the number of
// subscriptions reported as skipped. In the last row the description passes through C++ and then
// QML escaping and ends up as a, backslash, b, tab, c, newline, d. The Play line doubles the
// backslash and keeps tab and newline inside a quoted field; the App Store line turns both into
// spaces and leaves the backslash single.
void tst_Store::productLists_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QStringList>("playLines");
    QTest::addColumn<QStringList>("appStoreLines");
    QTest::addColumn<int>("skipped");

    QTest::newRow("empty") << QByteArray() << QStringList() << QStringList() << 0;
    // A lifetime good is listed as managed_by_android and Non-Consumable, whereas the single-use
    // goods below are managed_by_publisher and Consumable. The Play price is the amount times
    // 1000000, so 0.99 becomes 990000.
    QTest::newRow("lifetime good")
            << QByteArray("goods: [ LifetimeGood { name: 'N'; description: 'D';\n"
                          "  purchaseType: StorePurchase { productId: 'a'; price: 0.99 } } ]")
            << QStringList { "a,published,managed_by_android,false,en_US;N;D,true,990000," }
            << QStringList { "[SKU]\ta\ta\tNon-Consumable\tyes\t[PRICE TIER]\tN\tD\tnow" } << 0;
    // The pack is declared first but listed after the good. Only the good "sub" counts as skipped;
    // the pack is listed although its purchase is marked as a subscription. The good bought with
    // virtual currency appears in neither list and is not counted, which leaves 1 skipped.
    QTest::newRow("goods before packs, subscriptions skipped")
            << QByteArray("currencyPacks: [ CurrencyPack { name: 'P'; description: 'PD';\n"
                          "  purchaseType: StorePurchase { productId: 'p'; price: 1.5; "
                          "isSubscription: true } } ]\n"
                          "goods: [ SingleUseGood { name: 'S'; description: 'SD';\n"
                          "  purchaseType: StorePurchase { productId: 's'; price: 2 } },\n"
                          "  LifetimeGood { name: 'Sub'; purchaseType: StorePurchase {\n"
                          "    productId: 'sub'; isSubscription: true } },\n"
                          "  SingleUseGood { name: 'V'; purchaseType: VirtualPurchase {\n"
                          "    itemId: 'gold'; amount: 3 } } ]")
            << QStringList { "s,published,managed_by_publisher,false,en_US;S;SD,true,2000000,",
                             "p,published,managed_by_publisher,false,en_US;P;PD,true,1500000," }
            << QStringList { "[SKU]\ts\ts\tConsumable\tyes\t[PRICE TIER]\tS\tSD\tnow",
                             "[SKU]\tp\tp\tConsumable\tyes\t[PRICE TIER]\tP\tPD\tnow" }
            << 1;
    // Separators inside texts must not start new fields or lines of either list.
    QTest::newRow("separators in texts")
            << QByteArray("goods: [ SingleUseGood { name: 'Gold, \"big\"; pack';\n"
                          "  description: 'a\\\\b\\tc\\nd';\n"
                          "  purchaseType: StorePurchase { productId: 'x,y'; price: 1 } } ]")
            << QStringList { "\"x,y\",published,managed_by_publisher,false,"
                             "\"en_US;Gold, \"\"big\"\"\\; pack;a\\\\b\tc\nd\",true,1000000," }
            << QStringList { "[SKU]\tx,y\tx,y\tConsumable\tyes\t[PRICE TIER]\t"
                             "Gold, \"big\"; pack\ta\\b c d\tnow" }
            << 0;
}

// Builds the complete output around the row's item lines: a rule, the Play heading and columns,
// the App Store heading and columns, the skipped count and a closing rule. The lines are first
// compared as a list and then expected again as printed messages.
void tst_Store::productLists()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QStringList, playLines);
    QFETCH(QStringList, appStoreLines);
    QFETCH(int, skipped);

    auto store = createStore(declaration);
    QVERIFY(store);
    const QString rule(80, QLatin1Char('='));
    QStringList expected { rule, QString(), "Google Play CSV file:", QString(),
                           "Product ID,Published State,Purchase Type,Auto Translate,Locale; "
                           "Title; Description,Auto Fill Prices,Price,Pricing Template ID" };
    expected += playLines;
    expected << QString() << "iTunes Connect CSV file:" << QString()
             << "SKU\tProduct ID\tReference Name\tType\tCleared For Sale\tWholesale Price "
                "Tier\tDisplayed Name\tDescription\tEffective Date";
    expected += appStoreLines;
    expected << QString() << QStringLiteral("(Skipped %1 subscriptions.)").arg(skipped) << rule;
    // Comparing the whole list makes the order and the blank lines part of the check.
    QCOMPARE(store->productListLines(), expected);

    // One expectation per line, blank ones included, so the printing must emit each line as a
    // warning of its own. A line that is not printed fails the test.
    for (const QString &line : std::as_const(expected))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    store->printStoreProductLists();
}

QTEST_MAIN(tst_Store)
#include "tst_store.moc"
