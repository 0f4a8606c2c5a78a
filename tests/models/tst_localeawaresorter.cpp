/*
 * Checks the sorter in three ways: single comparisons with a known sign, the order a proxy model
 * keeps while its rows change, and random texts run through two implementations. The random tests
 * hold chunkify() against plainChunks(), a slow reference in this file, and then hold the order of
 * a whole sort pass against alphanum() on the chunks from chunkify(). The second thus relies on
 * the first for the chunks themselves. Both use fixed seeds, so a failure comes back with the same
 * texts.
 */
#include "qqmlsortfilterproxymodel.h"
#include "sorters/localeawaresorter.h"

#include <QStandardItemModel>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <vector>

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
    void chunksMatchCharacterByCharacterCutting();
    void passOrderMatchesChunkComparison();

private:
    static QStringList proxyTexts(const QQmlSortFilterProxyModel &model);
};

namespace {

// Reduces a comparison to -1, 0 or 1, since only the direction of a result is compared, not its
// size.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

} // namespace

// Each row names a locale and a set of option letters, which compareTexts() turns into sorter
// settings. A letter that is absent means that the setter is called with the opposite value, so no
// row depends on the sorter's defaults.
void TestLocaleAwareSorter::compareTexts_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("expected");

    // Options: n numeric mode, i case-insensitive, p plain (natural sort off), d ignore
    // diacritics. Expected: the sign of the comparison of left with right.
    const auto row = [](const char *tag, const QString &left, const QString &right,
                        const char *locale, const char *options, int expected) {
        QTest::newRow(tag) << left << right << QString::fromLatin1(locale)
                           << QString::fromLatin1(options) << expected;
    };
    const QString e = QStringLiteral("e");
    const QString eAcute = QStringLiteral("\u00e9");

    // By code units "B" (0x42) would come before "a" (0x61). The row "code-unit order" has that
    // result, with natural sort off.
    row("lower before upper initial", "apple", "Banana", "C", "", -1);
    row("lower case first", "apple", "Apple", "C", "", -1);
    row("plain before accented", e, eAcute, "C", "", -1);
    row("accented before next", eAcute, "f", "C", "", -1);
    // Without numeric mode the digits are plain characters, and "1" comes before "9".
    row("text mode: file10 first", "file10", "file9", "C", "", -1);
    row("empty first", "", "a", "C", "", -1);
    row("two empty tie", "", "", "C", "", 0);
    row("insensitive natural tie", "a", "A", "C", "i", 0);
    row("insensitive plain tie", "a", "A", "C", "ip", 0);
    row("code-unit order", "B", "a", "C", "p", -1);
    // Decomposed, the accented letter is an "e" followed by a combining mark. The folded text
    // leaves the mark out, so both sides are "e".
    row("diacritics ignored", eAcute, e, "C", "d", 0);
    // The chunks are "file" and 9 against "file" and 10, so the numbers decide after a tie on the
    // text.
    row("numbers by value", "file9", "file10", "C", "n", -1);
    row("leading zero ties", "file10", "file010", "C", "n", 0);
    // The first chunks tie and the left side has no second one.
    row("fewer chunks first", "file", "file2", "C", "n", -1);
    row("negative number", "-5", "3", "C", "n", -1);
    // A sign opens a number even after a letter, so these end in -2 and -1, and -2 is the smaller.
    row("sign opens a number", "item-2", "item-1", "C", "n", -1);
    // The separator is left out before parsing: "1,000" becomes 1000, which is more than 999.
    row("group separator", "1,000", "999", "C", "n", 1);
    row("decimal point", "1.25", "1.5", "C", "n", -1);
    // Digits and points form one run, but "1.2.10" isn't a number. Both runs are therefore
    // compared as text, where "1.2.1" comes before "1.2.9".
    row("unreadable run is text", "1.2.10", "1.2.9", "C", "n", -1);
    // The "e" continues the run, so the left text is cut into "3e" and "ggs". "3e" can't be parsed
    // and stays text, which sorts after the number 3 on the right.
    row("exponent continues run", "3eggs", "3fish", "C", "n", 1);
    row("text chunk after number", "x10b", "x10a", "C", "n", 1);
    // The left text is cut into "a" and 1, the right one stays whole. The first chunks, "a" and
    // "ab", are both text and already decide the order.
    row("number against text", "a1", "ab", "C", "n", -1);
    // In German the point separates groups, so this is 1000 against 999. In the C locale the same
    // text would be 1.
    row("german group separator", "1.000", "999", "de_DE", "n", 1);
    row("german decimal comma", "1,5", "1,25", "de_DE", "n", 1);
    row("german small numbers", "2,5", "10", "de_DE", "n", -1);
    // U+0663 is a digit, but not one from 0 to 9. The left text stays one chunk of two characters,
    // against "n" and 2 on the right.
    row("other digits are text", QStringLiteral("n\u0663"), "n2", "C", "n", 1);
}

