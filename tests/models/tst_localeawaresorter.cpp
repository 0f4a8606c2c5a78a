#include "qqmlsortfilterproxymodel.h"
#include "sorters/localeawaresorter.h"

#include <QStandardItemModel>
#include <QtTest>

using qqsfpm::LocaleAwareSorter;
using qqsfpm::QQmlSortFilterProxyModel;

class TestLocaleAwareSorter : public QObject
{
    Q_OBJECT

private slots:
    void compareTexts_data();
    void compareTexts();
    void cacheFollowsRowsChangedInTheSameTurn();
    void settingsAskForANewPass();

private:
    static QStringList proxyTexts(const QQmlSortFilterProxyModel& model);
};

namespace {

struct Settings
{
    bool numericMode = false;
    Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
    bool naturalSort = true;
    bool ignoreDiacritics = false;
};

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

void TestLocaleAwareSorter::compareTexts_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("numericMode");
    QTest::addColumn<int>("caseSensitivity");
    QTest::addColumn<bool>("naturalSort");
    QTest::addColumn<bool>("ignoreDiacritics");
    QTest::addColumn<int>("expected");

    const int cs = Qt::CaseSensitive;
    const int ci = Qt::CaseInsensitive;
    const QString e = QStringLiteral("e");
    const QString eAcute = QStringLiteral("\u00e9");

    // clang-format off
    //                                          left        right       locale   num    case nat    diacr  expected
    QTest::newRow("lower before upper initial") << "apple" << "Banana" << "C" << false << cs << true << false << -1;
    QTest::newRow("lower case first")           << "apple" << "Apple"  << "C" << false << cs << true << false << -1;
    QTest::newRow("plain before accented")      << e       << eAcute   << "C" << false << cs << true << false << -1;
    QTest::newRow("accented before next")       << eAcute  << "f"      << "C" << false << cs << true << false << -1;
    QTest::newRow("text mode: file10 first")    << "file10" << "file9" << "C" << false << cs << true << false << -1;
    QTest::newRow("empty first")                << ""      << "a"      << "C" << false << cs << true << false << -1;
    QTest::newRow("two empty tie")              << ""      << ""       << "C" << false << cs << true << false << 0;
    QTest::newRow("insensitive natural tie")    << "a"     << "A"      << "C" << false << ci << true << false << 0;
    QTest::newRow("insensitive plain tie")      << "a"     << "A"      << "C" << false << ci << false << false << 0;
    QTest::newRow("code-unit order")            << "B"     << "a"      << "C" << false << cs << false << false << -1;
    QTest::newRow("diacritics ignored")         << eAcute  << e        << "C" << false << cs << true << true << 0;
    QTest::newRow("numbers by value")           << "file9" << "file10" << "C" << true << cs << true << false << -1;
    QTest::newRow("leading zero ties")          << "file10" << "file010" << "C" << true << cs << true << false << 0;
    QTest::newRow("fewer chunks first")         << "file"  << "file2"  << "C" << true << cs << true << false << -1;
    QTest::newRow("negative number")            << "-5"    << "3"      << "C" << true << cs << true << false << -1;
    QTest::newRow("sign opens a number")        << "item-2" << "item-1" << "C" << true << cs << true << false << -1;
    QTest::newRow("group separator")            << "1,000" << "999"    << "C" << true << cs << true << false << 1;
    QTest::newRow("decimal point")              << "1.25"  << "1.5"    << "C" << true << cs << true << false << -1;
    QTest::newRow("unreadable run is text")     << "1.2.10" << "1.2.9" << "C" << true << cs << true << false << -1;
    QTest::newRow("exponent continues run")     << "3eggs" << "3fish"  << "C" << true << cs << true << false << 1;
    QTest::newRow("text chunk after number")    << "x10b"  << "x10a"   << "C" << true << cs << true << false << 1;
    QTest::newRow("number against text")        << "a1"    << "ab"     << "C" << true << cs << true << false << -1;
    QTest::newRow("german group separator")     << "1.000" << "999"    << "de_DE" << true << cs << true << false << 1;
    QTest::newRow("german decimal comma")       << "1,5"   << "1,25"   << "de_DE" << true << cs << true << false << 1;
    QTest::newRow("german small numbers")       << "2,5"   << "10"     << "de_DE" << true << cs << true << false << -1;
    QTest::newRow("other digits are text")      << "n\u0663" << "n2"   << "C" << true << cs << true << false << 1;
    // clang-format on
}

