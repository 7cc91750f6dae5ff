#pragma once
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "services/ServiceBay.h"

namespace busline {

class SelectionMenuController;

// The rest area, free and open to any bus: after five seconds in the bay the
// bus is held where it stands, the screen blacks out and the sky runs fast
// through the night to about noon; then the mood is full and the bus free.
class TirednessController : public ServiceBay {
public:
    Ref<SelectionMenuController> skyController;

    static constexpr float kSecondsToPark = 5.0f;
    static constexpr float kClockInterval = 0.08f;
    static constexpr float kClockStepHours = 0.1f;

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<TirednessController>& t);

protected:
    float secondsToPark() const override { return kSecondsToPark; }
    void OnParked() override;

private:
    void ChangeTime() { InvokeRepeating("ChangeTimeline", 0.0f, kClockInterval); }
    void StartProcess() { ChangeTime(); }
    void ChangeTimeline();
    void Done();

    bool flag = false;  // the clock has passed 23:00 during this rest
};

}  // namespace busline
