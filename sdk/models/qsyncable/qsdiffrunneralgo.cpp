#include "qsdiffrunneralgo.h"

#include <QSet>

#include <algorithm>
#include <cstring>

using namespace QSAlgoTypes;

QSDiffRunnerAlgo::QSDiffRunnerAlgo() = default;

namespace {

bool isMapRow(const QVariant &row)
{
    return row.data_ptr().typeInterface() == QMetaType::fromType<QVariantMap>().iface();
}

// Rows are maps held in variants; reading one in place spares a copy per row and comparison.
const QVariantMap &asMap(const QVariant &row, QVariantMap &converted)
{
    if (isMapRow(row))
        return *static_cast<const QVariantMap *>(row.constData());
    converted = row.toMap();
    return converted;
}

// QVariant equality, with the types that rows mostly hold compared in place.
bool sameValue(const QVariant &left, const QVariant &right)
{
    const QtPrivate::QMetaTypeInterface *type = left.data_ptr().typeInterface();
    if (type && type == right.data_ptr().typeInterface()) {
        switch (type->typeId.loadRelaxed()) {
        case QMetaType::QString:
            return *static_cast<const QString *>(left.constData())
                == *static_cast<const QString *>(right.constData());
        case QMetaType::Int:
            return *static_cast<const int *>(left.constData())
                == *static_cast<const int *>(right.constData());
        case QMetaType::LongLong:
            return *static_cast<const qlonglong *>(left.constData())
                == *static_cast<const qlonglong *>(right.constData());
        case QMetaType::Bool:
            return *static_cast<const bool *>(left.constData())
                == *static_cast<const bool *>(right.constData());
        default:
            break;
        }
    }
    return left == right;
}

// The order of QString::compare; field names of rows from one source usually share their text.
int compareNames(const QString &left, const QString &right)
{
    if (left.size() == right.size() && left.constData() == right.constData())
        return 0;
    return QString::compare(left, right);
}

// The row's value of a field, or an invalid value where the row lacks the field. Rows hold a
// handful of fields, whose names mostly differ in length from the one looked for, so a walk
// that tests equality first by length beats the ordered search, whose every step is a full
// comparison of texts.
const QVariant &fieldValue(const QVariantMap &row, const QString &field)
{
    static const QVariant missing;
    if (row.size() > 12) {
        const auto found = row.constFind(field);
        return found == row.cend() ? missing : found.value();
    }
    const qsizetype size = field.size();
    for (auto it = row.cbegin(), end = row.cend(); it != end; ++it) {
        const QString &name = it.key();
        if (name.size() == size
            && (name.constData() == field.constData()
                || std::memcmp(name.constData(), field.constData(), std::size_t(size) * 2) == 0))
            return it.value();
    }
    return missing;
}

// Integers of these types have equal texts exactly when they are equal, so their keys can be
// told apart without making the text.
bool integerKey(const QVariant &key, qint64 &value)
{
    const QtPrivate::QMetaTypeInterface *type = key.data_ptr().typeInterface();
    switch (type ? type->typeId.loadRelaxed() : 0) {
    case QMetaType::Int:
        value = *static_cast<const int *>(key.constData());
        return true;
    case QMetaType::UInt:
        value = *static_cast<const uint *>(key.constData());
        return true;
    case QMetaType::LongLong:
        value = *static_cast<const qlonglong *>(key.constData());
        return true;
    default:
        return false;
    }
}

// The prefetch helpers are forced inline: a function that only prefetches has no effect the
// compiler must keep, and its calls would be dropped.

// A row read field by field walks its nodes one after the other, each known only once the one
// before it has arrived. The nodes of a map filled in one go mostly lie just after its shared
// data, so the memory there is asked for at once; where they lie elsewhere, the walk is no
// slower than without.
Q_ALWAYS_INLINE void prefetchRowSpan(const QVariant &row, int lines)
{
    if (!isMapRow(row))
        return;
    const char *data = nullptr;
    std::memcpy(&data, row.constData(), sizeof data);
    if (!data)
        return;
    constexpr int cacheLine = 64;
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(data + cacheLine * line);
}

// How far ahead rows compared field by field are asked for, and how much of each: a handful of
// fields with short texts.
constexpr int RowsAhead = 16;
constexpr int RowLines = 10;

// The first node in key order, where a walk through the fields starts; the map's shared data
// is read for it, so it should have been asked for earlier.
Q_ALWAYS_INLINE void prefetchFirstNode(const QVariant &row)
{
    if (!isMapRow(row))
        return;
    const QVariantMap &map = *static_cast<const QVariantMap *>(row.constData());
    if (map.isEmpty())
        return;
    const auto first = map.cbegin();
    __builtin_prefetch(&first.key());
    __builtin_prefetch(&first.value());
}

// Rows are maps spread over the heap, and reading a field waits on a chain of cache misses:
// the variant's map, then its nodes. Asking for the first lines of a row further ahead, and
// for the first node of a row nearer ahead, lets the misses of many rows overlap.
Q_ALWAYS_INLINE void readAhead(const QVariantList &list, int i)
{
    constexpr int far = 40;
    constexpr int near = 16;
    const int size = int(list.size());
    if (i + far < size)
        prefetchRowSpan(list.at(i + far), 4);
    if (i + near < size)
        prefetchFirstNode(list.at(i + near));
}

} // namespace

