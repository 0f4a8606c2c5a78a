/*
 * Checks a list differ from three sides: the exact patches for small written-out lists, the round
 * trip that compares two lists, applies the patches to a list model and expects the new list, and
 * the agreement between two ways of doing the same work. The last kind sets integer keys against
 * text keys, shortcuts against the full sweep, a patch series against separate patches and a row
 * sequence against a flat list. Helpers build rows from letters, print patches as short text and
 * derive random edits. The random slots use constant seeds, so a reported round can be replayed.
 */
#include "qsdiffrunner.h"
#include "qsdiffrunneralgo.h"
#include "qslistmodel.h"
#include "qsrowsequence.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// The fields arrive by value, so the caller's map is not changed. An id already among them is
// overwritten by the key.
QVariantMap keyed(const QString &key, QVariantMap fields = {})
{
    fields.insert(QStringLiteral("id"), key);
    return fields;
}

// One row per letter, keyed by the letter.
QVariantList rows(const QString &keys)
{
    // A letter that occurs twice gives two rows with the same key, which the repeated key tests
    // rely on: "abab" becomes four rows with two keys.
    QVariantList list;
    for (const QChar key : keys)
        list << keyed(QString(key));
    return list;
}

// Gives "type from to count", followed by the data in brackets: fields of one row are joined by
// commas in key order, rows by spaces. Two inserted rows read "Insert 2 3 2 [id=a id=b]". The
// names array is indexed by the type's number, so its order has to follow the enum, and a new type
// needs an entry here.
QString describe(const QSPatch &patch)
{
    static const char *const names[] = { "Null", "Insert", "Remove", "Update", "Move" };
    QString text = QStringLiteral("%1 %2 %3 %4")
                       .arg(QLatin1String(names[patch.type()]))
                       .arg(patch.from())
                       .arg(patch.to())
                       .arg(patch.count());
    const QVariantList data = patch.data();
    // A patch without data ends after its count, with no empty brackets, as removes and moves do
    // in the expected texts.
    if (data.isEmpty())
        return text;
    QStringList parts;
    for (const QVariant &element : data) {
        const QVariantMap map = element.toMap();
        QStringList fields;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            fields << it.key() + QLatin1Char('=') + it.value().toString();
        parts << fields.join(QLatin1Char(','));
    }
    return text + QStringLiteral(" [") + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
}

QStringList describe(const QList<QSPatch> &patches)
{
    QStringList list;
    for (const QSPatch &patch : patches)
        list << describe(patch);
    return list;
}

QString debugText(const QSPatch &patch)
{
    QString out;
    // The QDebug object is a temporary that writes into the string, and it is gone before the
    // string is returned. The text keeps the quotes and trailing space that QDebug adds, which the
    // expected texts therefore contain too.
    QDebug(&out) << patch;
    return out;
}

// Each call uses a fresh model, so patches are judged on this list alone. The result is whatever
// the model stores in the end; fields that an update does not mention stay in their row.
QVariantList applied(const QVariantList &from, const QList<QSPatch> &patches)
{
    QSListModel model;
    model.setStorage(from);
    QSDiffRunner().patch(&model, patches);
    return model.storage();
}

// Where patched rows differ from the new rows in a field the new rows hold, the first such
// place ("" when every row holds them). Rows found under a repeated key keep fields that the
// new row lacks, so only the new rows' fields are compared.
QString firstMissingField(const QVariantList &result, const QVariantList &next)
{
    // Lengths are compared first, because the loop below reads both lists at the same index.
    if (result.size() != next.size())
        return QStringLiteral("%1 rows, %2 wanted").arg(result.size()).arg(next.size());
    for (int i = 0; i < next.size(); ++i) {
        const QVariantMap want = next.at(i).toMap();
        const QVariantMap got = result.at(i).toMap();
        for (auto it = want.cbegin(); it != want.cend(); ++it) {
            if (got.value(it.key()) != it.value())
                return QStringLiteral("row %1, field %2").arg(i).arg(it.key());
        }
    }
    return QString();
}

// Rows keyed "k<n>" with two plain fields, as a worker script would deliver them.
QVariantMap randomRow(QRandomGenerator &random, int key)
{
    // Both fields take one of three values, so an edited or matched row often agrees in one field
    // and differs in the other. The braces evaluate their elements from left to right, which keeps
    // the order of the random draws, and so the rows, the same for a given seed.
    return QVariantMap { { QStringLiteral("id"), QStringLiteral("k%1").arg(key) },
                         { QStringLiteral("value"), random.bounded(3) },
                         { QStringLiteral("label"), QString(QChar('a' + random.bounded(3))) } };
}

// Derives a new list from an old one by removing, inserting, moving and editing rows.
QVariantList randomEdit(QRandomGenerator &random, const QVariantList &old, int *nextKey)
{
    // Makes zero to five edits, so the result may equal the old list. Inserted rows take unused
    // numbers from nextKey, which keeps keys unique if they were so before. Edits change or add
    // fields but never drop one; that is why callers can expect the patched list to equal the new
    // one exactly, although updates do not remove fields.
    QVariantList list = old;
    const int edits = random.bounded(6);
    for (int e = 0; e < edits; ++e) {
        switch (random.bounded(5)) {
        case 0:
            if (!list.isEmpty())
                list.removeAt(random.bounded(int(list.size())));
            break;
        case 1: {
            const int count = 1 + random.bounded(3);
            const int at = random.bounded(int(list.size()) + 1);
            for (int i = 0; i < count; ++i)
                list.insert(at + i, randomRow(random, (*nextKey)++));
            break;
        }
        case 2:
            if (list.size() > 1) {
                // At least one row always stays outside the block: with two rows the count can
                // only be 1. The destination is drawn after the block is taken out, so it may be
                // the end of the shortened list or the old place, in which case nothing moves.
                const int count = 1 + random.bounded(qMin(3, int(list.size()) - 1));
                const int from = random.bounded(int(list.size()) - count + 1);
                QVariantList block = list.mid(from, count);
                list.erase(list.begin() + from, list.begin() + from + count);
                const int to = random.bounded(int(list.size()) + 1);
                for (int i = 0; i < count; ++i)
                    list.insert(to + i, block.at(i));
            }
            break;
        case 3:
            if (!list.isEmpty()) {
                const int at = random.bounded(int(list.size()));
                QVariantMap row = list.at(at).toMap();
                row.insert(QStringLiteral("value"), random.bounded(3));
                // Rows from randomRow() have no such field, so this also produces updates that add
                // a field and do not only change one.
                if (random.bounded(2))
                    row.insert(QStringLiteral("extra"), random.bounded(2));
                list[at] = row;
            }
            break;
        default:
            // The full shuffle is held down to a quarter of this case, since it hides the effect
            // of the smaller edits made before it.
            if (random.bounded(4) == 0)
                std::shuffle(list.begin(), list.end(), random);
            break;
        }
    }
    return list;
}