// Calls compareRows() directly on two source rows, so a failing row points to the comparison and
// not to the proxy's sorting.
void TestLocaleAwareSorter::compareTexts()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, locale);
    QFETCH(QString, options);
    QFETCH(int, expected);

    QStandardItemModel source;
    source.appendRow(new QStandardItem(left));
    source.appendRow(new QStandardItem(right));

    QQmlSortFilterProxyModel model;
    model.setSourceModel(&source);
    LocaleAwareSorter sorter;
    sorter.setRoleName(QStringLiteral("display"));
    sorter.setLocale(QLocale(locale));
    sorter.setNumericMode(options.contains(QLatin1Char('n')));
    sorter.setCaseSensitivity(options.contains(QLatin1Char('i')) ? Qt::CaseInsensitive
                                                                 : Qt::CaseSensitive);
    sorter.setNaturalSort(!options.contains(QLatin1Char('p')));
    sorter.setIgnoreDiacritics(options.contains(QLatin1Char('d')));
    model.appendSorter(&sorter);
    // A QML engine would make this call once the properties are set. The model is built by hand
    // here, so the test has to do it.
    model.componentComplete();

    const QModelIndex first = source.index(0, 0);
    const QModelIndex second = source.index(1, 0);
    QCOMPARE(sign(sorter.compareRows(first, second, model)), expected);
    // Swapping the rows must turn the sign around, and a tie must stay a tie.
    QCOMPARE(sign(sorter.compareRows(second, first, model)), -expected);

    // compareRows() applies the sort order itself, so descending order reverses the sign here as
    // well.
    sorter.setSortOrder(Qt::DescendingOrder);
    QCOMPARE(sign(sorter.compareRows(first, second, model)), -expected);
}

// The source rows are "b10", "b9" and "a", out of order on purpose. Each step changes a row or
// shifts the row numbers and then checks the whole proxy order.
void TestLocaleAwareSorter::cacheFollowsRowsChangedInTheSameTurn()
{
    QStandardItemModel source;
    for (const char *text : { "b10", "b9", "a" })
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
    // Inserting at the top moves "b10" from row 0 to row 1. Chunks still looked up under the old
    // numbers would give the new row the value of "b10".
    source.insertRow(0, new QStandardItem(QStringLiteral("b1")));
    QCOMPARE(proxyTexts(model), QStringList({ "b1", "b9", "b10", "c" }));
    source.insertRow(0, new QStandardItem(QStringLiteral("b100")));
    QCOMPARE(proxyTexts(model), QStringList({ "b1", "b9", "b10", "b100", "c" }));

    // Makes the same kind of change once more, this time after a turn of the event loop.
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
    // Seven calls, two of which repeat the value just set. The five real changes each ask for one
    // pass, and the repeated locale emits nothing either.
    QCOMPARE(invalidated.count(), 5);
    QCOMPARE(localeChanged.count(), 1);

    sorter.setEnabled(false);
    // Cleared only after disabling, so that a signal from setEnabled() itself isn't counted. A
    // disabled sorter must not ask for a pass when a setting changes.
    invalidated.clear();
    sorter.setNumericMode(false);
    QCOMPARE(invalidated.count(), 0);
}

// Reads the display texts in proxy order, which is the order the sort produced.
QStringList TestLocaleAwareSorter::proxyTexts(const QQmlSortFilterProxyModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, 0).data().toString());
    return texts;
}

