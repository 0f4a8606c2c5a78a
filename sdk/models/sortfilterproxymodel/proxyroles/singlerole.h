/*
 * Declares the base for roles with one name: it settles names() and the three-argument data(),
 * leaving subclasses a data() that takes just the row and the model.
 */
#pragma once

#include "proxyroles/proxyrole.h"

namespace qqsfpm {

// A proxy role that offers exactly one role, named `name`.
class SingleRole : public ProxyRole
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    using ProxyRole::ProxyRole;

    QString name() const;
    void setName(const QString &name);

    QStringList names() override;

signals:
    void nameChanged();

private:
    // Final, so that subclasses implement the overload below.
    QVariant data(const QModelIndex &sourceIndex, const QQmlSortFilterProxyModel &proxyModel,
                  const QString &name) final;
    virtual QVariant data(const QModelIndex &sourceIndex,
                          const QQmlSortFilterProxyModel &proxyModel)
        = 0;

    QString m_name;
};

} // namespace qqsfpm
