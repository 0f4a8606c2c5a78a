/*
 * Fills the catalogue from QML, looks items up by id and turns the real-money products into two
 * import listings. The list properties append to the member lists, and lookups, market updates and
 * listings then walk those same lists in the order of declaration. Whether a product is sold for
 * real money is decided in one place, by casting its purchase type. The purchase and balance
 * methods do no work and return fixed answers. For the listings, productListLines builds the text
 * and printStoreProductLists writes it to the log.
 */
#include "storeitem.h"

#include "lifetimegooditem.h"
#include "marketpurchaseitem.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Appending, counting and indexing only: the lists hold exactly the declared objects.
template<typename T>
QQmlListProperty<T> appendOnlyList(StoreItem *store, QList<T *> *list)
{
    // The list property carries the store as its object and the member list as its data pointer,
    // so the callbacks need no captures and can be plain function pointers. The list must
    // therefore live as long as the store.
    return QQmlListProperty<T>(
            store, list,
            [](QQmlListProperty<T> *property, T *item) {
                // A null entry is dropped here, which lets the loops over the lists use their
                // items without a null check.
                if (!item)
                    return;
                // The store becomes the QObject parent and so deletes the item along with itself.
                item->setParent(property->object);
                static_cast<QList<T *> *>(property->data)->append(item);
            },
            [](QQmlListProperty<T> *property) -> qsizetype {
                return static_cast<QList<T *> *>(property->data)->size();
            },
            [](QQmlListProperty<T> *property, qsizetype index) -> T * {
                // An index outside the list gives null instead of an assertion.
                return static_cast<QList<T *> *>(property->data)->value(index, nullptr);
            },
            nullptr);
}

template<typename T>
T *findById(const QList<T *> &items, const QString &itemId)
{
    // Items without an id would otherwise match an empty search text. Where two items share an id,
    // the one declared first is returned.
    if (itemId.isEmpty())
        return nullptr;
    for (T *item : items) {
        if (item->itemId() == itemId)
            return item;
    }
    return nullptr;
}

MarketPurchaseItem *marketPurchase(PurchaseTypeItem *purchaseType)
{
    // Null for a purchase type of another kind and also for a null pointer, so callers need just
    // one check.
    return qobject_cast<MarketPurchaseItem *>(purchaseType);
}

const QString kRule = QString(80, QLatin1Char('='));

} // namespace

StoreItem::StoreItem(QQuickItem *parent) : PluginItem(parent)
{
    initPlugin(QStringLiteral("Tundo.plugins.soomla"), QStringLiteral("1.2"));
    // Emitting storePurchaseCanceled also emits the other spelling, so handlers of either name are
    // served. It does not work the other way round.
    connect(this, &StoreItem::storePurchaseCanceled, this, &StoreItem::storePurchaseCancelled);
}

StoreItem::~StoreItem()
{
    // Runs in the destructor body, while the item lists and the other members still exist.
    platform_destroy();
}

void StoreItem::setSupported(bool supported)
{
    if (m_supported == supported)
        return;
    m_supported = supported;
    emit supportedChanged(m_supported);
}

QQmlListProperty<CurrencyItem> StoreItem::currencies()
{
    return appendOnlyList(this, &m_currencies);
}

QQmlListProperty<CurrencyPackItem> StoreItem::currencyPacks()
{
    return appendOnlyList(this, &m_currencyPacks);
}

QQmlListProperty<GoodItem> StoreItem::goods()
{
    return appendOnlyList(this, &m_goods);
}

GoodItem *StoreItem::getGood(const QString &itemId) const
{
    return findById(m_goods, itemId);
}

CurrencyItem *StoreItem::getCurrency(const QString &itemId) const
{
    return findById(m_currencies, itemId);
}

void StoreItem::itemInitialized()
{
    // The platform calls come before the three refreshes. All five have empty bodies in this
    // class, so the run leaves flags and balances as they are.
    platform_init();
    platform_componentComplete();
    updateLifetimeGoodPurchasedStates();
    updateGoodAmounts();
    updateCurrencyAmounts();
}

void StoreItem::buyStoreItem(const QString &) { }

void StoreItem::restoreAllTransactions() { }

void StoreItem::refreshGoodDetails() { }

void StoreItem::buyItem(const QString &) { }

int StoreItem::getItemBalance(const QString &)
{
    // Differs from a balance of 0, so callers must not count with it as an amount.
    return -1;
}

bool StoreItem::giveItem(const QString &, int)
{
    return false;
}

bool StoreItem::takeItem(const QString &, int)
{
    return false;
}

void StoreItem::updateItemMarketInformation()
{
    // as_const keeps the loop from detaching the shared list. Items without a real-money purchase
    // are passed over.
    for (CurrencyPackItem *pack : std::as_const(m_currencyPacks)) {
        if (MarketPurchaseItem *purchase = marketPurchase(pack->purchaseType()))
            updateMarketPurchaseItem(purchase);
    }
    for (GoodItem *good : std::as_const(m_goods)) {
        if (MarketPurchaseItem *purchase = marketPurchase(good->purchaseType()))
            updateMarketPurchaseItem(purchase);
    }
}

