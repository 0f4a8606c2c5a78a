/*
 * Runs a script for each tested row and keeps the row when the result converts to true. A
 * temporary context carries the real row values during a test, while a long-lived one, filled
 * without a row once the model is complete, serves to notice changes in what the script reads.
 * Such a change calls invalidate(), which asks for a new pass while the filter is enabled.
 */
#include "filters/expressionfilter.h"

#include "expressionscope.h"
#include "qqmlsortfilterproxymodel.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QtQml/qqml.h>

namespace qqsfpm {

const QQmlScriptString &ExpressionFilter::expression() const { return m_scriptString; }

void ExpressionFilter::setExpression(const QQmlScriptString &scriptString)
{
    if (m_scriptString == scriptString)
        return;
    m_scriptString = scriptString;
    updateExpression();
    emit expressionChanged();
    invalidate();
}

void ExpressionFilter::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    updateContext(proxyModel);
}

bool ExpressionFilter::filterRow(const QModelIndex &sourceIndex,
                                 const QQmlSortFilterProxyModel &proxyModel) const
{
    if (m_scriptString.isEmpty())
        return true;

    QQmlContext *ownContext = qmlContext(this);
    if (!ownContext)
        return true;

    QQmlContext context(ownContext);
    exposeRow(context, rowValues(proxyModel, sourceIndex));

    QQmlExpression expression(m_scriptString, &context);
    const QVariant result = expression.evaluate();

    // A script that fails keeps the row, as does one whose result has no bool form; with
    // `inverted` set, filterAcceptsRow() turns that answer into a rejection.
    if (expression.hasError()) {
        qWarning() << expression.error();
        return true;
    }
    if (result.canConvert<bool>())
        return result.toBool();

    qWarning("%s:%i:%i : Can't convert result to bool", expression.sourceFile().toUtf8().data(),
             expression.lineNumber(), expression.columnNumber());
    return true;
}

void ExpressionFilter::updateContext(const QQmlSortFilterProxyModel &proxyModel)
{
    rewatchExpression(
            this, m_scriptString, m_context, m_expression,
            [&proxyModel](QQmlContext &context) {
                // The invalid index still defines each role name, without a value, so the script
                // can resolve the names while it is being watched.
                exposeRow(context, rowValues(proxyModel, QModelIndex()));
            },
            [this] { invalidate(); });
}

void ExpressionFilter::updateExpression()
{
    recreateWatchExpression(this, m_scriptString, m_context, m_expression,
                            [this] { invalidate(); });
}

} // namespace qqsfpm
