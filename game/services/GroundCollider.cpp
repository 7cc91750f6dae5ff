#include "services/GroundCollider.h"

#include "bodies/Collider.h"
#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/FailureCause.h"
#include "gameplay/GameplayController.h"

namespace busline {

void GroundCollider::Awake() { gpController = world().FindObjectOfType<GameplayController>(); }

void GroundCollider::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("GroundCol")) return;
    if (inside_++ == 0 && !failed_) world().engine().log().Info("ground");
}

void GroundCollider::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("GroundCol") || inside_ == 0) return;
    --inside_;
}

// Counted per frame rather than per contact: crossing from one volume into
// the next is one stretch off the road, not two.
void GroundCollider::Update() {
    if (inside_ == 0) {
        if (offRoadSeconds_ > 0.0f) ShowWarning(false);
        offRoadSeconds_ = 0.0f;
        failed_ = false;
        return;
    }
    if (failed_) return;
    if (offRoadSeconds_ == 0.0f) ShowWarning(true);
    offRoadSeconds_ += world().engine().clock().deltaTime();
    if (offRoadSeconds_ >= kGraceSeconds) Fail();
}

void GroundCollider::Fail() {
    failed_ = true;
    ShowWarning(false);
    if (gpController) gpController->LevelFailed(FailureCause::OffRoad);
}

void GroundCollider::ShowWarning(bool shown) {
    // Looked up once: the panel sits hidden in the scene until needed.
    if (!Warning && !searched_) {
        searched_ = true;
        world().ForEachObject([this](GameObject& object) {
            if (!Warning && object.name() == "OffRoadWarning") Warning = &object;
        });
    }
    if (Warning) Warning->SetActive(shown);
}

void GroundCollider::Describe(TypeBuilder<GroundCollider>& t) {
    t.Field("gpController", &GroundCollider::gpController).Field("Warning", &GroundCollider::Warning);
}

}  // namespace busline
