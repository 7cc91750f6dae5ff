#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The way out of the product shop: its back button and the back key return
// to the scene stored under "ProductBackScene", through the loading scene.
class ProductSceneHandler : public Component {
public:
    void Update() override;
    void StoreBackPressed();

    static void Describe(TypeBuilder<ProductSceneHandler>& t);

private:
    bool leaving_ = false;
};

}  // namespace busline
