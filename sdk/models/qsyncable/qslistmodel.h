#pragma once

#include "qspatchable.h"
#include "qsrowsequence.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// A list model whose rows are maps of field names to values and whose roles are field names.
class QSListModel : public QAbstractListModel, public QSPatchable
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit QSListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void insert(int index, const QVariantList &rows) override;

    int count() const;

    void setRoleNames(const QVariantMap &value);
    void setRoleNames(const QStringList &fields);

    QVariantList storage() const;
    void setStorage(const QVariantList &value);

    // Between these two calls the rows live in a sequence that inserts, removes and moves
    // blocks in logarithmic time, for applying many patches at once; reading a row costs a
    // logarithmic walk meanwhile. The model behaves and notifies the same either way.
    void beginPatchSeries();
    void endPatchSeries();
    // Ends the series with rows, which equal the rows of the sequence one for one, as the
    // storage; the sequence is not read back.
    void endPatchSeries(const QVariantList &rows);

    using QObject::setProperty;

public slots:
    void move(int from, int to, int count) override;
    void remove(int index, int count) override;
    void set(int index, const QVariantMap &data) override;

    void append(const QVariantMap &value);
    void insert(int index, const QVariantMap &value);
    void clear();
    void move(int from, int to);
    void remove(int index);
    int indexOf(const QString &field, const QVariant &value) const;
    QVariantMap get(int index) const;
    void setProperty(int index, const QString &property, const QVariant &value);

signals:
    void countChanged();

private:
    void buildRolesIfEmpty(const QVariant &row);
    const QVariant &rowAt(int index) const;
    void replaceRow(int index, const QVariant &row);

    QHash<int, QByteArray> m_roles;
    QHash<QString, int> m_roleIds;
    // Role id to field name, so that reading a value does not decode the name each time.
    QHash<int, QString> m_roleFields;
    QVariantList m_storage;
    // The rows while a series of patches is applied; m_storage is empty meanwhile.
    std::unique_ptr<QSRowSequence> m_sequence;
};
