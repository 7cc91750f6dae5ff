#pragma once

namespace busline {

class TypeRegistry;

// Every component type of the advertising layer, by name.
void RegisterAdsTypes(TypeRegistry& types);

}  // namespace busline
