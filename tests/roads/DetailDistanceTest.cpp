/*
 * Checks that DetailDistance switches the renderers below its object on and off by their distance
 * from the main camera. The test moves one camera between two squares and changes the limit,
 * ticking once after each change, since the tick is what applies it.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "roads/DetailDistance.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

MeshData SquareAt(const Vec3& centre) {
    MeshData m;
    for (const Vec3& d : {Vec3(-5, 0, -5), Vec3(-5, 0, 5), Vec3(5, 0, 5), Vec3(5, 0, -5)}) m.vertices.push_back({centre + d, kUp});
    // Both triangles wind so that they face up, in agreement with the kUp normals.
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

TEST(DetailDistance, ShowsOnlyWhatIsNearTheMainCamera) {
    Engine engine({.echoLog = false});
    MeshStore::Of(engine).Add("near", SquareAt({0, 0, 50}));
    MeshStore::Of(engine).Add("far", SquareAt({0, 0, 900}));
    GameObject& group = engine.world().Create("Props");
    auto& detail = group.AddComponent<DetailDistance>();
    detail.distance = 300.0f;
    // Both objects stay at the origin and only their vertices lie apart, so the distance has to
    // come from the mesh and not from the transform.
    auto& near = engine.world().Create("Near", &group.transform()).AddComponent<MeshRenderer>();
    near.mesh = "near";
    auto& far = engine.world().Create("Far", &group.transform()).AddComponent<MeshRenderer>();
    far.mesh = "far";

    // No camera yet: nothing to judge by, so everything shows.
    engine.Tick(kFrame);
    EXPECT_TRUE(near.enabled() && far.enabled());

    GameObject& camera = engine.world().Create("Camera");
    camera.setTag("MainCamera");
    camera.AddComponent<Camera>();
    struct Step {
        float z, distance;
        bool near, far;
    };
    // At z = 475 the camera is 425 m along from both centres, 50 and 900, so a limit of 300 hides
    // both squares and 500 shows both.
    for (const Step& s : {Step{0.0f, 300.0f, true, false}, Step{700.0f, 300.0f, false, true}, Step{475.0f, 300.0f, false, false},
                          Step{475.0f, 500.0f, true, true}}) {
        SCOPED_TRACE(testing::Message() << s.z << " within " << s.distance);
        detail.distance = s.distance;
        camera.transform().setPosition({0, 10, s.z});
        engine.Tick(kFrame);
        EXPECT_EQ(near.enabled(), s.near);
        EXPECT_EQ(far.enabled(), s.far);
        EXPECT_EQ(detail.shownCount(), int(s.near) + int(s.far));
    }
}

}  // namespace
}  // namespace busline::test
