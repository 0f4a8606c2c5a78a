/*
 * Implements one step of a list change as a small value: a type, a range of rows and, for inserts
 * and updates, the row data. Ranges are inclusive at both ends. Neighbouring patches of one type
 * can be joined: canMerge() decides, merge() changes the patch itself and merged() leaves it alone
 * and returns a new one.
 */
#include "qspatch.h"

#include <QSharedData>

class QSPatchPrivate : public QSharedData
{
public:
    QSPatch::Type type = QSPatch::Null;
    // Holds a list of rows for every type; a single map is wrapped in a list of one, so data()
    // reads the same either way.
    QVariant data = QVariantList();
    int from = 0;
    int to = 0;
    int count = 0;
};

QSPatch::QSPatch()
    : d(new QSPatchPrivate)
{ }

QSPatch::QSPatch(Type type, int from, int to, int count)
    : d(new QSPatchPrivate)
{
    d->type = type;
    d->from = from;
    d->to = to;
    d->count = count;
}

QSPatch::QSPatch(Type type, int from, int to, int count, const QVariantMap &data)
    : QSPatch(type, from, to, count)
{
    d->data = QVariantList { data };
}

QSPatch::QSPatch(Type type, int from, int to, int count, const QVariantList &data)
    : QSPatch(type, from, to, count)
{
    d->data = data;
}

// Defaulted here and not in the header, because copying and destroying the shared data needs the
// complete QSPatchPrivate.
QSPatch::QSPatch(const QSPatch &other) = default;
QSPatch &QSPatch::operator=(const QSPatch &other) = default;
QSPatch::~QSPatch() = default;

QSPatch QSPatch::createUpdate(int index, const QVariantMap &diff)
{
    return QSPatch(Update, index, index, 1, diff);
}

// Both ends are removed, so 3 to 5 has count 3.
QSPatch QSPatch::createRemove(int from, int to) { return QSPatch(Remove, from, to, to - from + 1); }

QSPatch::Type QSPatch::type() const { return d->type; }

void QSPatch::setType(Type type) { d->type = type; }

int QSPatch::from() const { return d->from; }

void QSPatch::setFrom(int from) { d->from = from; }

int QSPatch::to() const { return d->to; }

void QSPatch::setTo(int to) { d->to = to; }

int QSPatch::count() const { return d->count; }

void QSPatch::setCount(int count) { d->count = count; }

QVariantList QSPatch::data() const { return d->data.toList(); }

void QSPatch::setData(const QVariantList &data) { d->data = data; }

void QSPatch::setData(const QVariantMap &data) { d->data = QVariantList { data }; }

bool QSPatch::isNull() const { return d->type == Null; }

bool QSPatch::operator==(const QSPatch &other) const
{
    return d->type == other.d->type && d->from == other.d->from && d->to == other.d->to
        && d->count == other.d->count && data() == other.data();
}

bool QSPatch::canMerge(const QSPatch &other) const
{
    if (d->type != other.d->type)
        return false;
    switch (d->type) {
    case Insert:
        return other.d->from == d->from || other.d->from == d->to + 1;
    case Remove:
        // The ranges must touch, on either side: 3 to 4 joins with 2 to 2 or with 5 to 5.
        return d->from == other.d->to + 1 || other.d->from == d->to + 1;
    case Move:
        // The other block must follow this one at both the old and the new place: a move of one
        // row from 5 to 2 joins with one from 6 to 3, giving 5 to 2 with count 2.
        return other.d->from == d->from + d->count && other.d->to == d->to + d->count;
    case Null:
    case Update:
        break;
    }
    return false;
}

// Patches that cannot be joined leave this one unchanged and give no sign of it, so callers who
// need to know ask canMerge() first.
QSPatch &QSPatch::merge(const QSPatch &other)
{
    if (!canMerge(other))
        return *this;
    switch (d->type) {
    case Insert: {
        QVariantList rows = data();
        rows.append(other.data());
        d->data = rows;
        // The end and the count follow from the joined rows: two rows at 4 and one at 6 give 4 to
        // 6 with count 3.
        d->to = d->from + int(rows.size()) - 1;
        d->count = int(rows.size());
        break;
    }
    case Remove:
        d->from = qMin(d->from, other.d->from);
        d->to = qMax(d->to, other.d->to);
        d->count = d->to - d->from + 1;
        break;
    case Move:
        // Both starting positions already belong to the first block, so only the length grows.
        d->count += other.d->count;
        break;
    case Null:
    case Update:
        break;
    }
    return *this;
}

// A null patch means that the two cannot be joined; isNull() tells it apart from a result.
QSPatch QSPatch::merged(const QSPatch &other) const
{
    if (!canMerge(other))
        return QSPatch();
    QSPatch result(*this);
    result.merge(other);
    return result;
}

QDebug operator<<(QDebug dbg, const QSPatch &patch)
{
    // Puts the caller's stream settings back on return, including the quoting switched off for
    // null patches.
    QDebugStateSaver saver(dbg);
    switch (patch.type()) {
    case QSPatch::Insert:
        dbg << QStringLiteral("Insert from %1 to %2 with %3")
                   .arg(patch.from())
                   .arg(patch.to())
                   .arg(patch.count())
            << patch.data();
        break;
    case QSPatch::Remove:
        dbg << QStringLiteral("Remove from %1 to %2 with %3")
                   .arg(patch.from())
                   .arg(patch.to())
                   .arg(patch.count());
        break;
    case QSPatch::Update:
        dbg << QStringLiteral("Update %12").arg(patch.from()) << patch.data();
        break;
    case QSPatch::Move:
        dbg << QStringLiteral("Move from %1 to %2 with %3")
                   .arg(patch.from())
                   .arg(patch.to())
                   .arg(patch.count());
        break;
    default:
        dbg.noquote() << "Null";
        break;
    }
    return dbg;
}
