/*
 * Declares a role object that can offer several roles at once, which is why it builds on ProxyRole
 * directly and uses the name passed to data() to choose the capture.
 */
#pragma once

#include "proxyroles/proxyrole.h"

#include <QRegularExpression>

namespace qqsfpm {

// One role per named capture group of `pattern`, matched against the text of `roleName`.
class RegExpRole : public ProxyRole
{
    Q_OBJECT
    Q_PROPERTY(QString roleName READ roleName WRITE setRoleName NOTIFY roleNameChanged)
    Q_PROPERTY(QString pattern READ pattern WRITE setPattern NOTIFY patternChanged)
    Q_PROPERTY(Qt::CaseSensitivity caseSensitivity READ caseSensitivity WRITE setCaseSensitivity
                   NOTIFY caseSensitivityChanged)

public:
    using ProxyRole::ProxyRole;

    QString roleName() const;
    void setRoleName(const QString &roleName);

    QString pattern() const;
    void setPattern(const QString &pattern);

    Qt::CaseSensitivity caseSensitivity() const;
    void setCaseSensitivity(Qt::CaseSensitivity caseSensitivity);

    // Derived from the current pattern on each call; a pattern without named groups offers no
    // roles.
    QStringList names() override;

signals:
    void roleNameChanged();
    void patternChanged();
    void caseSensitivityChanged();

private:
    QVariant data(const QModelIndex &sourceIndex, const QQmlSortFilterProxyModel &proxyModel,
                  const QString &name) override;

    QString m_roleName;
    // Holds both the pattern and the case option, so these two properties have no fields of their
    // own.
    QRegularExpression m_regularExpression;
};

} // namespace qqsfpm