void TestLocaleAwareSorter::compareTexts()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, locale);
    QFETCH(bool, numericMode);
    QFETCH(int, caseSensitivity);
    QFETCH(bool, naturalSort);
    QFETCH(bool, ignoreDiacritics);
    QFETCH(int, expected);

    QStandardItemModel source;
    source.appendRow(new QStandardItem(left));
    source.appendRow(new QStandardItem(right));

    QQmlSortFilterProxyModel model;
    model.setSourceModel(&source);
    LocaleAwareSorter sorter;
    sorter.setRoleName(QStringLiteral("display"));
    sorter.setLocale(QLocale(locale));
    sorter.setNumericMode(numericMode);
    sorter.setCaseSensitivity(Qt::CaseSensitivity(caseSensitivity));
    sorter.setNaturalSort(naturalSort);
    sorter.setIgnoreDiacritics(ignoreDiacritics);
    model.appendSorter(&sorter);
    model.componentComplete();

    const QModelIndex first = source.index(0, 0);
    const QModelIndex second = source.index(1, 0);
    QCOMPARE(sign(sorter.compareRows(first, second, model)), expected);
    QCOMPARE(sign(sorter.compareRows(second, first, model)), -expected);

    sorter.setSortOrder(Qt::DescendingOrder);
    QCOMPARE(sign(sorter.compareRows(first, second, model)), -expected);
}

void TestLocaleAwareSorter::cacheFollowsRowsChangedInTheSameTurn()
{
    QStandardItemModel source;
    for (const char* text : { "b10", "b9", "a" })
        source.appendRow(new QStandardItem(QString::fromLatin1(text)));

    QQmlSortFilterProxyModel model;
    model.setSourceModel(&source);
    LocaleAwareSorter sorter;
    sorter.setRoleName(QStringLiteral("display"));
    sorter.setLocale(QLocale::c());
    sorter.setNumericMode(true);
    model.appendSorter(&sorter);
    model.componentComplete();
    QCOMPARE(proxyTexts(model), QStringList({ "a", "b9", "b10" }));

    // No event loop turn between the pass and these changes: the chunks cut during the pass
    // are still kept, under the old row numbers.
    source.item(2)->setText(QStringLiteral("c"));
    QCOMPARE(proxyTexts(model), QStringList({ "b9", "b10", "c" }));
    source.insertRow(0, new QStandardItem(QStringLiteral("b1")));
    QCOMPARE(proxyTexts(model), QStringList({ "b1", "b9", "b10", "c" }));
    source.insertRow(0, new QStandardItem(QStringLiteral("b100")));
    QCOMPARE(proxyTexts(model), QStringList({ "b1", "b9", "b10", "b100", "c" }));

    QCoreApplication::processEvents();
    source.item(0)->setText(QStringLiteral("b2"));
    QCOMPARE(proxyTexts(model), QStringList({ "b1", "b2", "b9", "b10", "c" }));
}

void TestLocaleAwareSorter::settingsAskForANewPass()
{
    LocaleAwareSorter sorter;
    QSignalSpy invalidated(&sorter, &LocaleAwareSorter::invalidated);
    QSignalSpy localeChanged(&sorter, &LocaleAwareSorter::localeChanged);

    sorter.setNumericMode(true);
    sorter.setNumericMode(true);
    sorter.setNaturalSort(false);
    sorter.setIgnoreDiacritics(true);
    sorter.setCaseSensitivity(Qt::CaseInsensitive);
    sorter.setLocale(QLocale(QStringLiteral("de_DE")));
    sorter.setLocale(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(invalidated.count(), 5);
    QCOMPARE(localeChanged.count(), 1);

    sorter.setEnabled(false);
    invalidated.clear();
    sorter.setNumericMode(false);
    QCOMPARE(invalidated.count(), 0);
}

QStringList TestLocaleAwareSorter::proxyTexts(const QQmlSortFilterProxyModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, 0).data().toString());
    return texts;
}

QTEST_MAIN(TestLocaleAwareSorter)
#include "tst_localeawaresorter.moc"