// A message handler is a plain function without an object to carry state, so the handler before it
// and the count live at file level. A slot stores the previous handler when it installs the
// counter and resets the count before reading it.
QtMessageHandler previousHandler = nullptr;
int repeatedKeyWarnings = 0;

// Only the exact warning about repeated keys is counted and swallowed. Everything else goes on to
// the handler that was there before, so Qt Test still sees and reports other messages.
void countRepeatedKeyWarnings(QtMsgType type, const QMessageLogContext &context,
                              const QString &message)
{
    if (type == QtWarningMsg
        && message == QLatin1String("QSDiffRunner.compare() - Duplicated or missing key.")) {
        ++repeatedKeyWarnings;
        return;
    }
    previousHandler(type, context, message);
}

} // namespace

class TestQSDiffRunner : public QObject
{
    Q_OBJECT

private slots:
    void keyedExamples_data();
    void keyedExamples();
    void updateCarriesOnlyChangedFields();
    void positionalExamples_data();
    void positionalExamples();
    void keyTextAndValues();
    void randomKeyedPairs();
    void randomPositionalPairs();
    void randomPairsThroughCheckedModel();
    void repeatedKeys_data();
    void repeatedKeys();
    void randomRepeatedKeys();
    void compareMap_data();
    void compareMap();
    void compareMapMatchesVariantEquality();
    void randomLongListsWithManyMoves();
    void patchValue();
    void merging_data();
    void merging();
    void patchDebugText_data();
    void patchDebugText();
    void patchSkipsNullAndEmptyUpdate();
    void integerKeysMatchTextKeys_data();
    void integerKeysMatchTextKeys();
    void patchSeriesMatchesFlatRows();
    void rowSequenceMatchesFlatList();
    void shortcutsMatchSweep();
    void shortcutExamples_data();
    void shortcutExamples();
    void yieldsTargetTellsEqualRows();
};

// Positions in a patch refer to the list as the patches before it have left it. For "ab" to "xba",
// x goes in at 0, giving "xab", so the following move finds b at 2 and takes it to 1.
void TestQSDiffRunner::keyedExamples_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("append") << "abc"
                            << "abcd" << QStringList { "Insert 3 3 1 [id=d]" };
    QTest::newRow("cut tail") << "abcd"
                              << "ab" << QStringList { "Remove 2 3 2" };
    QTest::newRow("last to front") << "abc"
                                   << "cab" << QStringList { "Move 2 0 1" };
    QTest::newRow("run to front") << "abc"
                                  << "bca" << QStringList { "Move 1 0 2" };
    QTest::newRow("insert and move")
        << "ab"
        << "xba" << QStringList { "Insert 0 0 1 [id=x]", "Move 2 1 1" };
    // A row whose key changes is not an update: the old row is removed and a new one is inserted
    // at the same place.
    QTest::newRow("replace one") << "abcd"
                                 << "axcd" << QStringList { "Remove 1 1 1", "Insert 1 1 1 [id=x]" };
    QTest::newRow("replace all") << "ab"
                                 << "cd"
                                 << QStringList { "Remove 0 1 2", "Insert 0 1 2 [id=c id=d]" };
    // Moving c from 2 to 0 turns "abcde" into "cabde". That leaves e at 4, and moving it to 1
    // gives "ceabd"; a, b and d are never touched.
    QTest::newRow("corrected move") << "abcde"
                                    << "ceabd" << QStringList { "Move 2 0 1", "Move 4 1 1" };
    // The moves come first and carry the doomed row to the end: "abrc" becomes "barc", then
    // "bcar", and only then is r removed at 3.
    QTest::newRow("moves then remove")
        << "abrc"
        << "bca" << QStringList { "Move 1 0 1", "Move 3 1 1", "Remove 3 3 1" };
    QTest::newRow("equal") << "abc"
                           << "abc" << QStringList();
    QTest::newRow("both empty") << ""
                                << "" << QStringList();
    QTest::newRow("from empty") << ""
                                << "ab" << QStringList { "Insert 0 1 2 [id=a id=b]" };
    QTest::newRow("to empty") << "ab"
                              << "" << QStringList { "Remove 0 1 2" };
    // Each move takes the last row to the next place from the front: "dabc", "dcab", "dcba". Three
    // moves are enough for four rows, as the last one is then in place.
    QTest::newRow("reversed") << "abcd"
                              << "dcba" << QStringList { "Move 3 0 1", "Move 3 1 1", "Move 3 2 1" };
}

void TestQSDiffRunner::keyedExamples()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);

    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    QCOMPARE(runner.keyField(), QStringLiteral("id"));
    // The patches are checked twice, as text and by what they do. The text alone would accept an
    // expected list that is itself wrong.
    const QList<QSPatch> patches = runner.compare(rows(from), rows(to));
    QCOMPARE(describe(patches), expected);
    QCOMPARE(applied(rows(from), patches), rows(to));
}

void TestQSDiffRunner::updateCarriesOnlyChangedFields()
{
    const QVariantList from { keyed("1", { { "n", "x" }, { "c", "k" } }),
                              keyed("2", { { "n", "p" } }) };
    const QVariantList to { keyed("1", { { "n", "y" } }), keyed("2", { { "n", "p" } }) };

    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    const QList<QSPatch> patches = runner.compare(from, to);
    // Row 1 changed n and lost c. The patch carries only n, so a field missing from the new row is
    // not reported, and after patching the row still holds c, as the next check shows.
    QCOMPARE(describe(patches), QStringList { "Update 0 0 1 [n=y]" });

    const QVariantList result = applied(from, patches);
    QCOMPARE(result.at(0).toMap(), keyed("1", { { "n", "y" }, { "c", "k" } }));
    QCOMPARE(result.at(1), to.at(1));

    // Updates found by the sweep sit at final positions, after every structural patch.
    const QVariantList moved { keyed("2", { { "n", "q" } }), keyed("1", { { "n", "x" } }) };
    const QList<QSPatch> sweep = runner.compare(from, moved);
    // The move puts row 2 at 0 first, and the update for it then names 0 and not its old place 1.
    // Row 1 lacks c in the new list but gets no update.
    QCOMPARE(describe(sweep), (QStringList { "Move 1 0 1", "Update 0 0 1 [n=q]" }));
}

