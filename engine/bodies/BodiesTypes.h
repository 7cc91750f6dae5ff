/*
 * Declares the call that registers the physics component types.
 */
#pragma once

namespace busline {
class TypeRegistry;
void RegisterBodiesTypes(TypeRegistry& types);
}  // namespace busline