QVariantMap QSDiffRunnerAlgo::compareMap(const QVariantMap &previous, const QVariantMap &current)
{
    bool covered = true;
    return compareMap(previous, current, covered);
}

// covered is cleared when previous holds a field that current lacks: the row merged with the
// difference then differs from current.
QVariantMap QSDiffRunnerAlgo::compareMap(const QVariantMap &previous, const QVariantMap &current,
                                         bool &covered)
{
    QVariantMap diff;
    if (previous.isSharedWith(current))
        return diff;
    // Both maps are ordered by field name: one walk through each finds every pair.
    auto found = previous.cbegin();
    const auto previousEnd = previous.cend();
    qsizetype shared = 0;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        // Rows of one list mostly hold the same fields, so the names usually meet at once.
        int order = -1;
        while (found != previousEnd && (order = compareNames(found.key(), it.key())) < 0)
            ++found;
        if (found != previousEnd && order == 0) {
            ++shared;
            if (sameValue(found.value(), it.value()))
                continue;
        }
        diff.insert(diff.cend(), it.key(), it.value());
    }
    if (shared != previous.size())
        covered = false;
    return diff;
}

QList<QSPatch> QSDiffRunnerAlgo::compareWithoutKey(const QVariantList &from, const QVariantList &to)
{
    m_yieldsTarget = false;
    QList<QSPatch> patches;
    const int nOld = int(from.size());
    const int nNew = int(to.size());
    const int n = qMax(nOld, nNew);
    QVariantMap convertedF;
    QVariantMap convertedT;
    for (int i = 0; i < n; ++i) {
        if (i < nOld && i < nNew) {
            const QVariantMap diff
                = compareMap(asMap(from.at(i), convertedF), asMap(to.at(i), convertedT));
            if (!diff.isEmpty())
                patches << QSPatch::createUpdate(i, diff);
        } else if (i >= nOld) {
            patches << QSPatch(QSPatch::Insert, i, i, 1, to.at(i).toMap());
        }
    }
    if (nOld > nNew)
        patches << QSPatch::createRemove(nNew, nOld - 1);
    return patches;
}

