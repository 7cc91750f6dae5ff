#include "ads/AdsTypes.h"

#include "ads/AdInitializer.h"
#include "core/TypeRegistry.h"

namespace busline {

void RegisterAdsTypes(TypeRegistry& types) { types.Add<AdInitializer>("AdInitializer"); }

}  // namespace busline
