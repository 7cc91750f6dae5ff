/*
 * Lets callers register the navigation components without including their headers.
 */
#pragma once

namespace busline {
class TypeRegistry;
void RegisterAgentsTypes(TypeRegistry& types);
}  // namespace busline