// Without a key field, rows are matched by their place. Surplus old rows go in one remove, while
// each surplus new row gets an insert of its own: the two extra rows of "longer" give inserts at 1
// and 2, not one insert of two rows.
void TestQSDiffRunner::positionalExamples_data()
{
    QTest::addColumn<QVariantList>("from");
    QTest::addColumn<QVariantList>("to");
    QTest::addColumn<QStringList>("expected");

    const auto v = [](int value) { return QVariantMap { { "v", value } }; };
    QTest::newRow("shorter") << QVariantList { v(1), v(2), v(3), v(4) }
                             << QVariantList { v(5), v(6) }
                             << QStringList { "Update 0 0 1 [v=5]", "Update 1 1 1 [v=6]",
                                              "Remove 2 3 2" };
    QTest::newRow("longer") << QVariantList { v(1) } << QVariantList { v(1), v(2), v(3) }
                            << QStringList { "Insert 1 1 1 [v=2]", "Insert 2 2 1 [v=3]" };
    QTest::newRow("same") << QVariantList { v(1), v(2) } << QVariantList { v(1), v(2) }
                          << QStringList();
    QTest::newRow("one changed") << QVariantList { v(1), v(2) } << QVariantList { v(1), v(7) }
                                 << QStringList { "Update 1 1 1 [v=7]" };
}

void TestQSDiffRunner::positionalExamples()
{
    QFETCH(QVariantList, from);
    QFETCH(QVariantList, to);
    QFETCH(QStringList, expected);

    const QList<QSPatch> patches = QSDiffRunner().compare(from, to);
    QCOMPARE(describe(patches), expected);
    QCOMPARE(applied(from, patches), to);
}

void TestQSDiffRunner::keyTextAndValues()
{
    // The prefix pass compares key values; the sweep compares their text.
    const QVariantList from { QVariantMap { { "id", 1 } }, QVariantMap { { "id", 2 } } };
    const QVariantList to { QVariantMap { { "id", 2 } }, QVariantMap { { "id", 1 } } };
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    QCOMPARE(describe(runner.compare(from, to)), QStringList { "Move 1 0 1" });

    // Keys that differ only in case are different keys, so swapping them must give a move and no
    // updates.
    const QVariantList texts { QVariantMap { { "id", "A" } }, QVariantMap { { "id", "a" } } };
    const QVariantList swapped { QVariantMap { { "id", "a" } }, QVariantMap { { "id", "A" } } };
    QCOMPARE(describe(runner.compare(texts, swapped)), QStringList { "Move 1 0 1" });
}

void TestQSDiffRunner::randomKeyedPairs()
{
    QRandomGenerator random(20240611);
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    for (int round = 0; round < 5000; ++round) {
        int nextKey = 0;
        QVariantList old;
        const int size = random.bounded(25);
        for (int i = 0; i < size; ++i)
            old << randomRow(random, nextKey++);
        const QVariantList next = randomEdit(random, old, &nextKey);

        const QList<QSPatch> patches = runner.compare(old, next);
        for (const QSPatch &patch : patches) {
            QVERIFY(patch.count() >= 1);
            // For inserts, removes and updates, to is the last row touched, so it must agree with
            // from and count: rows 2 to 3 make a count of 2. In a move it is the destination,
            // which says nothing about the count.
            if (patch.type() != QSPatch::Move)
                QCOMPARE(patch.to() - patch.from() + 1, patch.count());
        }
        const QVariantList result = applied(old, patches);
        if (result != next) {
            qWarning() << "old" << old << "new" << next << "patches" << patches;
            QFAIL(qPrintable(QStringLiteral("round %1 gave another list").arg(round)));
        }
        // Equal lists must give no patches at all, not merely patches without effect.
        if (old == next)
            QVERIFY(patches.isEmpty());
    }
}

void TestQSDiffRunner::randomPositionalPairs()
{
    QRandomGenerator random(99);
    // No key field is set, so id is compared like any other field, and a single row inserted near
    // the front shows up as updates to the rows behind it.
    QSDiffRunner runner;
    for (int round = 0; round < 2000; ++round) {
        int nextKey = 0;
        QVariantList old;
        const int size = random.bounded(15);
        for (int i = 0; i < size; ++i)
            old << randomRow(random, nextKey++);
        const QVariantList next = randomEdit(random, old, &nextKey);
        QCOMPARE(applied(old, runner.compare(old, next)), next);
    }
}

void TestQSDiffRunner::randomPairsThroughCheckedModel()
{
    QRandomGenerator random(5);
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    // One model lives through all rounds, starting empty, so each comparison runs on rows that
    // earlier patches have built. The tester checks that every step's announcements fit the
    // change.
    QSListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    int nextKey = 0;
    QVariantList current;
    for (int round = 0; round < 300; ++round) {
        const QVariantList next = randomEdit(random, current, &nextKey);
        runner.patch(&model, runner.compare(model.storage(), next));
        QCOMPARE(model.storage(), next);
        current = next;
    }
}

// The last column is the number of warnings to expect. "aab" to "aac" repeats its key only in rows
// that already match in place, and "xab" to "abab" repeats keys only in the new list; neither
// warns. "zaaab" to "baaa" has a three times in the old list and expects two warnings.
void TestQSDiffRunner::repeatedKeys_data()
{
    QTest::addColumn<QVariantList>("from");
    QTest::addColumn<QVariantList>("to");
    QTest::addColumn<int>("warnings");

    const QVariantMap noKey { { "v", 1 } };
    const QVariantMap otherNoKey { { "v", 2 } };
    QTest::newRow("old row waits twice") << rows("xaa") << rows("a") << 1;
    QTest::newRow("repeat in old") << rows("abab") << rows("ba") << 2;
    QTest::newRow("repeat in new only") << rows("xab") << rows("abab") << 0;
    QTest::newRow("repeats in prefix") << rows("aab") << rows("aac") << 0;
    // Rows without an id count as sharing one key, so two of them in the old list give a warning
    // just as a repeated letter does.
    QTest::newRow("missing keys") << QVariantList { noKey, otherNoKey, keyed("a") }
                                  << QVariantList { keyed("a"), otherNoKey } << 1;
    // Numbers instead of maps have no id either, and are handled like rows that lack it.
    QTest::newRow("not maps") << QVariantList { 1, 2, keyed("a") } << QVariantList { keyed("a"), 3 }
                              << 1;
    QTest::newRow("triple") << rows("zaaab") << rows("baaa") << 2;
}

