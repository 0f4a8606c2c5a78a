#include "proxyroles/expressionrole.h"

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
    if (m_scriptString.isEmpty())
        return {};

    QQmlContext *ownContext = qmlContext(this);
    if (!ownContext)
        return {};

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
    return result;
}

void ExpressionRole::updateContext(const QQmlSortFilterProxyModel &proxyModel)
{
    delete m_watchContext;
    m_watchContext = nullptr;

    QQmlContext *ownContext = qmlContext(this);
    if (!ownContext)
        return;

    m_watchContext = new QQmlContext(ownContext, this);
    QVariantMap modelMap;
    const QHash<int, QByteArray> roles = proxyModel.roleNames();
    for (const QByteArray &roleName : roles) {
        const QString name = QString::fromUtf8(roleName);
        m_watchContext->setContextProperty(name, QVariant());
        modelMap.insert(name, QVariant());
    }
    m_watchContext->setContextProperty(QStringLiteral("index"), -1);
    modelMap.insert(QStringLiteral("index"), -1);
    m_watchContext->setContextProperty(QStringLiteral("model"), modelMap);

    updateExpression();
}

void ExpressionRole::updateExpression()
{
    if (!m_watchContext)
        return;

    delete m_watchExpression;
    m_watchExpression = new QQmlExpression(m_scriptString, m_watchContext, nullptr, this);
    connect(m_watchExpression, &QQmlExpression::valueChanged, this, &ProxyRole::invalidate);
    m_watchExpression->setNotifyOnValueChanged(true);
    m_watchExpression->evaluate();
}

} // namespace qqsfpm
