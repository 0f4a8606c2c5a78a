#pragma once

#include "proxyroles/singlerole.h"

#include <QQmlScriptString>

class QQmlContext;
class QQmlExpression;

namespace qqsfpm {

// A role computed by a QML expression that sees every role by name, the source row as `index`
// and all roles as `model`; outside values it reads are watched and refresh the role.
class ExpressionRole : public SingleRole
{
    Q_OBJECT
    Q_PROPERTY(
        QQmlScriptString expression READ expression WRITE setExpression NOTIFY expressionChanged)

public:
    using SingleRole::SingleRole;

    const QQmlScriptString &expression() const;
    void setExpression(const QQmlScriptString &scriptString);

    void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel) override;

signals:
    void expressionChanged();

private:
    QVariant data(const QModelIndex &sourceIndex,
                  const QQmlSortFilterProxyModel &proxyModel) override;
    void updateContext(const QQmlSortFilterProxyModel &proxyModel);
    void updateExpression();

    QQmlScriptString m_scriptString;
    QQmlExpression *m_watchExpression = nullptr;
    QQmlContext *m_watchContext = nullptr;
};

} // namespace qqsfpm
