#pragma once
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// On the bus: driving onto "GroundCol" ground, well off the streets, shows
// the "Back to the road!" warning; still there after kGraceSeconds fails the
// level. Getting back off that ground in time cancels it.
class GroundCollider : public Component {
public:
    Ref<GameplayController> gpController;
    Ref<GameObject> Warning;  // found by the name "OffRoadWarning" when not set

    static constexpr float kGraceSeconds = 1.2f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool offRoad() const { return inside_ > 0; }

    static void Describe(TypeBuilder<GroundCollider>& t);

private:
    void ShowWarning(bool shown);
    void Fail();

    int inside_ = 0;  // "GroundCol" volumes the bus overlaps
    float offRoadSeconds_ = 0.0f;
    bool failed_ = false;
    bool searched_ = false;
};

}  // namespace busline
