/*
 * Keeps the model rows and a source array in step, in both directions. Assigning source stores the
 * array, and once the QML component is complete sync() compares the rows with it and patches the
 * model. syncModelToSource() runs the comparison the other way round, and patchToSource() then
 * edits m_source directly, without row signals. Patches are applied in list order, each on the
 * rows as the one before left them.
 */
#include "qsjsonlistmodel.h"

#include "qsdiffrunner.h"

#include <algorithm>

QSJsonListModel::QSJsonListModel(QObject *parent)
    : QSListModel(parent)
{ }

QString QSJsonListModel::keyField() const { return m_keyField; }

// A new key does not compare the rows again; the next sync uses it.
void QSJsonListModel::setKeyField(const QString &keyField)
{
    if (m_keyField == keyField)
        return;
    m_keyField = keyField;
    emit keyFieldChanged();
}

QVariantList QSJsonListModel::source() const { return m_source; }

// Views may bind to source and re-read it on every assignment, so the signal follows even an
// equal array.
void QSJsonListModel::setSource(const QVariantList &source)
{
    // Stored before sync() runs, which reads m_source. Until componentComplete() the array only
    // waits here, so QML may assign source, keyField and fields in whatever order.
    m_source = source;
    if (m_componentCompleted)
        sync();
    emit sourceChanged();
}

QStringList QSJsonListModel::fields() const { return m_fields; }

void QSJsonListModel::setFields(const QStringList &fields)
{
    if (m_fields == fields)
        return;
    m_fields = fields;
    setRoleNames(fields);
    emit fieldsChanged();
}

void QSJsonListModel::classBegin() { }

void QSJsonListModel::componentComplete()
{
    m_componentCompleted = true;
    if (!m_source.isEmpty())
        sync();
}

void QSJsonListModel::sync()
{
    QSDiffRunner runner;
    runner.setKeyField(m_keyField);
    bool yieldsSource = false;
    const QList<QSPatch> patches = runner.compare(storage(), m_source, &yieldsSource);
    if (patches.isEmpty())
        return;

    // On a flat list every structural patch shifts the rows behind it; past a few of them the
    // sequence, built and flattened once, costs less than the shifting.
    qsizetype structural = 0;
    for (const QSPatch &patch : patches) {
        if (patch.type() == QSPatch::Insert || patch.type() == QSPatch::Remove
            || patch.type() == QSPatch::Move)
            ++structural;
    }
    // Both numbers must exceed the threshold of 16: 17 inserts into 17 rows open a series, 17
    // inserts into 16 rows do not. Updates are left out of the count, as they shift no rows.
    const bool series = structural > PatchSeriesThreshold && count() > PatchSeriesThreshold;
    if (series)
        beginPatchSeries();
    runner.patch(this, patches);
    // Where the patched rows equal the source row for row, the source's list serves as they
    // are, instead of a copy of every row read out of the sequence.
    if (series && yieldsSource)
        endPatchSeries(m_source);
    else if (series)
        endPatchSeries();
}

void QSJsonListModel::syncModelToSource()
{
    QSDiffRunner runner;
    runner.setKeyField(m_keyField);
    // Swapped against sync(): the source is the old list here and the model's rows are the target.
    const QList<QSPatch> patches = runner.compare(m_source, storage());
    if (!patches.isEmpty())
        patchToSource(patches);
    emit sourceChanged();
}

void QSJsonListModel::patchToSource(const QList<QSPatch> &patches)
{
    for (const QSPatch &patch : patches) {
        switch (patch.type()) {
        case QSPatch::Insert: {
            const QVariantList rows = patch.data();
            for (int j = 0; j < rows.size(); ++j) {
                if (patch.from() + j < m_source.size())
                    m_source.insert(patch.from() + j, rows.at(j));
                else
                    m_source.append(rows.at(j));
            }
            break;
        }
        case QSPatch::Remove:
            // Back to front, so that a removal does not shift the rows still to go: from 2 with
            // count 3 removes 4, 3, then 2.
            for (int i = patch.from() + patch.count() - 1; i >= patch.from(); --i) {
                if (i >= 0 && i < m_source.size())
                    m_source.removeAt(i);
            }
            break;
        case QSPatch::Update: {
            const QVariantList data = patch.data();
            if (data.isEmpty() || patch.from() < 0 || patch.from() >= m_source.size())
                break;
            // The changes are merged into a copy of the row, which then replaces it; fields the
            // patch does not name keep their values.
            QVariantMap row = m_source.at(patch.from()).toMap();
            const QVariantMap changes = data.first().toMap();
            for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
                const auto found = row.constFind(it.key());
                if (found == row.cend() || found.value() != it.value())
                    row.insert(it.key(), it.value());
            }
            m_source[patch.from()] = row;
            break;
        }
        case QSPatch::Move:
            moveSourceBlock(patch.from(), patch.to(), patch.count());
            break;
        case QSPatch::Null:
            break;
        }
    }
}

// The block's first row ends up at to: moving 1 to 3 with count 2 turns a b c d e f into a d e b c
// f. A block moving up is rewritten as the rows above it moving down, so one rotation serves both
// directions.
void QSJsonListModel::moveSourceBlock(int from, int to, int count)
{
    if (count < 1)
        return;
    int first = from;
    int target = to;
    int size = count;
    if (from > to) {
        size = from - to;
        first = to;
        target = to + count;
    }
    const int rows = int(m_source.size());
    if (size < 1 || first == target || first < 0 || target < 0 || first + size > rows
        || target + size > rows)
        return;
    const auto begin = m_source.begin();
    std::rotate(begin + first, begin + first + size, begin + target + size);
}