void TestQSDiffRunner::repeatedKeys()
{
    QFETCH(QVariantList, from);
    QFETCH(QVariantList, to);
    QFETCH(int, warnings);

    // One expectation is queued for each warning, before the comparison runs. Qt Test fails the
    // slot if an expected message does not arrive.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, "QSDiffRunner.compare() - Duplicated or missing key.");
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    const QList<QSPatch> patches = runner.compare(from, to);

    // Both sides are converted to maps before they are compared, since an element that was not a
    // map need not come back in its first form. A plain number becomes an empty map on both sides.
    QVariantList expected;
    for (const QVariant &row : to)
        expected << row.toMap();
    QVariantList result;
    for (const QVariant &row : applied(from, patches))
        result << row.toMap();
    QCOMPARE(result, expected);
}

void TestQSDiffRunner::randomRepeatedKeys()
{
    previousHandler = qInstallMessageHandler(countRepeatedKeyWarnings);
    repeatedKeyWarnings = 0;

    QRandomGenerator random(31);
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    for (int round = 0; round < 3000; ++round) {
        const auto randomList = [&random]() {
            QVariantList list;
            const int size = random.bounded(12);
            for (int i = 0; i < size; ++i) {
                // Up to eleven rows share five possible keys, so repeats are common, and one row
                // in eight loses its key altogether.
                QVariantMap row = randomRow(random, random.bounded(5));
                if (random.bounded(8) == 0)
                    row.remove(QStringLiteral("id"));
                list << row;
            }
            return list;
        };
        const QVariantList old = randomList();
        // Half of the rounds compare unrelated lists. The others shuffle the old list, where each
        // new row has an identical old row but repeated keys make it unclear which one belongs to
        // it.
        const QVariantList next = random.bounded(2) ? randomList() : [&]() {
            QVariantList list = old;
            std::shuffle(list.begin(), list.end(), random);
            return list;
        }();
        // Full equality would be too strict here: a row matched through a repeated or missing key
        // may have started from a different old row and keep a field that the new row lacks.
        const QString missing = firstMissingField(applied(old, runner.compare(old, next)), next);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    qInstallMessageHandler(previousHandler);
    // Without this the slot could pass on lists that never met the case it is meant for.
    QVERIFY(repeatedKeyWarnings > 0);
}

void TestQSDiffRunner::compareMap_data()
{
    QTest::addColumn<QVariantMap>("previous");
    QTest::addColumn<QVariantMap>("current");
    QTest::addColumn<QVariantMap>("expected");

    QTest::newRow("equal") << QVariantMap { { "a", 1 } } << QVariantMap { { "a", 1 } }
                           << QVariantMap();
    QTest::newRow("changed") << QVariantMap { { "a", 1 }, { "b", 2 } }
                             << QVariantMap { { "a", 1 }, { "b", 3 } }
                             << QVariantMap { { "b", 3 } };
    QTest::newRow("added") << QVariantMap { { "a", 1 } } << QVariantMap { { "a", 1 }, { "c", 4 } }
                           << QVariantMap { { "c", 4 } };
    // A field that exists only in the previous map leaves no trace in the result. The returned map
    // is what an update carries, and that can set fields but not remove them.
    QTest::newRow("dropped field not reported")
        << QVariantMap { { "a", 1 }, { "b", 2 } } << QVariantMap { { "a", 1 } } << QVariantMap();
    QTest::newRow("type change") << QVariantMap { { "a", 1 } } << QVariantMap { { "a", "x" } }
                                 << QVariantMap { { "a", "x" } };
}

void TestQSDiffRunner::compareMap()
{
    QFETCH(QVariantMap, previous);
    QFETCH(QVariantMap, current);
    QFETCH(QVariantMap, expected);
    QCOMPARE(QSDiffRunnerAlgo::compareMap(previous, current), expected);
}

// Values of the common types are compared in place; the field difference must be the one that
// QVariant equality gives, also across types and for fields missing on either side.
void TestQSDiffRunner::compareMapMatchesVariantEquality()
{
    // The pool holds the same number in several types, a null and an empty text, an invalid
    // variant and nested containers. Which of them count as equal is not written down here: the
    // expected map below asks QVariant's own operator.
    const QVariantList values { 0,
                                1,
                                qlonglong(1),
                                1.0,
                                uint(1),
                                true,
                                false,
                                QString(),
                                QStringLiteral(""),
                                QStringLiteral("1"),
                                QStringLiteral("a"),
                                QStringLiteral("b"),
                                QByteArray("a"),
                                QVariant(),
                                QVariantList { 1 },
                                QVariantMap { { "a", 1 } } };
    const QStringList names { "a", "b", "c", "id" };
    QRandomGenerator random(4242);
    const auto randomMap = [&]() {
        QVariantMap map;
        for (const QString &name : names) {
            // Each name is left out in about a quarter of the draws, so fields missing from the
            // previous map, from the current one or from both all occur.
            if (random.bounded(4) != 0) {
                // Names made afresh, so that equal names do not always share their text.
                map.insert(QString(name.constData(), name.size()),
                           values.at(random.bounded(int(values.size()))));
            }
        }
        return map;
    };
    for (int round = 0; round < 5000; ++round) {
        const QVariantMap previous = randomMap();
        const QVariantMap current = randomMap();
        QVariantMap expected;
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            // The contains() test is needed because value() returns an invalid variant for an
            // absent field. The pool contains an invalid variant as well, and a field newly added
            // with that value must still be reported.
            if (!previous.contains(it.key()) || previous.value(it.key()) != it.value())
                expected.insert(it.key(), it.value());
        }
        QCOMPARE(QSDiffRunnerAlgo::compareMap(previous, current), expected);
    }
}

// Lists of hundreds of rows with many rows moved one by one and in blocks, so that moved runs
// pile up below later ones and the old cursor passes many of them.
void TestQSDiffRunner::randomLongListsWithManyMoves()
{
    QRandomGenerator random(8080);
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    for (int round = 0; round < 300; ++round) {
        int nextKey = 0;
        QVariantList old;
        // The sizes run from 50 to 399, as the upper bound is not included. With 50 rows there are
        // 1 to 15 moves, each of a block of up to four rows.
        const int size = random.bounded(50, 400);
        for (int i = 0; i < size; ++i)
            old << randomRow(random, nextKey++);
        QVariantList next = old;
        const int moves = random.bounded(1, size / 3);
        for (int m = 0; m < moves; ++m) {
            const int count = 1 + random.bounded(qMin(4, int(next.size()) - 1));
            const int from = random.bounded(int(next.size()) - count + 1);
            const QVariantList block = next.mid(from, count);
            next.erase(next.begin() + from, next.begin() + from + count);
            // The destination is drawn for the list without the block, so it can be any place from
            // the front to the very end.
            const int to = random.bounded(int(next.size()) + 1);
            for (int i = 0; i < count; ++i)
                next.insert(to + i, block.at(i));
        }
        // Removals, inserts and field changes are mixed in last, so the moves are not tested in
        // isolation.
        next = randomEdit(random, next, &nextKey);
        const QList<QSPatch> patches = runner.compare(old, next);
        const QVariantList result = applied(old, patches);
        if (result != next)
            QFAIL(qPrintable(QStringLiteral("round %1 gave another list").arg(round)));
    }
}