QList<QSPatch> QSDiffRunnerAlgo::compare(const QVariantList &from, const QVariantList &to)
{
    m_patches.clear();
    m_updatePatches.clear();
    m_fromList = from;
    m_toList = to;

    if (m_keyField.isEmpty())
        return compareWithoutKey(from, to);

    // Rows that are not maps are stored as converted by the model, so they never equal the new
    // list's elements.
    m_yieldsTarget = std::all_of(from.cbegin(), from.cend(), isMapRow)
        && std::all_of(to.cbegin(), to.cend(), isMapRow);

    const int nOld = int(from.size());
    const int nNew = int(to.size());

    preprocess(from, to);
    if (m_startIndex >= nOld && m_startIndex >= nNew)
        return combine();

    if (m_shortcuts && takeShortcut())
        return combine();

    assignKeyIds();
    if (m_shortcuts && m_keyCount == (nOld - m_startIndex) + (nNew - m_startIndex)) {
        // No key is found in both lists: every old row goes, then every new row comes.
        m_patches << QSPatch::createRemove(m_startIndex, nOld - 1);
        m_patches << createInsertPatch(m_startIndex, nNew - 1, m_toList);
        return combine();
    }
    buildHashTable();
    m_matched.reserve(std::size_t(qMin(nOld, nNew) - m_startIndex));

    m_indexF = m_startIndex;
    m_indexT = m_startIndex;

    for (;;) {
        // Walk the old list up to the next row that waits for its place in the new list.
        m_keyF = -1;
        while (m_indexF < nOld) {
            m_keyF = m_keysF[std::size_t(m_indexF - m_startIndex)];
            State &st = m_states[std::size_t(m_keyF)];
            if (st.posT < 0) {
                if (m_removeStart < 0)
                    m_removeStart = m_indexF;
                m_removeCount++;
                if (m_indexF == nOld - 1)
                    appendRemovePatches();
                st.posF = m_indexF;
                m_indexF++;
            } else if (!st.isMoved) {
                if (m_removeStart >= 0)
                    appendRemovePatches();
                st.posF = m_indexF;
                break;
            } else {
                State moved = st;
                markItemAtFromList(Move, moved);
                m_indexF++;
            }
        }

        if (m_indexF >= nOld && m_indexT < nNew) {
            m_patches << createInsertPatch(m_indexT, nNew - 1, m_toList);
            compareMatchedRows();
            return combine();
        }

        // Walk the new list until it meets the waiting old row.
        while (m_indexT < nNew) {
            m_keyT = m_keysT[std::size_t(m_indexT - m_startIndex)];
            State st = m_states[std::size_t(m_keyT)];
            if (st.posF < 0) {
                if (m_insertStart < 0)
                    m_insertStart = m_indexT;
                if (m_pendingMove.posF >= 0) {
                    appendMovePatch(m_pendingMove);
                    m_pendingMove.posF = -1;
                    m_pendingMove.from = -1;
                    m_pendingMove.to = -1;
                }
                m_indexT++;
            } else if (m_keyT == m_keyF) {
                markItemAtToList(NoMove, st);
                m_indexT++;
                m_indexF++;
                break;
            } else {
                markItemAtToList(Move, st);
                m_indexT++;
            }
        }

        if (m_indexF < nOld || m_indexT < nNew)
            continue;

        State none;
        markItemAtToList(NoMove, none);
        if (m_removeStart >= 0)
            appendRemovePatches();
        compareMatchedRows();
        return combine();
    }
}

