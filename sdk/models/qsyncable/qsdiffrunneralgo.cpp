#include "qsdiffrunneralgo.h"

#include <algorithm>

using namespace QSAlgoTypes;

QSDiffRunnerAlgo::QSDiffRunnerAlgo() = default;

namespace {

// Rows are maps held in variants; reading one in place spares a copy per row and comparison.
const QVariantMap &asMap(const QVariant &row, QVariantMap &converted)
{
    if (row.metaType() == QMetaType::fromType<QVariantMap>())
        return *static_cast<const QVariantMap *>(row.constData());
    converted = row.toMap();
    return converted;
}

QVariant keyValue(const QVariant &row, const QString &keyField)
{
    QVariantMap converted;
    return asMap(row, converted).value(keyField);
}

// QVariant equality, with the types that rows mostly hold compared in place.
bool sameValue(const QVariant &left, const QVariant &right)
{
    if (left.metaType() == right.metaType()) {
        switch (left.typeId()) {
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

// The row's value of a field, or an invalid value where the row lacks the field.
const QVariant &fieldValue(const QVariantMap &row, const QString &field)
{
    static const QVariant missing;
    const auto found = row.constFind(field);
    return found == row.cend() ? missing : found.value();
}

// Integers of these types have equal texts exactly when they are equal, so their keys can be
// told apart without making the text.
bool integerKey(const QVariant &key, qint64 &value)
{
    switch (key.typeId()) {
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

} // namespace

QVariantMap QSDiffRunnerAlgo::compareMap(const QVariantMap &previous, const QVariantMap &current)
{
    QVariantMap diff;
    if (previous.isSharedWith(current))
        return diff;
    // Both maps are ordered by field name: one walk through each finds every pair.
    auto found = previous.cbegin();
    const auto previousEnd = previous.cend();
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        // Rows of one list mostly hold the same fields, so the names usually meet at once.
        int order = -1;
        while (found != previousEnd && (order = compareNames(found.key(), it.key())) < 0)
            ++found;
        if (found != previousEnd && order == 0 && sameValue(found.value(), it.value()))
            continue;
        diff.insert(diff.cend(), it.key(), it.value());
    }
    return diff;
}

QList<QSPatch> QSDiffRunnerAlgo::compareWithoutKey(const QVariantList &from, const QVariantList &to)
{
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

    const int nOld = int(from.size());
    const int nNew = int(to.size());

    preprocess(from, to);
    if (m_startIndex >= nOld && m_startIndex >= nNew)
        return combine();

    buildHashTable();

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
        return combine();
    }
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
        const QVariantMap &itemF = asMap(from.at(i), convertedF);
        const QVariantMap &itemT = asMap(to.at(i), convertedT);
        if (!sameValue(fieldValue(itemF, m_keyField), fieldValue(itemT, m_keyField))) {
            prefix = i;
            break;
        }
        const QVariantMap diff = compareMap(itemF, itemT);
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
    assignKeyIds();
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

    // Integer keys are gathered as numbers until a key of another kind turns up; from then on
    // every key is gathered as text.
    const auto keyAt = [&](int i) {
        return i < countF ? keyValue(m_fromList.at(m_startIndex + i), m_keyField)
                          : keyValue(m_toList.at(m_startIndex + i - countF), m_keyField);
    };
    const int total = countF + countT;
    std::vector<qint64> numbers;
    numbers.reserve(std::size_t(total));
    bool integers = true;
    qint64 lowest = 0;
    qint64 highest = -1;
    QVariantMap converted;
    for (int i = 0; i < total && integers; ++i) {
        const QVariant &row = i < countF ? m_fromList.at(m_startIndex + i)
                                         : m_toList.at(m_startIndex + i - countF);
        qint64 value = 0;
        integers = integerKey(fieldValue(asMap(row, converted), m_keyField), value);
        lowest = i == 0 ? value : std::min(lowest, value);
        highest = i == 0 ? value : std::max(highest, value);
        numbers.push_back(value);
    }

    // The id of a key is one less than its slot's value, so that a new slot (0) is told apart.
    std::vector<int> ids(static_cast<std::size_t>(total));
    m_keyCount = 0;
    const auto assign = [&](int i, int &slot) {
        if (slot == 0)
            slot = ++m_keyCount;
        ids[std::size_t(i)] = slot - 1;
    };
    // Integers from a range not much wider than the lists, such as row numbers or serial ids,
    // index a table directly instead of a hash.
    if (integers && highest - lowest < 4 * qint64(total) + 1024) {
        std::vector<int> idOfKey(std::size_t(std::max<qint64>(highest - lowest + 1, 0)), 0);
        for (int i = 0; i < total; ++i)
            assign(i, idOfKey[std::size_t(numbers[std::size_t(i)] - lowest)]);
    } else if (integers) {
        QHash<qint64, int> idOfKey;
        idOfKey.reserve(total);
        for (int i = 0; i < total; ++i)
            assign(i, idOfKey[numbers[std::size_t(i)]]);
    } else {
        QHash<QString, int> idOfKey;
        idOfKey.reserve(total);
        for (int i = 0; i < total; ++i)
            assign(i, idOfKey[keyAt(i).toString()]);
    }
    m_keysF.assign(ids.cbegin(), ids.cbegin() + countF);
    m_keysT.assign(ids.cbegin() + countF, ids.cend());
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

    if (m_indexT < m_toList.size() && (type == Move || type == NoMove)) {
        QVariantMap convertedF;
        QVariantMap convertedT;
        const QVariantMap diff = compareMap(asMap(m_fromList.at(state.posF), convertedF),
                                            asMap(m_toList.at(m_indexT), convertedT));
        if (!diff.isEmpty())
            m_updatePatches << QSPatch::createUpdate(m_indexT, diff);
    }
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