void TestQSDiffRunner::patchValue()
{
    const QSPatch null;
    QVERIFY(null.isNull());
    QCOMPARE(null.from(), 0);
    QVERIFY(null.data().isEmpty());

    const QSPatch update = QSPatch::createUpdate(4, { { "a", 1 } });
    QCOMPARE(update.type(), QSPatch::Update);
    QCOMPARE(update.to(), 4);
    QCOMPARE(update.count(), 1);
    QCOMPARE(update.data(), (QVariantList { QVariantMap { { "a", 1 } } }));

    // Copies are independent values: changing the start and the data of the copy leaves the first
    // patch as it was. Setting the same values again makes them equal, which also shows that data
    // given as a map is stored as a list with that one map.
    QSPatch copy = update;
    copy.setFrom(5);
    copy.setData(QVariantMap { { "b", 2 } });
    QCOMPARE(update.from(), 4);
    QCOMPARE(update.data(), (QVariantList { QVariantMap { { "a", 1 } } }));
    QVERIFY(copy != update);
    copy.setFrom(4);
    copy.setData(QVariantList { QVariantMap { { "a", 1 } } });
    QVERIFY(copy == update);

    const QSPatch remove = QSPatch::createRemove(2, 5);
    // Both ends belong to the range, so removing 2 to 5 means four rows: 5 - 2 + 1.
    QCOMPARE(remove.count(), 4);
    // The count takes part in the comparison, even though the type and both positions agree.
    QVERIFY(remove != QSPatch(QSPatch::Remove, 2, 5, 3));
}

void TestQSDiffRunner::merging_data()
{
    QTest::addColumn<QSPatch>("first");
    QTest::addColumn<QSPatch>("second");
    QTest::addColumn<QString>("expected");

    const QVariantList a { keyed("a") };
    const QVariantList b { keyed("b") };
    QTest::newRow("insert after") << QSPatch(QSPatch::Insert, 2, 2, 1, a)
                                  << QSPatch(QSPatch::Insert, 3, 3, 1, b)
                                  << "Insert 2 3 2 [id=a id=b]";
    QTest::newRow("insert same place")
        << QSPatch(QSPatch::Insert, 2, 2, 1, a) << QSPatch(QSPatch::Insert, 2, 2, 1, b)
        << "Insert 2 3 2 [id=a id=b]";
    QTest::newRow("insert apart") << QSPatch(QSPatch::Insert, 2, 2, 1, a)
                                  << QSPatch(QSPatch::Insert, 5, 5, 1, b) << "Null 0 0 0";
    // The second remove ends directly before the first one starts, so 2 to 3 and 4 to 5 join into
    // 2 to 5 with a count of 4.
    QTest::newRow("remove before")
        << QSPatch::createRemove(4, 5) << QSPatch::createRemove(2, 3) << "Remove 2 5 4";
    QTest::newRow("remove after") << QSPatch::createRemove(4, 5) << QSPatch::createRemove(6, 6)
                                  << "Remove 4 6 3";
    QTest::newRow("remove apart") << QSPatch::createRemove(4, 5) << QSPatch::createRemove(8, 8)
                                  << "Null 0 0 0";
    // Two moves form one run when the second continues the first at both ends: 5 + 2 is 7 at the
    // source and 1 + 2 is 3 at the destination. With a source of 8 there is a gap and nothing is
    // merged.
    QTest::newRow("move run") << QSPatch(QSPatch::Move, 5, 1, 2) << QSPatch(QSPatch::Move, 7, 3, 1)
                              << "Move 5 1 3";
    QTest::newRow("move apart") << QSPatch(QSPatch::Move, 5, 1, 2)
                                << QSPatch(QSPatch::Move, 8, 3, 1) << "Null 0 0 0";
    QTest::newRow("updates never")
        << QSPatch::createUpdate(1, {}) << QSPatch::createUpdate(2, {}) << "Null 0 0 0";
    QTest::newRow("types differ") << QSPatch::createRemove(1, 1)
                                  << QSPatch(QSPatch::Insert, 2, 2, 1, a) << "Null 0 0 0";
}

void TestQSDiffRunner::merging()
{
    QFETCH(QSPatch, first);
    QFETCH(QSPatch, second);
    QFETCH(QString, expected);

    const QSPatch result = first.merged(second);
    QCOMPARE(describe(result), expected);
    // The three ways to merge have to agree: canMerge() is true exactly when merged() gives a
    // patch that is not null, and merge() leaves its object unchanged when the two do not fit.
    QCOMPARE(first.canMerge(second), !result.isNull());

    QSPatch inPlace = first;
    inPlace.merge(second);
    QCOMPARE(inPlace, result.isNull() ? first : result);
}

void TestQSDiffRunner::patchDebugText_data()
{
    QTest::addColumn<QSPatch>("patch");
    QTest::addColumn<QString>("expected");

    QTest::newRow("insert") << QSPatch(QSPatch::Insert, 1, 2, 2, QVariantList { 7, 8 })
                            << "\"Insert from 1 to 2 with 2\" QList(QVariant(int, 7), "
                               "QVariant(int, 8)) ";
    QTest::newRow("remove") << QSPatch::createRemove(3, 4) << "\"Remove from 3 to 4 with 2\" ";
    QTest::newRow("move") << QSPatch(QSPatch::Move, 5, 0, 1) << "\"Move from 5 to 0 with 1\" ";
    // An update prints only its row, unlike the other types, which print from, to and count.
    QTest::newRow("update") << QSPatch::createUpdate(6, { { "a", 1 } })
                            << "\"Update 6\" QList(QVariant(QVariantMap, QMap((\"a\", "
                               "QVariant(int, 1))))) ";
    QTest::newRow("null") << QSPatch() << "Null ";
}

void TestQSDiffRunner::patchDebugText()
{
    QFETCH(QSPatch, patch);
    QFETCH(QString, expected);
    QCOMPARE(debugText(patch), expected);
}