// Most updates keep the rows at both ends and differ in one place between them: rows inserted,
// rows removed, or one block moved forward over the rows before it. These are told apart by
// walking both lists forward from the end of the common prefix (rows far apart in a list are far
// apart in memory, and a forward walk reads them in the order they are laid out), comparing the
// fields of each pair of rows while both are at hand. The patches are those the sweep gives.
bool QSDiffRunnerAlgo::takeShortcut()
{
    const int nOld = int(m_fromList.size());
    const int nNew = int(m_toList.size());
    const int start = m_startIndex;
    QVariantMap convertedF;
    QVariantMap convertedT;
    const auto keyF = [&](int i) { return keyOf(m_fromList, i); };
    std::vector<QVariant> keysF; // the old keys after the prefix, for the repeated-key warning
    keysF.reserve(std::size_t(nOld - start));

    // Pairs old row i with new row j when their keys are equal, and notes the fields that changed.
    const auto pair = [&](int i, int j, QList<QSPatch> &updates) {
        if (i + RowsAhead < nOld && j + RowsAhead < nNew) {
            prefetchRowSpan(m_fromList.at(i + RowsAhead), RowLines);
            prefetchRowSpan(m_toList.at(j + RowsAhead), RowLines);
        }
        const QVariantMap &itemF = asMap(m_fromList.at(i), convertedF);
        const QVariantMap &itemT = asMap(m_toList.at(j), convertedT);
        const QVariant &key = fieldValue(itemF, m_keyField);
        if (!sameValue(key, fieldValue(itemT, m_keyField)))
            return false;
        keysF.push_back(key);
        const QVariantMap diff = compareMap(itemF, itemT, m_yieldsTarget);
        if (!diff.isEmpty())
            updates << QSPatch::createUpdate(j, diff);
        return true;
    };
    // Pairs old rows i... with new rows j... for as long as the keys agree; the number of pairs.
    const auto pairRun = [&](int i, int j, QList<QSPatch> &updates) {
        int run = 0;
        while (i + run < nOld && j + run < nNew && pair(i + run, j + run, updates))
            ++run;
        return run;
    };

    // Look for the first new row among the old rows (rows removed, or a block moved forward
    // from there) and for the first old row among the new rows (rows inserted, or the block
    // that moved forward over it) at once, so that the search takes as many steps as the
    // shorter of the two.
    const int span = qMin(nOld, nNew) - start;
    m_columnF.clear();
    m_columnT.clear();
    m_columnF.values.reserve(std::size_t(nOld - start));
    m_columnT.values.reserve(std::size_t(nNew - start));
    const QVariant &firstF = *keyOfReadingAhead(m_fromList, start);
    const QVariant &firstT = *keyOfReadingAhead(m_toList, start);
    m_columnF.add(firstF);
    m_columnT.add(firstT);
    const auto readF = [&](int i) -> const QVariant & {
        const QVariant &key = *keyOfReadingAhead(m_fromList, i);
        m_columnF.add(key);
        return key;
    };
    const auto readT = [&](int i) -> const QVariant & {
        const QVariant &key = *keyOfReadingAhead(m_toList, i);
        m_columnT.add(key);
        return key;
    };
    int foundF = -1; // old position of the first new row
    int foundT = -1; // new position of the first old row
    for (int d = 1; d < span && foundF < 0 && foundT < 0; ++d) {
        const QVariant &nextF = readF(start + d);
        const QVariant &nextT = readT(start + d);
        if (sameValue(nextF, firstT))
            foundF = start + d;
        else if (sameValue(nextT, firstF))
            foundT = start + d;
    }
    // Past the end of the shorter list, only the longer one can still hold the other's first row.
    for (int d = span; foundF < 0 && foundT < 0 && nOld > nNew && start + d < nOld; ++d) {
        if (sameValue(readF(start + d), firstT))
            foundF = start + d;
    }
    for (int d = span; foundF < 0 && foundT < 0 && nNew > nOld && start + d < nNew; ++d) {
        if (sameValue(readT(start + d), firstF))
            foundT = start + d;
    }
    if (foundF < 0 && foundT < 0)
        return false;

    QSPatch structural;
    QList<QSPatch> movedUpdates; // rows of the block moved forward, first in the new list
    QList<QSPatch> passedUpdates; // rows the block passed over
    QList<QSPatch> suffixUpdates;
    int turn = 0; // old position of the first row of the block moved forward
    int block = 0;
    if (foundF >= 0) {
        turn = foundF;
        block = pairRun(turn, start, movedUpdates);
        if (turn + block == nOld && start + block == nNew) {
            for (int i = start; i < turn; ++i)
                keysF.push_back(*keyF(i));
            structural = QSPatch::createRemove(start, turn - 1);
        } else if (pairRun(start, start + block, passedUpdates) != turn - start) {
            return false;
        }
    } else {
        block = foundT - start;
        const int passed = pairRun(start, foundT, passedUpdates);
        if (start + passed == nOld && foundT + passed == nNew) {
            structural = createInsertPatch(start, foundT - 1, m_toList);
        } else {
            turn = start + passed;
            if (pairRun(turn, start, movedUpdates) != block)
                return false;
        }
    }
    if (structural.isNull()) {
        // The rest of both lists must agree row by row.
        const int rest = turn + block;
        if (nOld != nNew || pairRun(rest, rest, suffixUpdates) != nOld - rest)
            return false;
        structural = QSPatch(QSPatch::Move, turn, start, block);
    }

    m_columnF.clear();
    m_columnT.clear();
    reportRepeatedKeys(keysF);
    m_patches << structural;
    m_updatePatches << movedUpdates << passedUpdates << suffixUpdates;
    return true;
}

