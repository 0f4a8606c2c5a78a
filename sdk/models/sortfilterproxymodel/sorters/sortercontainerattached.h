#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

namespace qqsfpm {

class Sorter;

// Lets a sorter declared outside a model's list join that model
// (`SorterContainer.container: someModel`).
class SorterContainerAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *container READ container WRITE setContainer NOTIFY containerChanged)
    QML_ATTACHED(SorterContainerAttached)

public:
    explicit SorterContainerAttached(QObject *object);
    ~SorterContainerAttached() override;

    QObject *container() const;
    void setContainer(QObject *object);

    static SorterContainerAttached *qmlAttachedProperties(QObject *object);

signals:
    void containerChanged();

private:
    QPointer<QObject> m_container;
    Sorter *m_sorter = nullptr;
};

} // namespace qqsfpm
