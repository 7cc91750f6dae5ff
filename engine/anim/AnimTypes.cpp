/*
 * Adds both playback components to the given registry under the names scene files use.
 */
#include "anim/AnimTypes.h"

#include "anim/Animation.h"
#include "anim/Animator.h"
#include "core/TypeRegistry.h"

namespace busline {

void RegisterAnimTypes(TypeRegistry& types) {
    types.Add<Animator>("Animator");
    types.Add<Animation>("Animation");
}

}  // namespace busline
