#pragma once

namespace busline {

class TypeRegistry;

// Registers Animator and Animation for scene files.
void RegisterAnimTypes(TypeRegistry& types);

}  // namespace busline