// The warning the sweep gives once for each old row whose key an earlier old row after the
// prefix already holds.
void QSDiffRunnerAlgo::reportRepeatedKeys(const std::vector<QVariant> &keys) const
{
    const qsizetype total = qsizetype(keys.size());
    qsizetype distinct = 0;
    std::vector<qint64> numbers;
    numbers.reserve(keys.size());
    bool integers = true;
    for (const QVariant &key : keys) {
        qint64 value = 0;
        if (!integerKey(key, value)) {
            integers = false;
            break;
        }
        numbers.push_back(value);
    }
    if (integers && !numbers.empty()) {
        const auto [lowest, highest] = std::minmax_element(numbers.cbegin(), numbers.cend());
        if (*highest - *lowest < 4 * qint64(total) + 1024) {
            std::vector<bool> seen(std::size_t(*highest - *lowest + 1), false);
            for (const qint64 value : numbers) {
                auto bit = seen[std::size_t(value - *lowest)];
                if (!bit) {
                    bit = true;
                    ++distinct;
                }
            }
        } else {
            QSet<qint64> seen(numbers.cbegin(), numbers.cend());
            distinct = seen.size();
        }
    } else {
        QSet<QString> seen;
        seen.reserve(total);
        for (const QVariant &key : keys)
            seen.insert(key.toString());
        distinct = seen.size();
    }
    for (qsizetype i = distinct; i < total; ++i)
        qWarning("QSDiffRunner.compare() - Duplicated or missing key.");
}

// The key of row i of list, read in place.
const QVariant *QSDiffRunnerAlgo::keyOf(const QVariantList &list, int i)
{
    const QVariant &row = list.at(i);
    if (isMapRow(row))
        return &fieldValue(*static_cast<const QVariantMap *>(row.constData()), m_keyField);
    // A row of another kind is converted for the reading; its key is kept for the comparison.
    m_convertedKeys.push_back(fieldValue(list.at(i).toMap(), m_keyField));
    return &m_convertedKeys.back();
}

const QVariant *QSDiffRunnerAlgo::keyOfReadingAhead(const QVariantList &list, int i)
{
    readAhead(list, i);
    return keyOf(list, i);
}

// Reads the keys of list from where column stops up to count keys after the prefix.
void QSDiffRunnerAlgo::readKeys(const QVariantList &list, KeyColumn &column, int count)
{
    column.values.reserve(std::size_t(count));
    for (int i = int(column.size()); i < count; ++i)
        column.add(*keyOfReadingAhead(list, m_startIndex + i));
}

void QSDiffRunnerAlgo::KeyColumn::add(const QVariant &key)
{
    qint64 value = 0;
    if (integerKey(key, value)) {
        values.push_back(value);
        if (!textual.empty())
            textual.push_back(false);
        return;
    }
    if (textual.empty())
        textual.assign(values.size(), false);
    textual.push_back(true);
    values.push_back(qint64(texts.size()));
    texts.push_back(key.toString());
}

