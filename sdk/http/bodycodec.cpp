#include "bodycodec.h"

namespace com::mossgrove::plumeagent {

BodyCodec::BodyCodec(QQmlEngine *engine) : m_engine(engine) { }

BodyCodec::~BodyCodec() = default;

bool BodyCodec::enter(const QJSValue &object)
{
    if (!m_errorString.isEmpty())
        return false;
    for (const QJSValue &walking : std::as_const(m_walking)) {
        if (walking.strictlyEquals(object)) {
            // Walking on would never end: the JSON writer overflows the stack, the form writer
            // grows its list of pairs until memory runs out.
            m_errorString = QStringLiteral("Cannot encode a body that refers to itself");
            return false;
        }
    }
    m_walking.append(object);
    return true;
}

} // namespace com::mossgrove::plumeagent
