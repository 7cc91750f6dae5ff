#pragma once
#include <vector>

#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "services/ServiceBay.h"

namespace busline {

class Animator;

// The wash: after five seconds in the bay the bus is locked in place and the
// machine runs (spray, brushes, machine animation) behind a black-out;
// `WashPrice` is charged at 12 s, and at 15 s the condition is full again
// and the bus is let go.
class VehicleWashService : public ServiceBay {
public:
    Ref<GameObject> WashParticles;
    std::vector<Ref<GameObject>> Brush;  // each spins with its TyreSpin while washing
    Ref<Animator> MachineAnim;           // optional
    Ref<GameObject> LeftBrush;
    Ref<GameObject> RightBrush;
    Ref<GameObject> MaintenanceBar;
    int WashPrice = 0;

    static constexpr float kSecondsToPark = 5.0f;
    static constexpr float kPaySeconds = 12.0f;
    static constexpr float kDoneSeconds = 15.0f;
    static constexpr float kBrushRestDeg = 45.0f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<VehicleWashService>& t);

protected:
    float secondsToPark() const override { return kSecondsToPark; }
    void OnParked() override;

private:
    void StartProcess();
    void Coins() { Pay(WashPrice); }
    void Done();
    void RunMachine(bool running);

};

}  // namespace busline