// Integer keys have the text of their number.
QString QSDiffRunnerAlgo::KeyColumn::text(std::size_t i) const
{
    if (!textual.empty() && textual[i])
        return texts[std::size_t(values[i])];
    return QString::number(values[i]);
}

void QSDiffRunnerAlgo::KeyColumn::clear()
{
    values.clear();
    textual.clear();
    texts.clear();
}

void QSDiffRunnerAlgo::preprocess(const QVariantList &from, const QVariantList &to)
{
    const int nOld = int(from.size());
    const int nNew = int(to.size());
    const int n = qMin(nOld, nNew);
    int prefix = n;
    QVariantMap convertedF;
    QVariantMap convertedT;
    for (int i = 0; i < n; ++i) {
        if (i + RowsAhead < n) {
            prefetchRowSpan(from.at(i + RowsAhead), RowLines);
            prefetchRowSpan(to.at(i + RowsAhead), RowLines);
        }
        const QVariantMap &itemF = asMap(from.at(i), convertedF);
        const QVariantMap &itemT = asMap(to.at(i), convertedT);
        if (!sameValue(fieldValue(itemF, m_keyField), fieldValue(itemT, m_keyField))) {
            prefix = i;
            break;
        }
        const QVariantMap diff = compareMap(itemF, itemT, m_yieldsTarget);
        if (!diff.isEmpty())
            m_updatePatches << QSPatch::createUpdate(i, diff);
    }

    if (prefix == nOld && nNew > nOld) {
        appendPatch(createInsertPatch(prefix, nNew - 1, to), true);
        m_startIndex = nNew;
    } else if (prefix == nNew && nOld > prefix) {
        appendPatch(QSPatch::createRemove(prefix, nOld - 1), true);
        m_startIndex = nOld;
    } else {
        m_startIndex = prefix;
    }
}

// The sweep pairs every waiting old row with the new row of the same key. A key that occurs
// twice breaks that pairing and can leave an old row waiting forever, so repeated keys are
// told apart by their occurrence: the n-th "x" of the old list pairs with the n-th "x" of the
// new list, and every other row keeps its usual pairing.
void QSDiffRunnerAlgo::buildHashTable()
{
    if (!fillStates(true)) {
        tagRepeatedKeys();
        fillStates(false);
    }
}

