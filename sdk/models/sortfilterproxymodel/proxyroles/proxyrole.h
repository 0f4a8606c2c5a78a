#pragma once

#include <QModelIndex>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace qqsfpm {

class QQmlSortFilterProxyModel;

// Adds computed roles to the proxy model. Values are computed on every request; a request
// that re-enters the same role while it computes gets no value instead of recursing.
class ProxyRole : public QObject
{
    Q_OBJECT

public:
    explicit ProxyRole(QObject *parent = nullptr);
    ~ProxyRole() override;

    QVariant roleData(const QModelIndex &sourceIndex, const QQmlSortFilterProxyModel &proxyModel,
                      const QString &name);

    virtual void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel);
    virtual QStringList names() = 0;

    void invalidate();

signals:
    void invalidated();
    void namesAboutToBeChanged();
    void namesChanged();

private:
    virtual QVariant data(const QModelIndex &sourceIndex,
                          const QQmlSortFilterProxyModel &proxyModel, const QString &name)
        = 0;

    QMutex m_dataGuard;
};

} // namespace qqsfpm
