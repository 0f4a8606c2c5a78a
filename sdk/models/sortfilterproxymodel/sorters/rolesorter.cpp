/*
 * Compares two source rows by the value each holds for one role. A comparison outside a sort pass
 * reads both values afresh. Between sortStarted() and sortFinished() for the same model, compare()
 * has readKey() fill per-row arrays at a row's first use and answers from those arrays.
 * sortStarted() must come first, because it resolves the role that passValue() uses and drops the
 * keys of an earlier pass.
 */
#include "sorters/rolesorter.h"

#include "qqmlsortfilterproxymodel.h"

namespace qqsfpm {

const QString &RoleSorter::roleName() const { return m_roleName; }

void RoleSorter::setRoleName(const QString &roleName)
{
    if (m_roleName == roleName)
        return;
    m_roleName = roleName;
    emit roleNameChanged();
    invalidate();
}

QPair<QVariant, QVariant> RoleSorter::sourceData(const QModelIndex &sourceLeft,
                                                 const QModelIndex &sourceRight,
                                                 const QQmlSortFilterProxyModel &proxyModel) const
{
    const int role = proxyModel.roleForName(m_roleName);
    // An unknown role name gives two invalid variants instead of a read from the model.
    if (role == -1)
        return {};
    return { proxyModel.sourceData(sourceLeft, role), proxyModel.sourceData(sourceRight, role) };
}

int RoleSorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                        const QQmlSortFilterProxyModel &proxyModel) const
{
    // Comparisons for a model other than the one in the pass come this way too, since the stored
    // keys are indexed by the pass model's source rows.
    if (!inSortPass(proxyModel)) {
        const QPair<QVariant, QVariant> values = sourceData(sourceLeft, sourceRight, proxyModel);
        return Filter::compare(values.first, values.second);
    }

    // The same answers as Filter::compare, from values converted once per row.
    growPassCache(m_keyStates, sourceLeft, sourceRight, proxyModel);
    const std::size_t left = std::size_t(std::max(sourceLeft.row(), 0));
    const std::size_t right = std::size_t(std::max(sourceRight.row(), 0));
    // Growing the array sets new entries to 0, which is Unread, so a row is read at its first
    // comparison and not again in the pass.
    if (m_keyStates[left] == Unread)
        readKey(sourceLeft, proxyModel);
    if (m_keyStates[right] == Unread)
        readKey(sourceRight, proxyModel);
    // Two strings compare as text, so "10" comes before "9"; against the number 9, the string "10"
    // counts as 10 and comes after it.
    if (m_keyStates[left] == Text && m_keyStates[right] == Text)
        return QString::compare(m_keyTexts[left], m_keyTexts[right], Qt::CaseSensitive);
    const double difference = m_keyNumbers[left] - m_keyNumbers[right];
    if (difference > 0)
        return 1;
    if (difference < 0)
        return -1;
    return 0;
}

void RoleSorter::sortStarted(const QQmlSortFilterProxyModel &proxyModel)
{
    m_passModel = &proxyModel;
    m_passRole = proxyModel.roleForName(m_roleName);
    m_keyStates.clear();
    m_keyNumbers.clear();
    m_keyTexts.clear();
}

void RoleSorter::sortFinished(const QQmlSortFilterProxyModel &proxyModel)
{
    // The end of another model's pass must leave the running one and its keys intact.
    if (m_passModel != &proxyModel)
        return;
    m_passModel = nullptr;
    // Assigning new vectors gives the memory back between passes, which clear() would keep.
    m_keyStates = std::vector<KeyState>();
    m_keyNumbers = std::vector<double>();
    m_keyTexts = std::vector<QString>();
}

QVariant RoleSorter::passValue(const QModelIndex &sourceIndex,
                               const QQmlSortFilterProxyModel &proxyModel) const
{
    // With no such role, every row gets an invalid value, whose key is the number 0, so all rows
    // compare equal.
    if (m_passRole == -1)
        return {};
    return proxyModel.sourceData(sourceIndex, m_passRole);
}

std::size_t RoleSorter::sourceRowCount(const QQmlSortFilterProxyModel &proxyModel)
{
    const QAbstractItemModel *source = proxyModel.sourceModel();
    return source ? std::size_t(std::max(source->rowCount(), 0)) : 0;
}

void RoleSorter::readKey(const QModelIndex &sourceIndex,
                         const QQmlSortFilterProxyModel &proxyModel) const
{
    const std::size_t row = std::size_t(std::max(sourceIndex.row(), 0));
    if (m_keyNumbers.size() < m_keyStates.size())
        m_keyNumbers.resize(m_keyStates.size());
    const QVariant value = passValue(sourceIndex, proxyModel);
    // Strings get a number as well, for comparisons with a non-string value; text that does not
    // parse as a number becomes 0.
    m_keyNumbers[row] = value.toDouble();
    if (value.metaType().id() == QMetaType::QString) {
        // Grown only once a string turns up, so a purely numeric role allocates no texts.
        if (m_keyTexts.size() < m_keyStates.size())
            m_keyTexts.resize(m_keyStates.size());
        m_keyTexts[row] = value.toString();
        m_keyStates[row] = Text;
    } else {
        m_keyStates[row] = Number;
    }
}

} // namespace qqsfpm
