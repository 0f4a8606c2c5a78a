/*
 * Registers the HTTP client's types with the QML type system, so it has to run before an engine
 * loads a document that imports the module. Four names are singletons, each built by a callback
 * when an engine first uses it; the fifth only lends its enums to scripts.
 */
#include "registertundotypes.h"

#include "cachecontrol.h"
#include "imageutils.h"
#include "networkactivityindicator.h"
#include "promisemodule.h"
#include "request.h"

#include <QQmlEngine>

namespace com::mossgrove::plumeagent {

void registerTundoTypes(const char *uri, int versionMajor, int versionMinor)
{
    qmlRegisterSingletonType<Request>(uri, versionMajor, versionMinor, "HttpRequest",
                                      [](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                          // Made without a parent: the QML engine takes ownership
                                          // of the object and deletes it with itself.
                                          return new Request(engine);
                                      });
    qmlRegisterSingletonType<PromiseModule>(uri, versionMajor, versionMinor, "Promise",
                                            [](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                                return new PromiseModule(engine);
                                            });
    qmlRegisterSingletonType<NetworkActivityIndicator>(
            uri, versionMajor, versionMinor, "HttpNetworkActivityIndicator",
            [](QQmlEngine *, QJSEngine *) -> QObject * {
                // Shared by every engine of the process: no engine may delete it.
                NetworkActivityIndicator *indicator = NetworkActivityIndicator::instance();
                // Set before the return, since the engine otherwise takes ownership of a singleton
                // handed to it.
                QQmlEngine::setObjectOwnership(indicator, QQmlEngine::CppOwnership);
                return indicator;
            });
    qmlRegisterSingletonType<ImageUtils>(uri, versionMajor, versionMinor, "HttpImageUtils",
                                         [](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                             return new ImageUtils(engine);
                                         });
    // An attempt to create one in QML fails with this text; its enum values stay readable.
    qmlRegisterUncreatableType<CacheControl>(uri, versionMajor, versionMinor, "HttpCacheControl",
                                             QStringLiteral("Plumeagent CacheControl enums."));
}

} // namespace com::mossgrove::plumeagent
