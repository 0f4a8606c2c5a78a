#pragma once

#include <QObject>
#include <QString>

// Counts the QObjects alive in this process by class, through Qt's object hooks (the ones
// debugging tools use), so that tests can see objects being freed without touching the
// product's classes.
class LiveObjects : public QObject
{
    Q_OBJECT

public:
    explicit LiveObjects(QObject *parent = nullptr);

    // Starts counting; objects made before are not seen.
    static void install();

    // Live objects whose most derived class is className (with its namespace).
    Q_INVOKABLE int count(const QString &className) const;
};
