#include "filters/expressionfilter.h"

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
    QVariantMap modelMap;
    const QHash<int, QByteArray> roles = proxyModel.roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        const QVariant value = proxyModel.sourceData(sourceIndex, it.key());
        const QString name = QString::fromUtf8(it.value());
        context.setContextProperty(name, value);
        modelMap.insert(name, value);
    }
    context.setContextProperty(QStringLiteral("index"), sourceIndex.row());
    modelMap.insert(QStringLiteral("index"), sourceIndex.row());
    context.setContextProperty(QStringLiteral("model"), modelMap);

    QQmlExpression expression(m_scriptString, &context);
    const QVariant result = expression.evaluate();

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
    delete m_context;
    m_context = nullptr;

    QQmlContext *ownContext = qmlContext(this);
    if (!ownContext)
        return;

    m_context = new QQmlContext(ownContext, this);
    QVariantMap modelMap;
    const QHash<int, QByteArray> roles = proxyModel.roleNames();
    for (const QByteArray &roleName : roles) {
        const QString name = QString::fromUtf8(roleName);
        m_context->setContextProperty(name, QVariant());
        modelMap.insert(name, QVariant());
    }
    m_context->setContextProperty(QStringLiteral("index"), -1);
    modelMap.insert(QStringLiteral("index"), -1);
    m_context->setContextProperty(QStringLiteral("model"), modelMap);

    updateExpression();
}

void ExpressionFilter::updateExpression()
{
    if (!m_context)
        return;

    delete m_expression;
    m_expression = new QQmlExpression(m_scriptString, m_context, nullptr, this);
    connect(m_expression, &QQmlExpression::valueChanged, this, &Filter::invalidate);
    m_expression->setNotifyOnValueChanged(true);
    m_expression->evaluate();
}

} // namespace qqsfpm
