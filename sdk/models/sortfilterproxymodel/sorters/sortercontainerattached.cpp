/*
 * Moves a sorter between containers when its attached container property changes. The attached
 * object remembers the sorter it was created on and the current container, and setContainer()
 * leaves the old container before joining the new one.
 */
#include "sorters/sortercontainerattached.h"

#include "sorters/sorter.h"
#include "sorters/sortercontainer.h"

#include <QQmlInfo>

namespace qqsfpm {

SorterContainerAttached::SorterContainerAttached(QObject *object)
    : QObject(object)
    , m_sorter(qobject_cast<Sorter *>(object))
{
    // The object is still created, with a null sorter; later steps test for that and leave the
    // containers untouched.
    if (!m_sorter)
        qmlWarning(object) << "SorterContainerAttached must be attached to a Sorter";
}

SorterContainerAttached::~SorterContainerAttached()
{
    // The container pointer turns null by itself when the container is destroyed first, so no call
    // reaches a dead object.
    if (m_container && m_sorter) {
        if (auto *container = qobject_cast<SorterContainer *>(m_container.data()))
            container->removeSorter(m_sorter);
    }
}

QObject *SorterContainerAttached::container() const { return m_container; }

void SorterContainerAttached::setContainer(QObject *object)
{
    if (m_container == object)
        return;

    auto *newContainer = qobject_cast<SorterContainer *>(object);
    // A wrong type only warns here; the code below still leaves the old container and then stores
    // null, as if the property had been cleared.
    if (object && !newContainer) {
        qmlWarning(parent()) << "container must inherits from SorterContainer, "
                             << object->metaObject()->className() << " provided";
    }

    if (m_container && m_sorter) {
        if (auto *oldContainer = qobject_cast<SorterContainer *>(m_container.data()))
            oldContainer->removeSorter(m_sorter);
    }

    m_container = newContainer ? object : nullptr;

    if (newContainer && m_sorter)
        newContainer->appendSorter(m_sorter);

    emit containerChanged();
}

SorterContainerAttached *SorterContainerAttached::qmlAttachedProperties(QObject *object)
{
    // Parented to the object it is attached to, so it is deleted along with it.
    return new SorterContainerAttached(object);
}

} // namespace qqsfpm
