/*
 * Declares a role that concatenates other roles of the same row. Its two properties hold the whole
 * configuration, and a real change to either one invalidates the computed texts.
 */
#pragma once

#include "proxyroles/singlerole.h"

namespace qqsfpm {

// The texts of several roles joined with a separator.
class JoinRole : public SingleRole
{
    Q_OBJECT
    Q_PROPERTY(QStringList roleNames READ roleNames WRITE setRoleNames NOTIFY roleNamesChanged)
    Q_PROPERTY(QString separator READ separator WRITE setSeparator NOTIFY separatorChanged)

public:
    using SingleRole::SingleRole;

    QStringList roleNames() const;
    void setRoleNames(const QStringList &roleNames);

    QString separator() const;
    void setSeparator(const QString &separator);

signals:
    void roleNamesChanged();
    void separatorChanged();

private:
    QVariant data(const QModelIndex &sourceIndex,
                  const QQmlSortFilterProxyModel &proxyModel) override;

    // Order matters and duplicates count: a name listed twice contributes its text twice.
    QStringList m_roleNames;
    // May be empty, in which case the texts follow each other directly.
    QString m_separator = QStringLiteral(" ");
};

} // namespace qqsfpm
