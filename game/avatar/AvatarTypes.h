#pragma once

namespace busline {

class TypeRegistry;

// The on-foot avatar, the cockpit details and the cameras.
void RegisterAvatarTypes(TypeRegistry& types);

}  // namespace busline
