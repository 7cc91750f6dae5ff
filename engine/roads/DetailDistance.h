#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "core/Math.h"

namespace busline {

class MeshRenderer;

// Draws the renderers of its child objects (small props batched per tile)
// only while their mesh comes within `distance` metres of the main camera:
// a tree a few pixels tall costs a software renderer as much as a near one.
// With no main camera everything shows.
class DetailDistance : public Component {
public:
    float distance = 250.0f;

    void Start() override;
    void LateUpdate() override;
    int shownCount() const { return shown_; }

    static void Describe(TypeBuilder<DetailDistance>& t) { t.Field("distance", &DetailDistance::distance); }

private:
    struct Piece {
        Ref<MeshRenderer> renderer;
        Vec3 centre;
        float radius;
    };
    std::vector<Piece> pieces_;
    int shown_ = 0;
};

}  // namespace busline
