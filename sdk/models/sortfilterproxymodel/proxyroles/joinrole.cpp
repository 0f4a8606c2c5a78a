/*
 * Builds one text per row by reading the listed roles from the proxy model in list order; a
 * changed setting invalidates the role.
 */
#include "proxyroles/joinrole.h"

#include "qqmlsortfilterproxymodel.h"

namespace qqsfpm {

QStringList JoinRole::roleNames() const { return m_roleNames; }

void JoinRole::setRoleNames(const QStringList &roleNames)
{
    if (m_roleNames == roleNames)
        return;
    m_roleNames = roleNames;
    emit roleNamesChanged();
    invalidate();
}

QString JoinRole::separator() const { return m_separator; }

void JoinRole::setSeparator(const QString &separator)
{
    if (m_separator == separator)
        return;
    m_separator = separator;
    emit separatorChanged();
    invalidate();
}

QVariant JoinRole::data(const QModelIndex &sourceIndex, const QQmlSortFilterProxyModel &proxyModel)
{
    QString result;
    for (const QString &roleName : std::as_const(m_roleNames))
        result += proxyModel.sourceData(sourceIndex, roleName).toString() + m_separator;
    // Each text was added with a separator behind it, so the last one is cut: "a" and "b" with "-"
    // give "a-b-", then "a-b". An empty list gives an empty string.
    if (!m_roleNames.isEmpty())
        result.chop(m_separator.length());
    return result;
}

} // namespace qqsfpm
