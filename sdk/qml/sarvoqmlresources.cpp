#include "sarvoqmlresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside of any namespace.
static void initSarvoQmlResourceData() { Q_INIT_RESOURCE(sarvo_qml); }

void sarvoInitQmlResources()
{
    static const bool initialized = [] {
        initSarvoQmlResourceData();
        return true;
    }();
    Q_UNUSED(initialized);
}