void TestQSDiffRunner::patchSkipsNullAndEmptyUpdate()
{
    QSListModel model;
    model.setStorage(rows("ab"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Neither patch has anything to do. patch() still reports success, and no dataChanged may be
    // sent, since views would react to it for nothing.
    QVERIFY(QSDiffRunner().patch(&model, { QSPatch(), QSPatch(QSPatch::Update, 0, 0, 1) }));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.storage(), rows("ab"));
}

// spread multiplies the keys to pull them apart, mixed turns some numbers into their text, and
// kinds stores numbers in different numeric types. The types are combined only with a spread of 1,
// where the keys are small enough for an int.
void TestQSDiffRunner::integerKeysMatchTextKeys_data()
{
    QTest::addColumn<int>("spread");
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<bool>("kinds");
    QTest::newRow("serial ids") << 1 << false << false;
    QTest::newRow("sparse ids") << 1000003 << false << false;
    QTest::newRow("numbers and texts of numbers") << 1 << true << false;
    QTest::newRow("numbers of several types") << 1 << false << true;
    QTest::newRow("numbers of several types and texts of numbers") << 1 << true << true;
}

// Integer keys are told apart without their text; the patches must be those of the same
// lists keyed by text.
void TestQSDiffRunner::integerKeysMatchTextKeys()
{
    QFETCH(int, spread);
    QFETCH(bool, mixed);
    QFETCH(bool, kinds);
    QRandomGenerator random(77);
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    // Takes the number out of a key such as "k12" and multiplies it by spread, so 12 becomes
    // 12000036 with a spread of 1000003. With asText every key becomes text, which is the
    // reference; otherwise the type of each key is drawn afresh, so a row may carry a different
    // type in the old and the new list.
    const auto withKeys = [&](const QVariantList &list, bool asText) {
        QVariantList keyedList;
        for (const QVariant &element : list) {
            QVariantMap row = element.toMap();
            const qint64 key
                = qint64(row.value(QStringLiteral("id")).toString().mid(1).toInt()) * spread;
            if (asText || (mixed && random.bounded(2))) {
                row.insert(QStringLiteral("id"), QString::number(key));
            } else if (kinds) {
                // Types whose text of an equal number is the same.
                switch (random.bounded(4)) {
                case 0:
                    row.insert(QStringLiteral("id"), int(key));
                    break;
                case 1:
                    row.insert(QStringLiteral("id"), uint(key));
                    break;
                case 2:
                    row.insert(QStringLiteral("id"), double(key));
                    break;
                default:
                    row.insert(QStringLiteral("id"), key);
                    break;
                }
            } else {
                row.insert(QStringLiteral("id"), key);
            }
            keyedList << row;
        }
        return keyedList;
    };
    // The patches are compared by type, positions, count and number of data elements. The data
    // itself is left out because its ids differ in type between the two runs.
    const auto shape = [](const QList<QSPatch> &patches) {
        QStringList list;
        for (const QSPatch &patch : patches) {
            list << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(patch.type())
                        .arg(patch.from())
                        .arg(patch.to())
                        .arg(patch.count())
                        .arg(patch.data().size());
        }
        return list;
    };
    for (int round = 0; round < 2000; ++round) {
        int nextKey = 0;
        QVariantList old;
        const int size = random.bounded(30);
        for (int i = 0; i < size; ++i)
            old << randomRow(random, nextKey++);
        QVariantList next = randomEdit(random, old, &nextKey);
        if (random.bounded(10) == 0 && !next.isEmpty())
            next << next.at(random.bounded(int(next.size()))); // a repeated key
        const QVariantList oldNumbers = withKeys(old, false);
        const QVariantList nextNumbers = withKeys(next, false);
        const QVariantList oldTexts = withKeys(old, true);
        const QVariantList nextTexts = withKeys(next, true);
        QCOMPARE(shape(runner.compare(oldNumbers, nextNumbers)),
                 shape(runner.compare(oldTexts, nextTexts)));
    }
}

// What a view sees of the model after each notification.
class NotificationLog : public QObject
{
public:
    // Connects to the model for as long as the log lives; the log is the context of each
    // connection, so they end with it. The inner lambda makes a handler for a given word, since
    // inserts and removes report the same arguments. The model must outlive the log's last
    // notification.
    explicit NotificationLog(QAbstractItemModel *model)
        : m_model(model)
    {
        const auto rows = [this](const char *what) {
            return [this, what](const QModelIndex &, int first, int last) {
                record(QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(first).arg(last));
            };
        };
        connect(model, &QAbstractItemModel::rowsInserted, this, rows("insert"));
        connect(model, &QAbstractItemModel::rowsRemoved, this, rows("remove"));
        connect(model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                    record(QStringLiteral("move %1 %2 %3").arg(first).arg(last).arg(to));
                });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
                    // Role names are recorded instead of numbers, so an entry for a changed row
                    // reads like "change 4 value" followed by the rows.
                    QStringList names;
                    for (int role : roles)
                        names << QString::fromUtf8(m_model->roleNames().value(role));
                    record(QStringLiteral("change %1 %2").arg(topLeft.row()).arg(names.join(',')));
                });
    }

    QStringList entries;

private:
    // Reads every role of every row while the signal is being delivered. An entry therefore fails
    // to match if a model announces a change before its rows show it, or shows a later change too
    // early, even when the final rows are right.
    void record(const QString &what)
    {
        QStringList rows;
        const QList<int> roles = m_model->roleNames().keys();
        for (int row = 0; row < m_model->rowCount(); ++row) {
            QStringList values;
            for (int role : roles)
                values << m_model->index(row, 0).data(role).toString();
            rows << values.join(',');
        }
        entries << what + QStringLiteral(": ") + rows.join(' ');
    }

    QAbstractItemModel *m_model;
};

