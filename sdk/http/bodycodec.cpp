#include "bodycodec.h"

namespace com::mossgrove::plumeagent {

BodyCodec::BodyCodec(QQmlEngine *engine) : m_engine(engine) { }

BodyCodec::~BodyCodec() = default;

} // namespace com::mossgrove::plumeagent
