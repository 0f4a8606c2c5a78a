/*
 * Stores the value attached to a filter and signals changes, which SwitchRole listens to.
 */
#include "proxyroles/switchroleattached.h"

#include "filters/filter.h"

#include <QQmlInfo>

namespace qqsfpm {

SwitchRoleAttached::SwitchRoleAttached(QObject *parent)
    : QObject(parent)
{
    // A wrong parent gives a warning in QML, but the object is still created.
    if (!qobject_cast<Filter *>(parent))
        qmlInfo(parent) << "SwitchRole must be attached to a Filter";
}

QVariant SwitchRoleAttached::value() const { return m_value; }

void SwitchRoleAttached::setValue(const QVariant &value)
{
    if (m_value == value && m_value.isValid() == value.isValid())
        return;
    m_value = value;
    emit valueChanged();
}

} // namespace qqsfpm
