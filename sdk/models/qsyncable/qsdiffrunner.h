#pragma once

#include "qspatch.h"
#include "qspatchable.h"

#include <QList>
#include <QString>
#include <QVariantList>

// Computes the patches that turn one list of rows into another, matching rows by a key field
// (or by position when there is none), and applies such patches to a patchable list.
class QSDiffRunner
{
public:
    QSDiffRunner();

    QString keyField() const;
    void setKeyField(const QString &keyField);

    QList<QSPatch> compare(const QVariantList &from, const QVariantList &to);
    // The same; yieldsTarget tells whether from with the result applied equals to row for row.
    QList<QSPatch> compare(const QVariantList &from, const QVariantList &to, bool *yieldsTarget);
    bool patch(QSPatchable *target, const QList<QSPatch> &patches) const;

private:
    QString m_keyField;
};
