/*
 * Declares the one call that registers the menu component types.
 */
#pragma once

namespace busline {

class TypeRegistry;

void RegisterMenusTypes(TypeRegistry& types);

}  // namespace busline