// Rows held in a tree while a series of patches is applied must look and notify exactly as
// rows held in a flat list.
void TestQSDiffRunner::patchSeriesMatchesFlatRows()
{
    QRandomGenerator random(123);
    QSDiffRunner runner;
    runner.setKeyField(QStringLiteral("id"));
    for (int round = 0; round < 400; ++round) {
        int nextKey = 0;
        QVariantList old;
        const int size = random.bounded(40);
        for (int i = 0; i < size; ++i)
            old << randomRow(random, nextKey++);
        const QVariantList next = randomEdit(random, old, &nextKey);
        const QList<QSPatch> patches = runner.compare(old, next);

        QSListModel flat;
        flat.setStorage(old);
        // The log is attached after the rows are set, so it records only what the patches cause.
        NotificationLog flatLog(&flat);
        runner.patch(&flat, patches);

        QSListModel series;
        series.setStorage(old);
        QAbstractItemModelTester tester(&series,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        NotificationLog seriesLog(&series);
        // Between these two calls the model takes the whole series of patches. storage() has to be
        // right before the series ends as well as after it, hence the same check on both sides of
        // endPatchSeries().
        series.beginPatchSeries();
        runner.patch(&series, patches);
        QCOMPARE(series.storage(), next);
        series.endPatchSeries();

        // The number of notifications, their order, and the rows visible at each one must all be
        // the same for both models.
        QCOMPARE(seriesLog.entries, flatLog.entries);
        QCOMPARE(series.storage(), next);
        QCOMPARE(flat.storage(), next);
    }
}

// The row sequence against a flat list. Steps that each act at or after the place where the
// one before ended are served from the front; in two rounds of three a step now and then acts
// anywhere, which turns the rows into the tree. Every row is read back after each step.
void TestQSDiffRunner::rowSequenceMatchesFlatList()
{
    QRandomGenerator random(77);
    for (int round = 0; round < 400; ++round) {
        const int size = random.bounded(60);
        QVariantList flat;
        for (int i = 0; i < size; ++i)
            flat << i;
        QSRowSequence sequence(flat);
        int nextRow = size;
        int cursor = 0;
        const bool anywhere = random.bounded(3) != 0;
        for (int step = 0; step < 40; ++step) {
            const int n = int(flat.size());
            // Usually a place from the cursor to the end, both included; in the rounds that allow
            // it, one step in eight may go anywhere. The place can equal the row count, which only
            // an insert can use, so the other branches check it first and the step may end up
            // doing nothing.
            const int at = anywhere && random.bounded(8) == 0
                    ? int(random.bounded(n + 1))
                    : cursor + int(random.bounded(n - cursor + 1));
            const int kind = random.bounded(4);
            if (kind == 0) {
                QVariantList rows;
                const int count = 1 + random.bounded(3);
                for (int i = 0; i < count; ++i)
                    rows << nextRow++;
                sequence.insert(at, rows);
                for (int i = 0; i < count; ++i)
                    flat.insert(at + i, rows.at(i));
                // After an insert the cursor stands behind the new rows, after a remove at the
                // gap, and after a move where the block now starts. It never exceeds the row
                // count, so the range drawn for the next step is never empty.
                cursor = at + count;
            } else if (kind == 1 && at < n) {
                const int count = 1 + random.bounded(qMin(3, n - at));
                sequence.remove(at, count);
                flat.erase(flat.begin() + at, flat.begin() + at + count);
                cursor = at;
            } else if (kind == 2 && at < n - 1) {
                // The block at `at` moves behind the rows up to target + count - 1.
                const int count = 1 + random.bounded(qMin(3, n - at - 1));
                // The target is where the block starts afterwards, from one row further on up to
                // the last place where it still fits.
                const int target = at + 1 + random.bounded(n - count - at);
                sequence.moveForward(at, count, target);
                // The rotation does the same on the flat list. With rows 0 to 5, a block of two at
                // 1 and target 3, the part 1 2 3 4 becomes 3 4 1 2, and the list reads 0 3 4 1 2
                // 5.
                std::rotate(flat.begin() + at, flat.begin() + at + count,
                            flat.begin() + target + count);
                cursor = target;
            } else if (at < n) {
                // The number is increased only in the next line, so that both sides receive the
                // same new row.
                sequence.replace(at, nextRow);
                flat[at] = nextRow++;
            }
            QCOMPARE(sequence.size(), int(flat.size()));
            for (int i = 0; i < flat.size(); ++i)
                QCOMPARE(sequence.at(i), flat.at(i));
            QCOMPARE(sequence.toList(), flat);
        }
    }
}

// New lists shaped as the shortcuts expect (rows inserted or removed in one place, one block
// moved, every row new, nothing moved) and near misses of those shapes: the shortcuts must give
// the patches and warnings of the sweep, and with repeated keys at least the new list.
void TestQSDiffRunner::shortcutsMatchSweep()
{
    previousHandler = qInstallMessageHandler(countRepeatedKeyWarnings);
    QRandomGenerator random(2026);
    int shortcutShapes = 0;
    for (int round = 0; round < 20000; ++round) {
        int nextKey = 0;
        // One round in six draws keys from about half as many values as there are rows, so keys
        // repeat.
        const bool repeats = random.bounded(6) == 0;
        const int size = random.bounded(30);
        QVariantList old;
        for (int i = 0; i < size; ++i)
            old << randomRow(random, repeats ? random.bounded(size / 2 + 1) : nextKey++);
        // Keys for new rows start at the old size in both cases. Repeated keys are at most half
        // the size, so a row added later never takes a key already in the old list.
        nextKey = size;

        QVariantList next = old;
        const int at = random.bounded(size + 1);
        // Between one and eight rows, and no more than stand behind the chosen place. At the very
        // end of the list the count is still 1, so the cases that take rows out have to cope with
        // a block that is empty.
        const int count = 1 + random.bounded(qMax(1, qMin(8, size - at)));
        const int shape = random.bounded(7);
        switch (shape) {
        case 0: // rows inserted in one place
            for (int i = 0; i < count; ++i)
                next.insert(at, randomRow(random, nextKey++));
            break;
        case 1: // rows removed in one place
            next.erase(next.begin() + at, next.begin() + qMin(size, at + count));
            break;
        case 2: { // one block moved, either way
            const QVariantList block = next.mid(at, count);
            next.erase(next.begin() + at, next.begin() + at + block.size());
            const int to = random.bounded(int(next.size()) + 1);
            for (int i = 0; i < block.size(); ++i)
                next.insert(to + i, block.at(i));
            break;
        }
        case 3: { // every row new, the lists of any lengths
            next.clear();
            const int fresh = random.bounded(30);
            for (int i = 0; i < fresh; ++i)
                next << randomRow(random, nextKey++);
            break;
        }
        case 4: // nothing moved
            break;
        // Two of the seven shapes land here, with the new list still equal to the old one, so its
        // differences come from the random edits.
        default: // a near miss: one of the above with a further edit somewhere
            next = randomEdit(random, next, &nextKey);
            break;
        }
        if (shape < 5)
            ++shortcutShapes;
        // Fields change in some of the rows that stay.
        for (int i = 0; i < next.size(); ++i) {
            if (random.bounded(4) == 0) {
                QVariantMap row = next.at(i).toMap();
                row.insert(QStringLiteral("value"), random.bounded(3));
                if (random.bounded(2))
                    row.insert(QStringLiteral("extra"), random.bounded(2));
                next[i] = row;
            }
        }

        // Some rows arrive as hashes, whose keys are read from a converted copy.
        if (random.bounded(8) == 0) {
            for (QVariantList *list : { &old, &next }) {
                for (QVariant &row : *list) {
                    if (random.bounded(3) != 0)
                        continue;
                    const QVariantMap map = row.toMap();
                    row = QVariantHash(map.cbegin(), map.cend());
                }
            }
        }

        QSDiffRunnerAlgo fast;
        fast.setKeyField(QStringLiteral("id"));
        QSDiffRunnerAlgo plain;
        plain.setKeyField(QStringLiteral("id"));
        // Forces the full sweep, which serves as the reference for the other object. Both get the
        // same lists and key field.
        plain.setShortcutsEnabled(false);
        QVERIFY(fast.shortcutsEnabled());
        // The counter is set to zero before each comparison, so that each algorithm's warnings are
        // counted on their own and can be compared.
        repeatedKeyWarnings = 0;
        const QList<QSPatch> fastPatches = fast.compare(old, next);
        const int fastWarnings = repeatedKeyWarnings;
        repeatedKeyWarnings = 0;
        const QList<QSPatch> plainPatches = plain.compare(old, next);
        const int plainWarnings = repeatedKeyWarnings;

        const QString round_ = QStringLiteral("round %1").arg(round);
        QVERIFY2(fastWarnings == plainWarnings, qPrintable(round_));
        // With repeated keys the two may pair rows differently, and both ways can be right. Then
        // only the number of warnings and the patched result are checked.
        if (!repeats)
            QVERIFY2(describe(fastPatches) == describe(plainPatches), qPrintable(round_));
        const QString missing = firstMissingField(applied(old, fastPatches), next);
        QVERIFY2(missing.isEmpty(), qPrintable(round_ + QLatin1String(": ") + missing));
    }
    qInstallMessageHandler(previousHandler);
    // Five of the seven shapes are ones the shortcuts look for, so about 14000 of the 20000 rounds
    // should count. The limit guards against a changed generator that hardly produces them.
    QVERIFY(shortcutShapes > 10000);
}

void TestQSDiffRunner::shortcutExamples_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("inserted between") << "abcd" << "abxyzcd" << QStringList { "Insert 2 4 3 [id=x id=y id=z]" };
    QTest::newRow("inserted at the front, longer than the rest")
        << "ab" << "wxyzab" << QStringList { "Insert 0 3 4 [id=w id=x id=y id=z]" };
    QTest::newRow("removed between") << "abxyzcd" << "abcd" << QStringList { "Remove 2 4 3" };
    QTest::newRow("removed at the front, longer than the rest")
        << "wxyzab" << "ab" << QStringList { "Remove 0 3 4" };
    // The block goes from 4 to 1: e and f move in front of b, and "abcdefg" becomes "aefbcdg".
    QTest::newRow("block moved forward") << "abcdefg" << "aefbcdg" << QStringList { "Move 4 1 2" };
    // Although only b seems to have moved, the patch lifts the four rows c to f from 2 to 1. Moves
    // run from a later place to an earlier one, so a row going back is written as the rows behind
    // it coming forward.
    QTest::newRow("row moved back") << "abcdefg" << "acdefbg" << QStringList { "Move 2 1 4" };
    QTest::newRow("halves swapped") << "abcdef" << "defabc" << QStringList { "Move 3 0 3" };
    QTest::newRow("all new, shorter") << "abcd" << "xy" << QStringList { "Remove 0 3 4", "Insert 0 1 2 [id=x id=y]" };
    QTest::newRow("all new after a prefix")
        << "abcd" << "abxyz" << QStringList { "Remove 2 3 2", "Insert 2 4 3 [id=x id=y id=z]" };
}

