/*
 * Carries a filter into and out of a container as the attached property changes. The attached
 * object belongs to the filter it was created for, and it takes that filter out of the container
 * again when it is destroyed.
 */
#include "filters/filtercontainerattached.h"

#include "filters/filter.h"
#include "filters/filtercontainer.h"

#include <QQmlInfo>

namespace qqsfpm {

FilterContainerAttached::FilterContainerAttached(QObject *object)
    : QObject(object)
    , m_filter(qobject_cast<Filter *>(object))
{
    if (!m_filter)
        qmlWarning(object) << "FilterContainer must be attached to a Filter";
}

FilterContainerAttached::~FilterContainerAttached()
{
    // The QPointer turns null when the container dies first, so a destroyed container is not
    // called.
    if (m_container && m_filter) {
        if (auto *container = qobject_cast<FilterContainer *>(m_container.data()))
            container->removeFilter(m_filter);
    }
}

QObject *FilterContainerAttached::container() const { return m_container; }

void FilterContainerAttached::setContainer(QObject *object)
{
    if (m_container == object)
        return;

    auto *newContainer = qobject_cast<FilterContainer *>(object);
    if (object && !newContainer) {
        qmlWarning(parent()) << "container must inherits from FilterContainer, "
                             << object->metaObject()->className() << " provided";
    }

    // Leaving the old container comes first, so moving a filter does not list it in both.
    if (m_container && m_filter) {
        if (auto *oldContainer = qobject_cast<FilterContainer *>(m_container.data()))
            oldContainer->removeFilter(m_filter);
    }

    // An object that is not a container is stored as null, so the property reads back null after
    // the warning.
    m_container = newContainer ? object : nullptr;

    if (newContainer && m_filter)
        newContainer->appendFilter(m_filter);

    emit containerChanged();
}

FilterContainerAttached *FilterContainerAttached::qmlAttachedProperties(QObject *object)
{
    return new FilterContainerAttached(object);
}

} // namespace qqsfpm
