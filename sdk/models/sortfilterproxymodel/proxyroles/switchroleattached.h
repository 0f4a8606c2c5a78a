#pragma once

#include <QObject>
#include <QVariant>

namespace qqsfpm {

// The value a SwitchRole takes for rows that the filter carrying this object accepts.
class SwitchRoleAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit SwitchRoleAttached(QObject *parent);

    QVariant value() const;
    void setValue(const QVariant &value);

signals:
    void valueChanged();

private:
    QVariant m_value;
};

} // namespace qqsfpm
