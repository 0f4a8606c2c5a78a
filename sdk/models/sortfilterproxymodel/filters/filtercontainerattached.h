#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

namespace qqsfpm {

class Filter;

// Lets a filter declared outside a container's list join that container
// (`FilterContainer.container: someModel`).
class FilterContainerAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *container READ container WRITE setContainer NOTIFY containerChanged)
    QML_ATTACHED(FilterContainerAttached)

public:
    explicit FilterContainerAttached(QObject *object);
    ~FilterContainerAttached() override;

    QObject *container() const;
    void setContainer(QObject *object);

    static FilterContainerAttached *qmlAttachedProperties(QObject *object);

signals:
    void containerChanged();

private:
    QPointer<QObject> m_container;
    Filter *m_filter = nullptr;
};

} // namespace qqsfpm
