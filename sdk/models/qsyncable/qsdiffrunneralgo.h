#pragma once

#include "qsalgotypes.h"
#include "qspatch.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <deque>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

// The working state of one keyed comparison between an old and a new list of rows. One
// instance serves one call of compare().
class QSDiffRunnerAlgo
{
public:
    QSDiffRunnerAlgo();

    QList<QSPatch> compare(const QVariantList &from, const QVariantList &to);
    QList<QSPatch> compareWithoutKey(const QVariantList &from, const QVariantList &to);
    static QVariantMap compareMap(const QVariantMap &previous, const QVariantMap &current);
    static QVariantMap compareMap(const QVariantMap &previous, const QVariantMap &current,
                                  bool &covered);

    // Whether the old list with the last result applied equals the new list, row for row, and
    // not only in its keys: no old row kept a field that its new row lacks.
    bool yieldsTarget() const { return m_yieldsTarget; }

    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &keyField) { m_keyField = keyField; }

    // The shapes of most updates (rows inserted or removed in one place, one block moved, every
    // row new) are told apart in one pass and answered without the sweep, with the patches the
    // sweep gives them. Off, every list goes through the sweep; the two must agree.
    bool shortcutsEnabled() const { return m_shortcuts; }
    void setShortcutsEnabled(bool enabled) { m_shortcuts = enabled; }

private:
    // The keys of one list after the prefix, in list order, each read once: integer keys by
    // value, every other key by its text.
    struct KeyColumn
    {
        // An integer key, or the place of a text key in texts.
        std::vector<qint64> values;
        // Empty while every key is an integer.
        std::vector<bool> textual;
        std::vector<QString> texts;

        std::size_t size() const { return values.size(); }
        void add(const QVariant &key);
        QString text(std::size_t i) const;
        void clear();
    };

    const QVariant *keyOf(const QVariantList &list, int i);
    const QVariant *keyOfReadingAhead(const QVariantList &list, int i);
    void readKeys(const QVariantList &list, KeyColumn &column, int count);
    void compareMatchedRows();
    void preprocess(const QVariantList &from, const QVariantList &to);
    bool takeShortcut();
    void reportRepeatedKeys(const std::vector<QVariant> &keys) const;
    void buildHashTable();
    void assignKeyIds();
    bool fillStates(bool reportRepeats);
    void tagRepeatedKeys();
    void markItemAtFromList(QSAlgoTypes::Type type, QSAlgoTypes::State &state);
    void markItemAtToList(QSAlgoTypes::Type type, QSAlgoTypes::State &state);
    void appendPatch(const QSPatch &patch, bool merge = false);
    void appendMovePatch(QSAlgoTypes::MoveOp &op);
    void appendRemovePatches();
    QSPatch createInsertPatch(int from, int to, const QVariantList &source) const;
    QList<QSPatch> combine();
    void updateTree();

    QVariantList m_fromList;
    QVariantList m_toList;
    QList<QSPatch> m_patches;
    QList<QSPatch> m_updatePatches;
    // Keys are compared by their text. Each distinct key text after the common prefix gets a
    // dense id, so that the sweep indexes a vector of states instead of hashing texts.
    std::vector<QSAlgoTypes::State> m_states;
    std::vector<int> m_keysF;
    std::vector<int> m_keysT;
    int m_keyCount = 0;
    int m_removeStart = -1;
    int m_removeCount = 0;
    int m_insertStart = -1;
    int m_startIndex = 0;
    int m_keyF = -1;
    int m_keyT = -1;
    int m_indexF = -1;
    int m_indexT = -1;
    QSAlgoTypes::MoveOp m_pendingMove;
    // Runs already moved forward, keyed by the old position of their first row: their rows per
    // position in a Fenwick tree, so that the rows moved from below a position are summed in
    // logarithmic time, and the runs in a heap, so that those the old cursor passes drop out
    // lowest first.
    std::vector<int> m_movedRows;
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>,
                        std::greater<std::pair<int, int>>>
        m_movedRuns;
    // Keys of the rows after the prefix read so far, so that no key is read twice.
    KeyColumn m_columnF;
    KeyColumn m_columnT;
    // The rows the sweep pairs (old position, new position), in new-list order; their fields
    // are compared in one pass afterwards.
    std::vector<std::pair<int, int>> m_matched;
    // Keys of rows that are not maps, which are read from a converted copy.
    std::deque<QVariant> m_convertedKeys;
    QString m_keyField;
    bool m_shortcuts = true;
    bool m_yieldsTarget = false;
};
