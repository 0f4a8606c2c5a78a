/*
 * Registers C++ classes with the QML type system by module name, version and element name, so that
 * QML documents can import them. The work has two stages: a hook run during static initialisation
 * only hands over a function pointer, and the registrations themselves happen when that function
 * is later called with a module name. That call fans out to one helper per subsystem.
 */
#include "sarvotypes.h"

#include "bluetoothlecharacteristic.h"
#include "bluetoothledevice.h"
#include "bluetoothlemanager.h"
#include "bluetoothleservice.h"
#include "documentsignature.h"
#include "downloadableresourceitem.h"
#include "everyframe.h"
#include "itemeditor.h"
#include "itemsizing.h"
#include "movementanimation.h"
#include "particleitem.h"
#include "pluginregistration.h"
#include "qmlkztablemodel.h"
#include "qmlkztablemodelcolumn.h"
#include "qqmlsortfilterproxymodel.h"
#include "qqmlwebsocket.h"
#include "qqsfpmtypes.h"
#include "qsyncable.h"
#include "registertundotypes.h"
#include "sarvoapplication.h"
#include "sarvoqmlresources.h"
#include "steertopointbehavior.h"
#include "storagefiles.h"
#include "typewriteritem.h"

#include <QtQml>

namespace {

void registerQmlModuleSupportTypes()
{
    // The lambda is a factory: the engine calls it when QML first uses the singleton and then owns
    // the returned object, so it must be a fresh one for each engine.
    qmlRegisterSingletonType<DocumentSignature>(
            "SarvoInternal", 4, 0, "DocumentSignature",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new DocumentSignature; });
    qmlRegisterSingletonType<ItemSizing>(
            "SarvoInternal", 4, 0, "ItemSizing",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new ItemSizing; });
    qmlRegisterSingletonType<StorageFiles>(
            "SarvoInternal", 4, 0, "StorageFiles",
            [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new StorageFiles(engine); });
}

// Only this group uses `uri`. With "Tundo", a document can create BluetoothLeDevice after
// importing either Tundo 4.0 or Sarvo 4.0, while WebSocket comes from Sarvo alone.
void registerConnectivityTypes(const char *uri)
{
    qmlRegisterType<BluetoothLeDevice>(uri, 4, 0, "BluetoothLeDevice");
    qmlRegisterType<BluetoothLeService>(uri, 4, 0, "BluetoothLeService");
    qmlRegisterType<BluetoothLeManager>(uri, 4, 0, "BluetoothLeManager");
    qmlRegisterType<BluetoothLeCharacteristic>(uri, 4, 0, "BluetoothLeCharacteristic");
    // Queued signals and properties look a list type up by its name, so the string keeps Qt's
    // normalised spelling, without a space before the asterisk.
    qRegisterMetaType<QList<BluetoothLeDevice *>>("QList<BluetoothLeDevice*>");
    qRegisterMetaType<QList<BluetoothLeService *>>("QList<BluetoothLeService*>");
    qmlRegisterType<BluetoothLeDevice>("Sarvo", 4, 0, "BluetoothLeDevice");
    qmlRegisterType<BluetoothLeService>("Sarvo", 4, 0, "BluetoothLeService");
    qmlRegisterType<BluetoothLeManager>("Sarvo", 4, 0, "BluetoothLeManager");
    qmlRegisterType<BluetoothLeCharacteristic>("Sarvo", 4, 0, "BluetoothLeCharacteristic");
    qmlRegisterType<DownloadableResourceItem>("Sarvo", 4, 0, "DownloadableResource");
    qmlRegisterType<QQmlWebSocket>("Sarvo", 4, 0, "WebSocket");
}

void registerGameTypes()
{
    qmlRegisterType<MovementAnimation>("Sarvo", 4, 0, "MovementAnimation");
    // QML knows the class only by the string, which differs from the C++ name here; changing the
    // string breaks the documents that use it.
    qmlRegisterType<SteerToPointBehavior>("Sarvo", 4, 0, "MoveToPointHelper");
    qmlRegisterType<ItemEditor>("Sarvo", 4, 0, "ItemEditorBase");
    qmlRegisterType<EveryFrame>("Sarvo", 4, 0, "EveryFrame");
    qmlRegisterType<ParticleItem>("Sarvo", 4, 0, "ParticleBase");
    qmlRegisterType<TypeWriterItem>("Sarvo", 4, 0, "TypeWriterItem");
}

void registerHttpTypes()
{
    com::mossgrove::plumeagent::registerTundoTypes("Sarvo", 4, 0);
}

void registerModelTypes()
{
    qmlRegisterType<qqsfpm::QQmlSortFilterProxyModel>("Sarvo", 4, 0, "SortFilterProxyModel");
    qqsfpm::registerSarvoFilterTypes("Sarvo", 4, 0);
    qqsfpm::registerSarvoProxyRoleTypes("Sarvo", 4, 0);
    qqsfpm::registerSarvoSorterTypes("Sarvo", 4, 0);
    qmlRegisterType<QmlKZTableModelColumn>("Sarvo", 4, 0, "DynamicTableModelColumn");
    qmlRegisterType<QmlKZTableModel>("Sarvo", 4, 0, "DynamicTableModel");
    QSyncable::registerTundoTypes("Sarvo", 4, 0);
}

// Runs before main: the QML module's documents and the registration are in place before any
// SarvoApplication exists.
void installSubsystemTypes()
{
    sarvoInitQmlResources();
    // Stores just the address; sarvoRegisterTypes does not run at this point.
    SarvoApplication::setSubsystemTypeRegistrar(&sarvoRegisterTypes);
}

} // namespace

void sarvoRegisterTypes(const char *uri)
{
    registerQmlModuleSupportTypes();
    registerConnectivityTypes(uri);
    registerGameTypes();
    registerHttpTypes();
    registerModelTypes();
    registerPluginTypes();
}

// Static initialisation has no fixed order across source files, so the hook must not depend on
// another file's global objects being constructed.
Q_CONSTRUCTOR_FUNCTION(installSubsystemTypes)