void QSDiffRunnerAlgo::assignKeyIds()
{
    const int nOld = int(m_fromList.size());
    const int nNew = int(m_toList.size());
    const int countF = qMax(0, nOld - m_startIndex);
    const int countT = qMax(0, nNew - m_startIndex);
    readKeys(m_fromList, m_columnF, countF);
    readKeys(m_toList, m_columnT, countT);

    const bool integers = m_columnF.textual.empty() && m_columnT.textual.empty();
    const int total = countF + countT;
    qint64 lowest = 0;
    qint64 highest = 0;
    if (integers && total > 0) {
        lowest = highest = countF > 0 ? m_columnF.values.front() : m_columnT.values.front();
        for (const KeyColumn *column : { &m_columnF, &m_columnT }) {
            for (const qint64 value : column->values) {
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
        }
    }
    // The span of the keys, which may not fit a signed number.
    const quint64 spread = quint64(highest) - quint64(lowest);

    // The id of a key is one less than its slot's value, so that a new slot (0) is told apart.
    m_keysF.resize(std::size_t(countF));
    m_keysT.resize(std::size_t(countT));
    m_keyCount = 0;
    const auto assign = [&](int &slot) {
        if (slot == 0)
            slot = ++m_keyCount;
        return slot - 1;
    };
    // Integers from a range not much wider than the lists, such as row numbers or serial ids,
    // index a table directly instead of a hash.
    if (integers && spread < quint64(4 * qint64(total) + 1024)) {
        std::vector<int> idOfKey(std::size_t(spread + 1), 0);
        const auto slot = [&](qint64 value) -> int & {
            return idOfKey[std::size_t(quint64(value) - quint64(lowest))];
        };
        for (int i = 0; i < countF; ++i)
            m_keysF[std::size_t(i)] = assign(slot(m_columnF.values[std::size_t(i)]));
        for (int i = 0; i < countT; ++i)
            m_keysT[std::size_t(i)] = assign(slot(m_columnT.values[std::size_t(i)]));
    } else if (integers) {
        QHash<qint64, int> idOfKey;
        idOfKey.reserve(total);
        for (int i = 0; i < countF; ++i)
            m_keysF[std::size_t(i)] = assign(idOfKey[m_columnF.values[std::size_t(i)]]);
        for (int i = 0; i < countT; ++i)
            m_keysT[std::size_t(i)] = assign(idOfKey[m_columnT.values[std::size_t(i)]]);
    } else {
        QHash<QString, int> idOfKey;
        idOfKey.reserve(total);
        for (int i = 0; i < countF; ++i)
            m_keysF[std::size_t(i)] = assign(idOfKey[m_columnF.text(std::size_t(i))]);
        for (int i = 0; i < countT; ++i)
            m_keysT[std::size_t(i)] = assign(idOfKey[m_columnT.text(std::size_t(i))]);
    }
    m_columnF.clear();
    m_columnT.clear();
}

bool QSDiffRunnerAlgo::fillStates(bool reportRepeats)
{
    m_states.assign(std::size_t(m_keyCount), State());
    bool unique = true;
    for (std::size_t i = 0; i < m_keysF.size(); ++i) {
        State &st = m_states[std::size_t(m_keysF[i])];
        if (st.posF >= 0) {
            unique = false;
            if (reportRepeats)
                qWarning("QSDiffRunner.compare() - Duplicated or missing key.");
        }
        st = State { m_startIndex + int(i), -1, false };
    }
    for (std::size_t i = 0; i < m_keysT.size(); ++i) {
        State &st = m_states[std::size_t(m_keysT[i])];
        if (st.posT >= 0)
            unique = false;
        st.posT = m_startIndex + int(i);
    }
    return unique;
}

void QSDiffRunnerAlgo::tagRepeatedKeys()
{
    // A key and its occurrence within its list make the new key.
    QHash<quint64, int> tagged;
    int taggedCount = 0;
    const auto tag = [&](std::vector<int> &keys) {
        std::vector<int> seen(std::size_t(m_keyCount), 0);
        for (int &key : keys) {
            const int occurrence = seen[std::size_t(key)]++;
            int &slot = tagged[(quint64(quint32(occurrence)) << 32) | quint32(key)];
            if (slot == 0)
                slot = ++taggedCount;
            key = slot - 1;
        }
    };
    tag(m_keysF);
    tag(m_keysT);
    m_keyCount = taggedCount;
}

void QSDiffRunnerAlgo::markItemAtFromList(Type type, State &state)
{
    if (m_removeStart >= 0 && type != Remove)
        appendRemovePatches();

    if (type == Move) {
        updateTree();
    } else if (type == Remove) {
        if (m_removeStart < 0)
            m_removeStart = m_indexF;
        m_removeCount++;
        if (m_indexF == m_fromList.size() - 1)
            appendRemovePatches();
    }

    state.posF = m_indexF;
    m_states[std::size_t(m_keyF)] = state;
}

void QSDiffRunnerAlgo::markItemAtToList(Type type, State &state)
{
    if (m_insertStart >= 0 && type != Insert) {
        m_patches << createInsertPatch(m_insertStart, m_indexT - 1, m_toList);
        m_insertStart = -1;
    }

    if (type == Move) {
        const int newFrom = state.posF + m_indexT - m_indexF;
        if (m_pendingMove.posF >= 0 && m_pendingMove.posF + m_pendingMove.count == state.posF
            && m_pendingMove.to + m_pendingMove.count == m_indexT) {
            m_pendingMove.count++;
        } else {
            if (m_pendingMove.posF >= 0)
                appendMovePatch(m_pendingMove);
            m_pendingMove = MoveOp { state.posF, newFrom, m_indexT, 1 };
        }
        state.isMoved = true;
        m_states[std::size_t(m_keyT)] = state;
    } else {
        if (type == Insert && m_insertStart < 0)
            m_insertStart = m_indexT;
        if (m_pendingMove.posF >= 0) {
            appendMovePatch(m_pendingMove);
            m_pendingMove.posF = -1;
            m_pendingMove.from = -1;
            m_pendingMove.to = -1;
        }
    }

    if (m_indexT < m_toList.size() && (type == Move || type == NoMove))
        m_matched.emplace_back(state.posF, m_indexT);
}

// The fields of the rows the sweep paired, in the sweep's order. Both rows of a pair are known
// before their fields are read, so the rows of the pairs ahead are asked for early.
void QSDiffRunnerAlgo::compareMatchedRows()
{
    constexpr std::size_t far = RowsAhead;
    constexpr std::size_t near = 6;
    QVariantMap convertedF;
    QVariantMap convertedT;
    const std::size_t count = m_matched.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + far < count) {
            prefetchRowSpan(m_fromList.at(m_matched[k + far].first), RowLines);
            prefetchRowSpan(m_toList.at(m_matched[k + far].second), RowLines);
        }
        if (k + near < count) {
            prefetchFirstNode(m_fromList.at(m_matched[k + near].first));
            prefetchFirstNode(m_toList.at(m_matched[k + near].second));
        }
        const auto [posF, posT] = m_matched[k];
        const QVariantMap diff = compareMap(asMap(m_fromList.at(posF), convertedF),
                                            asMap(m_toList.at(posT), convertedT), m_yieldsTarget);
        if (!diff.isEmpty())
            m_updatePatches << QSPatch::createUpdate(posT, diff);
    }
    m_matched.clear();
}

