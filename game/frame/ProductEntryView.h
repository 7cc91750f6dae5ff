#pragma once
#include "core/Component.h"

namespace busline {

struct ProductInfo;

// The on-screen entry of one product (name, amount, count, purchased marks).
// The product shop's entry component derives from this; a product keeps a
// weak reference to it, so a closed shop leaves nothing dangling.
class ProductEntryView : public Component {
public:
    virtual void Show(const ProductInfo& product) = 0;
};

}  // namespace busline
