/*
 * Gives QML expressions access to the role values of a row and reports when their result may have
 * changed. rowValues() collects the values, exposeRow() puts them into a context, and
 * rewatchExpression() builds a fresh context and expression for an owner.
 */
#include "expressionscope.h"

#include "qqmlsortfilterproxymodel.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QtQml/qqml.h>

namespace qqsfpm {

QVariantMap rowValues(const QQmlSortFilterProxyModel &proxyModel, const QModelIndex &sourceIndex)
{
    QVariantMap row;
    const QHash<int, QByteArray> roles = proxyModel.roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        row.insert(QString::fromUtf8(it.value()),
                   sourceIndex.isValid() ? proxyModel.sourceData(sourceIndex, it.key()) : QVariant());
    // Set after the roles, so it replaces a role of the same name; without a valid row it is -1.
    row.insert(QStringLiteral("index"), sourceIndex.isValid() ? sourceIndex.row() : -1);
    return row;
}

void exposeRow(QQmlContext &context, const QVariantMap &row)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        context.setContextProperty(it.key(), it.value());
    context.setContextProperty(QStringLiteral("model"), row);
}

void recreateWatchExpression(QObject *owner, const QQmlScriptString &script,
                             QQmlContext *context, QQmlExpression *&expression,
                             const std::function<void()> &changed)
{
    if (!context)
        return;
    delete expression;
    expression = new QQmlExpression(script, context, nullptr, owner);
    QObject::connect(expression, &QQmlExpression::valueChanged, owner, changed);
    expression->setNotifyOnValueChanged(true);
    // The first evaluation records which properties the script reads; until then no change would
    // be signalled.
    expression->evaluate();
}

void rewatchExpression(QObject *owner, const QQmlScriptString &script, QQmlContext *&context,
                       QQmlExpression *&expression,
                       const std::function<void(QQmlContext &)> &fill,
                       const std::function<void()> &changed)
{
    delete context;
    context = nullptr;
    // An owner without a QML context gets no new context or expression.
    QQmlContext *ownContext = qmlContext(owner);
    if (!ownContext)
        return;
    context = new QQmlContext(ownContext, owner);
    // Filled first, because the new expression is evaluated at once.
    fill(*context);
    recreateWatchExpression(owner, script, context, expression, changed);
}

} // namespace qqsfpm