namespace {

// Cuts a text the plain way, one character at a time, as the chunks are defined.
QList<LocaleAwareSorter::StringChunk> plainChunks(const QString &text, const QLocale &locale,
                                                  bool numericMode)
{
    // A symbol that the locale writes with more or fewer than one character becomes a null QChar.
    // The null checks below then keep it from matching anything.
    const auto single = [](const QString &s) { return s.size() == 1 ? s.at(0) : QChar(); };
    const QChar plus = single(locale.positiveSign());
    const QChar minus = single(locale.negativeSign());
    const QChar point = single(locale.decimalPoint());
    const QChar exponent = single(locale.exponential());
    const QChar group = single(locale.groupSeparator());
    // Digits and signs can open a run as well as continue it; the decimal point, exponent and
    // group separator can only continue one. So "1.5" is a single run, while in ".5" the point is
    // text and the run starts at the 5.
    const auto isNumberCharacter = [&](QChar c, bool inRun) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
        if ((!plus.isNull() && c == plus) || (!minus.isNull() && c == minus))
            return true;
        return inRun
            && ((!point.isNull() && c == point) || (!exponent.isNull() && c == exponent)
                || (!group.isNull() && c == group));
    };
    QList<LocaleAwareSorter::StringChunk> chunks;
    LocaleAwareSorter::StringChunk current;
    bool run = false;
    // Finishes the current chunk. A run is parsed from its folded text, which has no group
    // separators; if parsing fails, isNumber stays false and the chunk counts as text. It reads
    // run and current as they are at the call, so it must come before either is reset.
    const auto close = [&]() {
        if (run) {
            bool ok = false;
            current.number = locale.toDouble(current.foldedText, &ok);
            current.isNumber = ok;
        }
        chunks.append(current);
    };
    // Decomposition splits an accented letter into its base and its marks, so that the marks can
    // be tested one by one below.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        const bool numberCharacter = isNumberCharacter(c, run);
        // A chunk ends where text and number characters meet. With numeric mode off, run never
        // becomes true and the whole text is one chunk.
        if (numericMode && numberCharacter != run) {
            // Nothing has been gathered yet when the text opens with a number, and an empty chunk
            // must not be added then.
            if (!current.text.isEmpty())
                close();
            current = LocaleAwareSorter::StringChunk();
            run = numberCharacter;
        }
        current.text.append(c);
        const bool mark = c.category() == QChar::Mark_NonSpacing
            || c.category() == QChar::Mark_SpacingCombining
            || c.category() == QChar::Mark_Enclosing;
        // The text keeps every character, but the folded text drops marks everywhere and group
        // separators inside a run. A comma in ordinary text therefore stays in both.
        if (!mark && !(run && !group.isNull() && c == group))
            current.foldedText.append(c);
    }
    // Adds the last chunk, which no change of kind has closed. An empty text ends up with no
    // chunks at all.
    if (!current.text.isEmpty())
        close();
    return chunks;
}

} // namespace

// Texts without decomposable characters skip the decomposition and chunks share their text
// with their folded text where nothing is left out; the chunks must be those of the plain way.
void TestLocaleAwareSorter::chunksMatchCharacterByCharacterCutting()
{
    // U+00BF and U+00C0 stand on either side of the point where canonical decomposition begins,
    // which a shortcut for plain texts could get wrong. U+0301 and U+20DD are marks that can also
    // turn up without a base letter.
    const QList<QChar> alphabet { u'a', u'B', u'z', u'0', u'7', u'9', u'-', u'+', u'.', u',',
                                  u'e', u'E', u' ', u'\u00e9', u'\u00c0', u'\u0301', u'\u00bf',
                                  u'\u00a0', u'\u2009', u'\u0663', u'\u00df', u'\u20dd' };
    const QList<QLocale> locales { QLocale::c(), QLocale(QLocale::German),
                                   QLocale(QLocale::French), QLocale(QLocale::Arabic) };
    QRandomGenerator random(2718);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Gives lengths from 0 to 11, so empty texts are covered too.
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(random.bounded(int(alphabet.size()))));
        const QLocale locale = locales.at(random.bounded(int(locales.size())));
        const bool numericMode = random.bounded(4) != 0;

        LocaleAwareSorter sorter;
        sorter.setLocale(locale);
        sorter.setNumericMode(numericMode);
        QList<LocaleAwareSorter::StringChunk> chunks;
        sorter.chunkify(text, chunks);
        const QList<LocaleAwareSorter::StringChunk> expected
            = plainChunks(text, locale, numericMode);
        // Ends the test when the sizes differ, so the indexes in the loop below are valid for both
        // lists.
        QCOMPARE(chunks.size(), expected.size());
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            QCOMPARE(chunks.at(i).text, expected.at(i).text);
            QCOMPARE(chunks.at(i).foldedText, expected.at(i).foldedText);
            QCOMPARE(chunks.at(i).isNumber, expected.at(i).isNumber);
            // The value means something only for a chunk that was parsed as a number.
            if (expected.at(i).isNumber)
                QCOMPARE(chunks.at(i).number, expected.at(i).number);
        }
    }
}

