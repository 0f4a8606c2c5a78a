#pragma once

#include <QModelIndex>
#include <QObject>
#include <QVariant>

namespace qqsfpm {

class QQmlSortFilterProxyModel;

// A declarative row test of the sort/filter proxy model. Containers ask filterAcceptsRow(),
// which applies `enabled` and `inverted` around the subclass's own test.
class Filter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted NOTIFY invertedChanged)

public:
    explicit Filter(QObject *parent = nullptr);
    ~Filter() override;

    bool enabled() const;
    void setEnabled(bool enabled);

    bool inverted() const;
    void setInverted(bool inverted);

    bool filterAcceptsRow(const QModelIndex &sourceIndex,
                          const QQmlSortFilterProxyModel &proxyModel) const;

    virtual void proxyModelCompleted(const QQmlSortFilterProxyModel &proxyModel);

    static int compare(const QVariant &lhs, const QVariant &rhs);

    void invalidate();

signals:
    void enabledChanged();
    void invertedChanged();
    void invalidated();

protected:
    virtual bool filterRow(const QModelIndex &sourceIndex,
                           const QQmlSortFilterProxyModel &proxyModel) const = 0;

private:
    bool m_enabled = true;
    bool m_inverted = false;
};

} // namespace qqsfpm
