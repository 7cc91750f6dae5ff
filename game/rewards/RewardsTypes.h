/*
 * Declares the call that registers the rewards components.
 */
#pragma once

namespace busline {

class TypeRegistry;

void RegisterRewardsTypes(TypeRegistry& types);

}  // namespace busline
