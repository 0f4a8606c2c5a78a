/*
 * Compares two lists of rows and replays the resulting patches on a target list. Each comparison
 * uses a fresh algorithm object, so only the key field carries over between calls.
 */
#include "qsdiffrunner.h"

#include "qsdiffrunneralgo.h"

QSDiffRunner::QSDiffRunner() = default;

QString QSDiffRunner::keyField() const { return m_keyField; }

void QSDiffRunner::setKeyField(const QString &keyField) { m_keyField = keyField; }

QList<QSPatch> QSDiffRunner::compare(const QVariantList &from, const QVariantList &to)
{
    QSDiffRunnerAlgo algo;
    algo.setKeyField(m_keyField);
    return algo.compare(from, to);
}

QList<QSPatch> QSDiffRunner::compare(const QVariantList &from, const QVariantList &to,
                                     bool *yieldsTarget)
{
    QSDiffRunnerAlgo algo;
    algo.setKeyField(m_keyField);
    QList<QSPatch> patches = algo.compare(from, to);
    // Must be read after compare, which sets it; callers that don't need the answer may pass null.
    if (yieldsTarget)
        *yieldsTarget = algo.yieldsTarget();
    return patches;
}

bool QSDiffRunner::patch(QSPatchable *target, const QList<QSPatch> &patches) const
{
    // Order matters, because a keyed update names the row's new position. Going from keys a, b to
    // a changed b gives remove 0, then update 0; applied the other way round, the update would hit
    // a.
    for (const QSPatch &patch : patches) {
        switch (patch.type()) {
        case QSPatch::Insert:
            target->insert(patch.from(), patch.data());
            break;
        case QSPatch::Remove:
            target->remove(patch.from(), patch.count());
            break;
        case QSPatch::Move:
            target->move(patch.from(), patch.to(), patch.count());
            break;
        case QSPatch::Update: {
            const QVariantList data = patch.data();
            if (!data.isEmpty())
                target->set(patch.from(), data.first().toMap());
            break;
        }
        case QSPatch::Null:
            break;
        }
    }
    return true;
}
