#pragma once

#include <QModelIndex>
#include <QVariantMap>

#include <functional>

class QObject;
class QQmlContext;
class QQmlExpression;
class QQmlScriptString;

namespace qqsfpm {

class QQmlSortFilterProxyModel;

// The values a script sees of one source row: every role of the proxy by name, and
// "index". An invalid index gives every role without a value and "index" -1.
QVariantMap rowValues(const QQmlSortFilterProxyModel &proxyModel, const QModelIndex &sourceIndex);

// Makes each entry of `row` a context property, and the whole row the property "model".
void exposeRow(QQmlContext &context, const QVariantMap &row);

// Re-creates the expression that watches what `script` reads: `context` (replaced, owned by
// `owner`) is a child of the owner's own QML context and is filled by `fill`; `changed` runs
// whenever a value the script depends on changes. Without a QML context of the owner both
// pointers are left null.
void rewatchExpression(QObject *owner, const QQmlScriptString &script, QQmlContext *&context,
                       QQmlExpression *&expression,
                       const std::function<void(QQmlContext &)> &fill,
                       const std::function<void()> &changed);

// Re-creates only the expression, over the existing watch context.
void recreateWatchExpression(QObject *owner, const QQmlScriptString &script,
                             QQmlContext *context, QQmlExpression *&expression,
                             const std::function<void()> &changed);

} // namespace qqsfpm