// A sort pass compares rows through its own flat copy of the chunks, with case-insensitive
// comparisons made on texts folded beforehand; its order must be the one that alphanum gives on
// the chunks of chunkify, under every setting.
void TestLocaleAwareSorter::passOrderMatchesChunkComparison()
{
    // Characters whose case folding is special: sharp s, capital sharp s, Kelvin sign, final
    // sigma, micro sign, dotted capital I, and a pair of surrogates (Deseret capital and small
    // long I) that folding treats as one character.
    const std::vector<const char16_t *> alphabet {
        u"a",      u"A",      u"b",      u"B",      u"z",      u"k",          u"K",
        u"\u212a", u"\u00df", u"\u1e9e", u"s",      u"S",      u"\u03c3",     u"\u03a3",
        u"\u03c2", u"\u00b5", u"\u03bc", u"\u0130", u"i",      u"I",          u"\u00e9",
        u"\u00c9", u"e",      u"\u0301", u"0",      u"1",      u"9",          u"-",
        u".",      u",",      u" ",      u"\U00010400",        u"\U00010428", u"\u00e0",
        u"1234567890123456"
    };
    const QList<QLocale> locales { QLocale::c(), QLocale(QLocale::German) };
    QRandomGenerator random(1618);
    for (int round = 0; round < 400; ++round) {
        // The four low bits are the four settings, so 0 to 15 covers every combination. For
        // example, 5 is 1 + 4: numeric mode on and natural sort off, with case and diacritics
        // respected.
        const int options = random.bounded(16);
        const QLocale locale = locales.at(random.bounded(int(locales.size())));
        QStandardItemModel source;
        QStringList texts;
        const int rows = random.bounded(2, 40);
        for (int row = 0; row < rows; ++row) {
            QString text;
            // Counts entries of the alphabet, not characters: a surrogate pair is one entry, and
            // so is the long number. Two long numbers in a row have 32 digits, more than a double
            // can hold exactly.
            const int length = random.bounded(7);
            for (int i = 0; i < length; ++i)
                text += QString::fromUtf16(alphabet.at(random.bounded(int(alphabet.size()))));
            texts << text;
            source.appendRow(new QStandardItem(text));
        }

        QQmlSortFilterProxyModel model;
        model.setSourceModel(&source);
        LocaleAwareSorter sorter;
        sorter.setRoleName(QStringLiteral("display"));
        sorter.setLocale(locale);
        sorter.setNumericMode(options & 1);
        sorter.setCaseSensitivity((options & 2) ? Qt::CaseInsensitive : Qt::CaseSensitive);
        sorter.setNaturalSort(!(options & 4));
        sorter.setIgnoreDiacritics(options & 8);
        model.appendSorter(&sorter);
        model.componentComplete();

        // Cut from the texts in source order, so the index of a list is the source row number.
        QList<QList<LocaleAwareSorter::StringChunk>> chunks(rows);
        for (int row = 0; row < rows; ++row)
            sorter.chunkify(texts.at(row), chunks[row]);
        std::vector<int> order(std::size_t(rows), 0);
        std::iota(order.begin(), order.end(), 0);
        // The stable sort leaves tied rows in source order, and the proxy is expected to do the
        // same. This shows when texts tie without being equal, such as "a" and "A" with case
        // ignored.
        std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
            return sorter.alphanum(chunks.at(left), chunks.at(right)) < 0;
        });
        QStringList expected;
        for (int row : order)
            expected << texts.at(row);
        QCOMPARE(proxyTexts(model), expected);
        // Lets work left for the next event loop turn run while this round's sorter and models
        // still exist.
        QCoreApplication::processEvents();
    }
}

// Provides the application object whose events the tests above process.
QTEST_MAIN(TestLocaleAwareSorter)
#include "tst_localeawaresorter.moc"
