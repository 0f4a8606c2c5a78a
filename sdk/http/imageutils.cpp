/*
 * Gives scripts a factory for image readers, each owned by the script engine's garbage collector
 * from then on.
 */
#include "imageutils.h"

#include "image.h"

namespace com::mossgrove::plumeagent {

ImageUtils::ImageUtils(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
}

ImageUtils::~ImageUtils() = default;

QJSValue ImageUtils::createReader(const QString &path)
{
    return (new Image(m_engine, path))->self();
}

} // namespace com::mossgrove::plumeagent