// The shortcuts give the patches of the sweep; each list here is one patch.
void TestQSDiffRunner::shortcutExamples()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    // The expected patches are the same with and without shortcuts, so a difference between the
    // two fails one of the passes.
    for (const bool shortcuts : { true, false }) {
        QSDiffRunnerAlgo algo;
        algo.setKeyField(QStringLiteral("id"));
        algo.setShortcutsEnabled(shortcuts);
        const QList<QSPatch> patches = algo.compare(rows(from), rows(to));
        QCOMPARE(describe(patches), expected);
        QCOMPARE(applied(rows(from), patches), rows(to));
    }
}

// The old list with the patches applied equals the new one row for row exactly when the result
// says so: rows whose new version lacks a field keep it, elements that are not maps are stored
// converted.
void TestQSDiffRunner::yieldsTargetTellsEqualRows()
{
    QRandomGenerator random(606);
    int equal = 0;
    for (int round = 0; round < 5000; ++round) {
        int nextKey = 0;
        QVariantList old;
        const int size = random.bounded(25);
        for (int i = 0; i < size; ++i)
            old << randomRow(random, nextKey++);
        QVariantList next = randomEdit(random, old, &nextKey);
        if (!next.isEmpty() && random.bounded(4) == 0) {
            const int at = random.bounded(int(next.size()));
            QVariantMap row = next.at(at).toMap();
            // If this row also existed in the old list, patching leaves its label in place, so the
            // patched list cannot equal the new one. If it is newly inserted, the lists can still
            // be equal.
            row.remove(QStringLiteral("label"));
            next[at] = row;
        }
        const bool notMaps = !next.isEmpty() && random.bounded(10) == 0;
        if (notMaps) {
            const int at = random.bounded(int(next.size()));
            // The same fields are stored as a hash instead of a map, an element that the model
            // holds in converted form.
            QVariantHash row;
            const QVariantMap map = next.at(at).toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                row.insert(it.key(), it.value());
            next[at] = row;
        }
        QSDiffRunnerAlgo algo;
        algo.setKeyField(QStringLiteral("id"));
        algo.setShortcutsEnabled(random.bounded(2));
        const QList<QSPatch> patches = algo.compare(old, next);
        const bool same = applied(old, patches) == next;
        // The answer belongs to the comparison just made. True must mean equality in all cases.
        // False must mean a difference only when each element is a map; for a hash it may be given
        // without a check here.
        if (algo.yieldsTarget())
            QVERIFY2(same, qPrintable(QStringLiteral("round %1").arg(round)));
        else if (!notMaps)
            QVERIFY2(!same, qPrintable(QStringLiteral("round %1").arg(round)));
        equal += same;
    }
    // Both outcomes have to occur often enough for the two branches above to mean something: more
    // than 1000 equal results, and more than 100 unequal ones among the 5000 rounds.
    QVERIFY(equal > 1000);
    QVERIFY(equal < 4900);
}

// The models and algorithms here need no window system, so the tests run under a plain core
// application.
QTEST_GUILESS_MAIN(TestQSDiffRunner)
#include "tst_qsdiffrunner.moc"