void QSDiffRunnerAlgo::appendPatch(const QSPatch &patch, bool merge)
{
    if (merge && !m_patches.isEmpty() && m_patches.last().canMerge(patch))
        m_patches.last().merge(patch);
    else
        m_patches << patch;
}

void QSDiffRunnerAlgo::appendMovePatch(MoveOp &op)
{
    QSPatch patch(QSPatch::Move, op.from, op.to, op.count);
    if (m_movedRows.empty())
        m_movedRows.assign(m_fromList.size() + 1, 0);
    // Fenwick tree over old positions: the rows of runs moved forward, by their first row.
    for (std::size_t i = std::size_t(op.posF) + 1; i < m_movedRows.size(); i += i & (~i + 1))
        m_movedRows[i] += op.count;
    m_movedRuns.push({ op.posF, op.count });
    int movedBelow = 0;
    for (std::size_t i = std::size_t(op.posF); i > 0; i -= i & (~i + 1))
        movedBelow += m_movedRows[i];
    if (movedBelow > 0)
        patch.setFrom(patch.from() - movedBelow);
    appendPatch(patch, true);
}

void QSDiffRunnerAlgo::appendRemovePatches()
{
    m_patches << QSPatch::createRemove(m_indexT, m_indexT + m_removeCount - 1);
    m_removeStart = -1;
    m_removeCount = 0;
}

QSPatch QSDiffRunnerAlgo::createInsertPatch(int from, int to, const QVariantList &source) const
{
    return QSPatch(QSPatch::Insert, from, to, to - from + 1, source.mid(from, to - from + 1));
}

QList<QSPatch> QSDiffRunnerAlgo::combine()
{
    m_patches << m_updatePatches;
    return m_patches;
}

// Runs whose first row the old cursor has passed no longer shift later positions.
void QSDiffRunnerAlgo::updateTree()
{
    while (!m_movedRuns.empty() && m_movedRuns.top().first <= m_indexF) {
        const auto [posF, count] = m_movedRuns.top();
        m_movedRuns.pop();
        for (std::size_t i = std::size_t(posF) + 1; i < m_movedRows.size(); i += i & (~i + 1))
            m_movedRows[i] -= count;
    }
}
