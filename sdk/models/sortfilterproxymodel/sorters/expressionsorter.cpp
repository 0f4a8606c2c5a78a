/*
 * Sorts rows by evaluating a QML expression for each comparison, with the values of both rows
 * bound to modelLeft and modelRight. Every comparison that reaches evaluation builds its own
 * context and expression. A separate watch expression, kept in members and renewed when the script
 * is set or the proxy model completes, is given invalidate as its callback.
 */
#include "sorters/expressionsorter.h"

#include "expressionscope.h"
#include "qqmlsortfilterproxymodel.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QtQml/qqml.h>

namespace qqsfpm {

bool evaluateBoolExpression(QQmlExpression &expression)
{
    const QVariant result = expression.evaluate();
    if (expression.hasError()) {
        qWarning() << expression.error();
        return false;
    }
    // An undefined result cannot convert, so it ends in the warning below and counts as false.
    if (result.canConvert<bool>())
        return result.toBool();

    qWarning("%s:%i:%i : Can't convert result to bool", expression.sourceFile().toUtf8().data(),
             expression.lineNumber(), expression.columnNumber());
    return false;
}

const QQmlScriptString &ExpressionSorter::expression() const { return m_scriptString; }

void ExpressionSorter::setExpression(const QQmlScriptString &scriptString)
{
    if (m_scriptString == scriptString)
        return;
    // Stored before updateExpression, which reads the script from the member.
    m_scriptString = scriptString;
    updateExpression();
    emit expressionChanged();
    invalidate();
}

void ExpressionSorter::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    updateContext(proxyModel);
}

// Asks the expression up to twice, the second time with the rows swapped. With `modelLeft.x <
// modelRight.x` and values 3 and 2 the first answer is false and the second true, giving 1; for 2
// and 2 both are false, giving 0.
int ExpressionSorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                              const QQmlSortFilterProxyModel &proxyModel) const
{
    if (m_scriptString.isEmpty())
        return 0;

    QQmlContext *ownContext = qmlContext(this);
    if (!ownContext)
        return 0;

    const QVariantMap leftMap = rowValues(proxyModel, sourceLeft);
    const QVariantMap rightMap = rowValues(proxyModel, sourceRight);

    // Declared before the expression that uses it, so that it is destroyed after it.
    QQmlContext context(ownContext);
    context.setContextProperty(QStringLiteral("modelLeft"), leftMap);
    context.setContextProperty(QStringLiteral("modelRight"), rightMap);
    QQmlExpression expression(m_scriptString, &context);
    if (evaluateBoolExpression(expression))
        return -1;

    context.setContextProperty(QStringLiteral("modelLeft"), rightMap);
    context.setContextProperty(QStringLiteral("modelRight"), leftMap);
    if (evaluateBoolExpression(expression))
        return 1;
    return 0;
}

void ExpressionSorter::updateContext(const QQmlSortFilterProxyModel &proxyModel)
{
    // Binds both names to the values of an invalid index, so the watched expression finds them
    // defined although no rows are being compared.
    rewatchExpression(
            this, m_scriptString, m_watchContext, m_watchExpression,
            [&proxyModel](QQmlContext &context) {
                const QVariantMap emptyRow = rowValues(proxyModel, QModelIndex());
                context.setContextProperty(QStringLiteral("modelLeft"), emptyRow);
                context.setContextProperty(QStringLiteral("modelRight"), emptyRow);
            },
            [this] { invalidate(); });
}

void ExpressionSorter::updateExpression()
{
    recreateWatchExpression(this, m_scriptString, m_watchContext, m_watchExpression,
                            [this] { invalidate(); });
}

} // namespace qqsfpm
