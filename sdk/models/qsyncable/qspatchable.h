#pragma once

#include <QVariantList>
#include <QVariantMap>

// A list that can take the patches of a keyed difference. Not an owning interface: nobody
// deletes a list through it, hence the protected destructor.
class QSPatchable
{
public:
    virtual void insert(int index, const QVariantList &rows) = 0;
    virtual void move(int from, int to, int count) = 0;
    virtual void remove(int index, int count) = 0;
    virtual void set(int index, const QVariantMap &changes) = 0;

protected:
    ~QSPatchable() = default;
};
