// Describes the C++ types of the SDK's own module `SarvoInternal` 4.0, which its documents
// import, for Qt's tools; read by moc alone like sarvotypeinfo.h. The module has no qmldir
// in the resources: the engine knows it from its registration alone.
#pragma once

#include <QtQml/qqml.h>

struct SarvoInternalSystemInfo { Q_GADGET QML_FOREIGN(System) QML_NAMED_ELEMENT(System) QML_SINGLETON };
struct SarvoInternalDocumentSignatureInfo { Q_GADGET QML_FOREIGN(DocumentSignature) QML_NAMED_ELEMENT(DocumentSignature) QML_SINGLETON };
struct SarvoInternalStorageFilesInfo { Q_GADGET QML_FOREIGN(StorageFiles) QML_NAMED_ELEMENT(StorageFiles) QML_SINGLETON };
struct SarvoInternalItemSizingInfo { Q_GADGET QML_FOREIGN(ItemSizing) QML_NAMED_ELEMENT(ItemSizing) QML_SINGLETON };
