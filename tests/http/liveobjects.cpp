/*
 * Hooks into Qt's creation and destruction of objects to keep a set of living ones, which count()
 * searches by class name. Objects made before install() are missing from it.
 */
#include "liveobjects.h"

#include <QMutex>
#include <QSet>
#include <QtCore/private/qhooks_p.h>

namespace {

struct Registry
{
    QMutex mutex;
    QSet<QObject *> objects;
    QHooks::AddQObjectCallback nextAdd = nullptr;
    QHooks::RemoveQObjectCallback nextRemove = nullptr;
};

// Never destroyed: objects go on being deleted after static destruction has begun.
Registry &registry()
{
    static Registry *instance = new Registry;
    return *instance;
}

void added(QObject *object)
{
    Registry &r = registry();
    {
        // Only the pointer is stored: the QObject constructor is still running, so the final class
        // is not known yet.
        QMutexLocker lock(&r.mutex);
        r.objects.insert(object);
    }
    if (r.nextAdd)
        r.nextAdd(object);
}

void removed(QObject *object)
{
    Registry &r = registry();
    {
        QMutexLocker lock(&r.mutex);
        r.objects.remove(object);
    }
    if (r.nextRemove)
        r.nextRemove(object);
}

} // namespace

LiveObjects::LiveObjects(QObject *parent) : QObject(parent) { }

void LiveObjects::install()
{
    Registry &r = registry();
    // Without this check a second install() would make added() its own successor and recurse
    // without end.
    if (qtHookData[QHooks::AddQObject] == reinterpret_cast<quintptr>(&added))
        return;
    r.nextAdd = reinterpret_cast<QHooks::AddQObjectCallback>(qtHookData[QHooks::AddQObject]);
    r.nextRemove =
            reinterpret_cast<QHooks::RemoveQObjectCallback>(qtHookData[QHooks::RemoveQObject]);
    qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&removed);
}

int LiveObjects::count(const QString &className) const
{
    const QByteArray name = className.toLatin1();
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    int n = 0;
    // Matches the exact class only; objects of derived classes are not counted. The lock keeps
    // objects from leaving the set meanwhile.
    for (QObject *object : std::as_const(r.objects)) {
        if (name == object->metaObject()->className())
            ++n;
    }
    return n;
}
