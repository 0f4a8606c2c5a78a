#include "filters/filter.h"

namespace qqsfpm {

namespace {

    // Sorting compares row values millions of times; the common numeric types skip the generic
    // conversion, with the same result.
    double toNumber(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::Double:
            return *static_cast<const double *>(value.constData());
        case QMetaType::Int:
            return *static_cast<const int *>(value.constData());
        case QMetaType::LongLong:
            return double(*static_cast<const qlonglong *>(value.constData()));
        default:
            return value.toDouble();
        }
    }

} // namespace

Filter::Filter(QObject *parent)
    : QObject(parent)
{ }

Filter::~Filter() = default;

bool Filter::enabled() const { return m_enabled; }

void Filter::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    // Switching off changes the answer as much as switching on, so both ask for a pass.
    emit invalidated();
}

bool Filter::inverted() const { return m_inverted; }

void Filter::setInverted(bool inverted)
{
    if (m_inverted == inverted)
        return;
    m_inverted = inverted;
    emit invertedChanged();
    invalidate();
}

bool Filter::filterAcceptsRow(const QModelIndex &sourceIndex,
                              const QQmlSortFilterProxyModel &proxyModel) const
{
    if (!m_enabled)
        return true;
    return filterRow(sourceIndex, proxyModel) != m_inverted;
}

void Filter::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    Q_UNUSED(proxyModel)
}

int Filter::compare(const QVariant &lhs, const QVariant &rhs)
{
    if (lhs.metaType().id() == QMetaType::QString && rhs.metaType().id() == QMetaType::QString)
        return QString::compare(lhs.toString(), rhs.toString(), Qt::CaseSensitive);

    const double difference = toNumber(lhs) - toNumber(rhs);
    if (difference > 0)
        return 1;
    if (difference < 0)
        return -1;
    return 0;
}

void Filter::invalidate()
{
    // A disabled filter accepts everything, so nothing it changes can alter the result.
    if (m_enabled)
        emit invalidated();
}

} // namespace qqsfpm
