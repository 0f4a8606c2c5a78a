#pragma once

#include "filters/filter.h"

#include <QQmlScriptString>

class QQmlContext;
class QQmlExpression;

namespace qqsfpm {

// Keeps rows for which a QML expression holds. The expression sees every role by name, the
// source row as `index` and all roles as `model`; outside values it reads are watched, and
// their changes make the model filter again.
class ExpressionFilter : public Filter
{
    Q_OBJECT
    Q_PROPERTY(
        QQmlScriptString expression READ expression WRITE setExpression NOTIFY expressionChanged)

public:
    using Filter::Filter;

    const QQmlScriptString &expression() const;
    void setExpression(const QQmlScriptString &scriptString);

    void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel) override;

signals:
    void expressionChanged();

protected:
    bool filterRow(const QModelIndex &sourceIndex,
                   const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    void updateContext(const QQmlSortFilterProxyModel &proxyModel);
    void updateExpression();

    QQmlScriptString m_scriptString;
    QQmlExpression *m_expression = nullptr;
    QQmlContext *m_context = nullptr;
};

} // namespace qqsfpm
