#include "sorters/expressionsorter.h"

#include "qqmlsortfilterproxymodel.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QtQml/qqml.h>

namespace qqsfpm {

namespace {

    QVariantMap rowMap(const QModelIndex &sourceIndex, const QQmlSortFilterProxyModel &proxyModel)
    {
        QVariantMap map;
        const QHash<int, QByteArray> roles = proxyModel.roleNames();
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            map.insert(QString::fromUtf8(it.value()), proxyModel.sourceData(sourceIndex, it.key()));
        map.insert(QStringLiteral("index"), sourceIndex.row());
        return map;
    }

} // namespace

bool evaluateBoolExpression(QQmlExpression &expression)
{
    const QVariant result = expression.evaluate();
    if (expression.hasError()) {
        qWarning() << expression.error();
        return false;
    }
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
    m_scriptString = scriptString;
    updateExpression();
    emit expressionChanged();
    invalidate();
}

void ExpressionSorter::proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel)
{
    updateContext(proxyModel);
}

int ExpressionSorter::compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                              const QQmlSortFilterProxyModel &proxyModel) const
{
    if (m_scriptString.isEmpty())
        return 0;

    QQmlContext *ownContext = qmlContext(this);
    if (!ownContext)
        return 0;

    const QVariantMap leftMap = rowMap(sourceLeft, proxyModel);
    const QVariantMap rightMap = rowMap(sourceRight, proxyModel);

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
    delete m_watchContext;
    m_watchContext = nullptr;

    QQmlContext *ownContext = qmlContext(this);
    if (!ownContext)
        return;

    m_watchContext = new QQmlContext(ownContext, this);
    QVariantMap emptyRow;
    const QHash<int, QByteArray> roles = proxyModel.roleNames();
    for (const QByteArray &roleName : roles)
        emptyRow.insert(QString::fromUtf8(roleName), QVariant());
    emptyRow.insert(QStringLiteral("index"), -1);
    m_watchContext->setContextProperty(QStringLiteral("modelLeft"), emptyRow);
    m_watchContext->setContextProperty(QStringLiteral("modelRight"), emptyRow);

    updateExpression();
}

void ExpressionSorter::updateExpression()
{
    if (!m_watchContext)
        return;

    delete m_watchExpression;
    m_watchExpression = new QQmlExpression(m_scriptString, m_watchContext, nullptr, this);
    connect(m_watchExpression, &QQmlExpression::valueChanged, this, &Sorter::invalidate);
    m_watchExpression->setNotifyOnValueChanged(true);
    m_watchExpression->evaluate();
}

} // namespace qqsfpm
