#pragma once

#include <QObject>

class QQuickItem;

// Sizes that the documents cannot set themselves. An Image publishes its implicit size as
// read-only: it is the size of its picture.
class ItemSizing : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The item keeps this implicit size until it sets one of its own (an Image does when its
    // next picture has loaded).
    Q_INVOKABLE void setImplicitSize(QQuickItem *item, qreal width, qreal height) const;
};
