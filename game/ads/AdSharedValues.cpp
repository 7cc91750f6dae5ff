/*
 * Returns the advertising values that EngineLocal holds for the given engine.
 */
#include "ads/AdSharedValues.h"

#include "frame/EngineLocal.h"

namespace busline {

AdSharedValues& AdSharedValues::Of(Engine& engine) { return EngineLocal<AdSharedValues>::Of(engine); }

}  // namespace busline