void StoreItem::storePurchased(const QString &itemId)
{
    // The two arguments select the signal of the same name, so this slot does not call itself. The
    // invalid QVariant stands for a purchase without transaction data.
    emit storePurchased(itemId, QVariant());
}

namespace {

// A field of Google Play's CSV: quoted, with doubled quotes, where a separator, a quote or a
// line break would otherwise split it.
QString csvField(const QString &text)
{
    static const QRegularExpression needsQuotes(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(needsQuotes))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, or those would be doubled too: 5"
    // disc becomes "5"" disc".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A part of the locale field, whose parts Google Play separates by ";" and which escapes ";"
// and "\" with a backslash.
QString localePart(const QString &text)
{
    QString escaped = text;
    // Backslashes go first. In the other order a;b would become a\;b and then a\\;b, where the
    // separator is no longer escaped.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    return escaped;
}

// A field of the App Store's tab-separated list, which has no escapes: tabs and line breaks
// inside a field become blanks.
QString tsvField(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\t\r\n]"));
    // Each character is replaced by itself, so a carriage return with a line feed leaves two
    // blanks.
    QString field = text;
    return field.replace(separators, QStringLiteral(" "));
}

} // namespace

QStringList StoreItem::productListLines() const
{
    QStringList playLines;
    QStringList appStoreLines;
    int skippedSubscriptions = 0;

    const auto addProduct = [&](const BaseItem *item, const MarketPurchaseItem *purchase,
                                bool lifetime) {
        // The price in millionths: 0.99 gives 990000. Rounding matters because the cast cuts off
        // the fraction, and a product just below a whole number would lose one unit.
        const qint64 micros = qint64(std::round(purchase->price() * 1000000.0));
        // Eight fields in the order of the header line below. The locale parts are escaped first
        // and the joined field is quoted afterwards, so a comma in a name survives both. The
        // two-argument arg() fills both places in one pass, which leaves a %2 inside a name
        // untouched.
        playLines.append(QStringList { csvField(purchase->productId()),
                                       QStringLiteral("published"),
                                       lifetime ? QStringLiteral("managed_by_android")
                                                : QStringLiteral("managed_by_publisher"),
                                       QStringLiteral("false"),
                                       csvField(QStringLiteral("en_US;%1;%2")
                                                        .arg(localePart(item->name()),
                                                             localePart(item->description()))),
                                       QStringLiteral("true"), QString::number(micros),
                                       QString() }
                                 .join(QLatin1Char(',')));
        // Nine fields in the order of the second header. The texts in brackets are written
        // literally, and the declared price does not appear in this row.
        appStoreLines.append(QStringList { QStringLiteral("[SKU]"), tsvField(purchase->productId()),
                                           tsvField(purchase->productId()),
                                           lifetime ? QStringLiteral("Non-Consumable")
                                                    : QStringLiteral("Consumable"),
                                           QStringLiteral("yes"), QStringLiteral("[PRICE TIER]"),
                                           tsvField(item->name()), tsvField(item->description()),
                                           QStringLiteral("now") }
                                     .join(QLatin1Char('\t')));
    };

    for (const GoodItem *good : m_goods) {
        const MarketPurchaseItem *purchase = marketPurchase(good->purchaseType());
        if (!purchase)
            continue;
        // Counted for the closing line; goods without a real-money purchase are left out
        // uncounted.
        if (purchase->isSubscription()) {
            ++skippedSubscriptions;
            continue;
        }
        addProduct(good, purchase, qobject_cast<const LifetimeGoodItem *>(good) != nullptr);
    }
    for (const CurrencyPackItem *pack : m_currencyPacks) {
        if (const MarketPurchaseItem *purchase = marketPurchase(pack->purchaseType()))
            addProduct(pack, purchase, false);
    }

    // Both listings hold one row per product between fixed lines: n products give 12 + 2n lines,
    // so an empty catalogue still gives 12.
    QStringList lines { kRule, QString(), QStringLiteral("Google Play CSV file:"), QString(),
                        QStringLiteral("Product ID,Published State,Purchase Type,Auto Translate,"
                                       "Locale; Title; Description,Auto Fill Prices,Price,"
                                       "Pricing Template ID") };
    lines += playLines;
    lines << QString() << QStringLiteral("iTunes Connect CSV file:") << QString()
          << QStringLiteral("SKU\tProduct ID\tReference Name\tType\tCleared For Sale\t"
                            "Wholesale Price Tier\tDisplayed Name\tDescription\tEffective Date");
    lines += appStoreLines;
    lines << QString() << QStringLiteral("(Skipped %1 subscriptions.)").arg(skippedSubscriptions)
          << kRule;
    return lines;
}

void StoreItem::printStoreProductLists()
{
    const QStringList lines = productListLines();
    // The line is passed as an argument and not as the format, so a percent sign in a product name
    // is printed as it stands.
    for (const QString &line : lines)
        qWarning("%s", qUtf8Printable(line));
}
