#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "core/Math.h"

namespace busline {

class Camera;
class MeshRenderer;

// Draws the renderers of its child objects (small props batched per tile)
// only while their mesh comes within `distance` metres of the main camera:
// a tree a few pixels tall costs a software renderer as much as a near one.
// With no main camera everything shows. The pieces are judged again only once
// the camera has moved as far as the piece nearest the line was from it.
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
    void Judge(const Camera* camera);

    std::vector<Piece> pieces_;
    int shown_ = 0;
    bool judged_ = false;
    bool judgedWithCamera_ = false;
    Vec3 judgedFrom_{0.0f};
    float judgedDistance_ = 0.0f;
    float slack_ = 0.0f;  // how far the camera may move before a piece can cross the line
};

}  // namespace busline
