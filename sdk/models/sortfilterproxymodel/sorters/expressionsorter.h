#pragma once

#include "sorters/sorter.h"

#include <QQmlScriptString>

class QQmlContext;
class QQmlExpression;

namespace qqsfpm {

// Evaluates an expression as a bool; errors and results that are no bool count as false.
bool evaluateBoolExpression(QQmlExpression &expression);

// Orders rows with a QML expression stating that `modelLeft` goes before `modelRight`.
class ExpressionSorter : public Sorter
{
    Q_OBJECT
    Q_PROPERTY(
        QQmlScriptString expression READ expression WRITE setExpression NOTIFY expressionChanged)

public:
    using Sorter::Sorter;

    const QQmlScriptString &expression() const;
    void setExpression(const QQmlScriptString &scriptString);

    void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel) override;

signals:
    void expressionChanged();

protected:
    int compare(const QModelIndex &sourceLeft, const QModelIndex &sourceRight,
                const QQmlSortFilterProxyModel &proxyModel) const override;

private:
    void updateContext(const QQmlSortFilterProxyModel &proxyModel);
    void updateExpression();

    QQmlScriptString m_scriptString;
    QQmlExpression *m_watchExpression = nullptr;
    QQmlContext *m_watchContext = nullptr;
};

} // namespace qqsfpm
