#include "qsdiffrunneralgo.h"

using namespace QSAlgoTypes;

QSDiffRunnerAlgo::QSDiffRunnerAlgo() = default;

QVariantMap QSDiffRunnerAlgo::compareMap(const QVariantMap &previous, const QVariantMap &current)
{
    QVariantMap diff;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const auto found = previous.constFind(it.key());
        if (found != previous.cend() && found.value() == it.value())
            continue;
        diff.insert(it.key(), it.value());
    }
    return diff;
}

QList<QSPatch> QSDiffRunnerAlgo::compareWithoutKey(const QVariantList &from, const QVariantList &to)
{
    QList<QSPatch> patches;
    const int nOld = int(from.size());
    const int nNew = int(to.size());
    const int n = qMax(nOld, nNew);
    for (int i = 0; i < n; ++i) {
        if (i < nOld && i < nNew) {
            const QVariantMap diff = compareMap(from.at(i).toMap(), to.at(i).toMap());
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
        m_keyF = QString();
        while (m_indexF < nOld) {
            m_itemF = m_fromList.at(m_indexF).toMap();
            m_keyF = m_keysF.at(m_indexF - m_startIndex);
            State st = m_hash.value(m_keyF);
            if (st.posT < 0) {
                if (m_removeStart < 0)
                    m_removeStart = m_indexF;
                m_removeCount++;
                if (m_indexF == nOld - 1)
                    appendRemovePatches();
                st.posF = m_indexF;
                m_hash.insert(m_keyF, st);
                m_indexF++;
            } else if (!st.isMoved) {
                if (m_removeStart >= 0)
                    appendRemovePatches();
                st.posF = m_indexF;
                m_hash.insert(m_keyF, st);
                break;
            } else {
                markItemAtFromList(Move, st);
                m_indexF++;
            }
        }

        if (m_indexF >= nOld && m_indexT < nNew) {
            m_patches << createInsertPatch(m_indexT, nNew - 1, m_toList);
            return combine();
        }

        // Walk the new list until it meets the waiting old row.
        while (m_indexT < nNew) {
            m_itemT = m_toList.at(m_indexT).toMap();
            m_keyT = m_keysT.at(m_indexT - m_startIndex);
            State st = m_hash.value(m_keyT);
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
    for (int i = 0; i < n; ++i) {
        m_itemF = from.at(i).toMap();
        m_itemT = to.at(i).toMap();
        if (m_itemF.value(m_keyField) != m_itemT.value(m_keyField)) {
            prefix = i;
            break;
        }
        const QVariantMap diff = compareMap(m_itemF, m_itemT);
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

QString QSDiffRunnerAlgo::keyText(const QVariant &row) const
{
    return row.toMap().value(m_keyField).toString();
}

// The sweep pairs every waiting old row with the new row of the same key. A key that occurs
// twice breaks that pairing and can leave an old row waiting forever, so repeated keys are
// told apart by their occurrence: the n-th "x" of the old list pairs with the n-th "x" of the
// new list, and every other row keeps its usual pairing.
void QSDiffRunnerAlgo::buildHashTable()
{
    const int nOld = int(m_fromList.size());
    const int nNew = int(m_toList.size());

    m_keysF.clear();
    m_keysF.reserve(qMax(0, nOld - m_startIndex));
    for (int i = m_startIndex; i < nOld; ++i)
        m_keysF.append(keyText(m_fromList.at(i)));
    m_keysT.clear();
    m_keysT.reserve(qMax(0, nNew - m_startIndex));
    for (int i = m_startIndex; i < nNew; ++i)
        m_keysT.append(keyText(m_toList.at(i)));

    if (!fillHashTable(true)) {
        tagRepeatedKeys();
        fillHashTable(false);
    }
}

bool QSDiffRunnerAlgo::fillHashTable(bool reportRepeats)
{
    m_hash.clear();
    m_hash.reserve((qMax(m_fromList.size(), m_toList.size()) - m_startIndex) * 2 + 100);

    bool unique = true;
    for (int i = 0; i < m_keysF.size(); ++i) {
        const QString &key = m_keysF.at(i);
        auto it = m_hash.find(key);
        if (it != m_hash.end()) {
            unique = false;
            if (reportRepeats)
                qWarning("QSDiffRunner.compare() - Duplicated or missing key.");
            it.value() = State { m_startIndex + i, -1, false };
        } else {
            m_hash.insert(key, State { m_startIndex + i, -1, false });
        }
    }
    for (int i = 0; i < m_keysT.size(); ++i) {
        const QString &key = m_keysT.at(i);
        auto it = m_hash.find(key);
        if (it != m_hash.end()) {
            if (it.value().posT >= 0)
                unique = false;
            it.value().posT = m_startIndex + i;
        } else {
            m_hash.insert(key, State { -1, m_startIndex + i, false });
        }
    }
    return unique;
}

void QSDiffRunnerAlgo::tagRepeatedKeys()
{
    // "<occurrence>:<key>" is unambiguous, as the occurrence ends at the first colon.
    const auto tag = [](QVector<QString> &keys) {
        QHash<QString, int> seen;
        seen.reserve(keys.size());
        for (QString &key : keys) {
            int &occurrence = seen[key];
            key = QString::number(occurrence++) + QLatin1Char(':') + key;
        }
    };
    tag(m_keysF);
    tag(m_keysT);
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
    m_hash.insert(m_keyF, state);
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
        m_hash.insert(m_keyT, state);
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
        const QVariantMap diff = compareMap(m_fromList.at(state.posF).toMap(), m_itemT);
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
    QSTreeNode *node = m_tree.insert(op.posF, op.count);
    const int movedBelow = m_tree.countLessThan(node);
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
    while (!m_tree.isNull() && m_tree.min() <= m_indexF)
        m_tree.remove(m_tree.min());
}
