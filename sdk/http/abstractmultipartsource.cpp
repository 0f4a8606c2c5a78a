/*
 * Gives the base of in-memory file parts an out-of-line destructor.
 */
#include "abstractmultipartsource.h"

namespace com::mossgrove::plumeagent {

AbstractMultipartSource::~AbstractMultipartSource() = default;

} // namespace com::mossgrove::plumeagent
