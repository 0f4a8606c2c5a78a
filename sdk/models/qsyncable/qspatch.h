/*
 * Declares a value type for one list change, with its kind, row positions, count and field data
 * behind a shared private pointer. Copying a patch copies only that pointer, and a non-const
 * access through it detaches first, so changing one copy leaves the others alone. merge() works on
 * the patch itself and returns a reference, while merged() is const and returns a new patch.
 */
#pragma once

#include <QDebug>
#include <QSharedDataPointer>
#include <QVariantList>
#include <QVariantMap>

// The incomplete type suffices here, but copying and destroying the pointer need the full
// definition, so those members are defined out of line.
class QSPatchPrivate;

// One change of a list: rows inserted, removed, moved, or fields of one row updated.
class QSPatch
{
public:
    enum Type { Null = 0, Insert = 1, Remove = 2, Update = 3, Move = 4 };

    QSPatch();
    QSPatch(Type type, int from, int to, int count);
    QSPatch(Type type, int from, int to, int count, const QVariantMap &data);
    QSPatch(Type type, int from, int to, int count, const QVariantList &data);
    QSPatch(const QSPatch &other);
    QSPatch &operator=(const QSPatch &other);
    ~QSPatch();

    static QSPatch createUpdate(int index, const QVariantMap &diff);
    static QSPatch createRemove(int from, int to);

    Type type() const;
    void setType(Type type);

    int from() const;
    void setFrom(int from);

    int to() const;
    void setTo(int to);

    int count() const;
    void setCount(int count);

    QVariantList data() const;
    void setData(const QVariantList &data);
    void setData(const QVariantMap &data);

    bool isNull() const;

    bool operator==(const QSPatch &other) const;
    bool operator!=(const QSPatch &other) const { return !(*this == other); }

    bool canMerge(const QSPatch &other) const;
    QSPatch &merge(const QSPatch &other);
    QSPatch merged(const QSPatch &other) const;

private:
    QSharedDataPointer<QSPatchPrivate> d;
};

QDebug operator<<(QDebug dbg, const QSPatch &patch);
