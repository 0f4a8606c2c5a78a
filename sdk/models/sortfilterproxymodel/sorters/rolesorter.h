#pragma once

#include "sorters/sorter.h"

#include <QPair>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace qqsfpm {

// Orders rows by the values of one role (proxy roles included).
class RoleSorter : public Sorter
{
    Q_OBJECT
    Q_PROPERTY(QString roleName READ roleName WRITE setRoleName NOTIFY roleNameChanged)

public:
    using Sorter::Sorter;

    const QString &roleName() const;
    void setRoleName(const QString &roleName);

    QPair<QVariant, QVariant> sourceData(const QModelIndex &sourceLeft,
                                         const QModelIndex &sourceRight,
                                         const QQmlSortFilterProxyModel &proxyModel) const;

    void sortStarted(const QQmlSortFilterProxyModel &proxyModel) override;
    void sortFinished(const QQmlSortFilterProxyModel &proxyModel) override;

signals:
    void roleNameChanged();

protected:
    int compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                const QQmlSortFilterProxyModel &proxyModel) const override;

    // Between sortStarted and sortFinished of a model no source row can change, so a pass may
    // read each row's value once and resolve the role name once.
    bool inSortPass(const QQmlSortFilterProxyModel &proxyModel) const
    {
        return m_passModel == &proxyModel;
    }
    QVariant passValue(const QModelIndex &sourceIndex,
                       const QQmlSortFilterProxyModel &proxyModel) const;
    // Grows a per-row cache of a pass to hold both rows of a comparison, so that the entry of
    // one stays where it is while the other is filled.
    template<typename Entry>
    static void growPassCache(std::vector<Entry> &cache, const QModelIndex &sourceLeft,
                              const QModelIndex &sourceRight,
                              const QQmlSortFilterProxyModel &proxyModel)
    {
        const std::size_t highest = std::size_t(std::max({ sourceLeft.row(), sourceRight.row(), 0 }));
        if (cache.size() <= highest)
            cache.resize(std::max(highest + 1, sourceRowCount(proxyModel)));
    }
    static std::size_t sourceRowCount(const QQmlSortFilterProxyModel &proxyModel);

private:
    // What Filter::compare reads of each row's value, taken once per row and pass, in arrays
    // that stay small enough for the cache while the sort jumps between rows.
    enum KeyState : quint8 { Unread, Number, Text };
    void readKey(const QModelIndex &sourceIndex,
                 const QQmlSortFilterProxyModel &proxyModel) const;

    QString m_roleName;
    const QQmlSortFilterProxyModel *m_passModel = nullptr;
    int m_passRole = -1;
    mutable std::vector<KeyState> m_keyStates;
    mutable std::vector<double> m_keyNumbers;
    mutable std::vector<QString> m_keyTexts;
};

} // namespace qqsfpm
