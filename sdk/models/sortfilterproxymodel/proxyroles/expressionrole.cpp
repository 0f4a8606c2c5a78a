/*
 * Computes a role's value by running a script against one source row. Each data() call works in a
 * context of its own, while a separate watch context and expression, set up when the proxy model
 * completes, report changes in what the script reads through invalidate().
 */
#include "proxyroles/expressionrole.h"

#include "expressionscope.h"
#include "qqmlsortfilterproxymodel.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QtQml/qqml.h>

namespace qqsfpm {

const QQmlScriptString &ExpressionRole::expression() const { return m_scriptString; }

void ExpressionRole::setExpression(const QQmlScriptString &scriptString)
{
    if (m_scriptString == scriptString)
        return;
    m_scriptString = scriptString;
    updateExpression();
    emit expressionChanged();
    invalidate();
}

void ExpressionRole::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    updateContext(proxyModel);
}

QVariant ExpressionRole::data(const QModelIndex &sourceIndex,
                              const QQmlSortFilterProxyModel &proxyModel)
{
    // Without a script, or outside a QML context, the role has no value.
    if (m_scriptString.isEmpty())
        return {};

    QQmlContext *ownContext = qmlContext(this);
    if (!ownContext)
        return {};

    // Lives for this call, so row values do not leak into the watch context. The expression below
    // refers to it and, being declared later, is destroyed first.
    QQmlContext context(ownContext);
    exposeRow(context, rowValues(proxyModel, sourceIndex));

    QQmlExpression expression(m_scriptString, &context);
    const QVariant result = expression.evaluate();
    if (expression.hasError()) {
        qWarning() << expression.error();
        return true;
    }
    return result;
}

void ExpressionRole::updateContext(const QQmlSortFilterProxyModel &proxyModel)
{
    rewatchExpression(
            this, m_scriptString, m_watchContext, m_watchExpression,
            [&proxyModel](QQmlContext &context) {
                // Role names are defined here without values, since watching is not tied to a
                // particular row.
                exposeRow(context, rowValues(proxyModel, QModelIndex()));
            },
            [this] { invalidate(); });
}

void ExpressionRole::updateExpression()
{
    // A new script needs a new expression, but the watch context and the names in it can stay.
    recreateWatchExpression(this, m_scriptString, m_watchContext, m_watchExpression,
                            [this] { invalidate(); });
}

} // namespace qqsfpm
