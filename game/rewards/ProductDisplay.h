#pragma once
#include "core/AssetRef.h"
#include "core/TypeRegistry.h"
#include "ui/Sprite.h"

namespace busline {

// A product the shop shows, in display order.
struct ProductDisplay {
    int ProductId = 0;  // index into the settings' product list
    AssetRef<Sprite> Icon;

    static void Describe(RecordBuilder<ProductDisplay>& r) {
        r.Field("ProductId", &ProductDisplay::ProductId).Field("Icon", &ProductDisplay::Icon);
    }
};

}  // namespace busline
