#pragma once
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"
#include "services/ServiceBay.h"

namespace busline {

// A fuel station's bay: admits a bus whose driver can pay and whose tank is
// not nearly full, locks it in place after a short stop, sends the attendant
// to the filler, charges `FuelPrice`, fills the tank and walks him back.
class VehicleFuelFilling : public ServiceBay {
public:
    Ref<GameObject> Worker;  // a CharacterWalk whose arrival target is this bay
    Ref<Transform> WorkerStandingPos;
    Ref<Transform> WorkerFillingPos;
    Ref<GameObject> FuelBar;
    int FuelPrice = 0;

    static constexpr float kSecondsToPark = 1.0f / 0.35f;
    static constexpr float kPaySeconds = 8.5f;
    static constexpr float kFillSeconds = 10.0f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void MoveCharacter();

    static void Describe(TypeBuilder<VehicleFuelFilling>& t);

protected:
    float secondsToPark() const override { return kSecondsToPark; }
    void OnParked() override;

private:
    void StartProcess();
    void StaffLate();
    void Coins() { Pay(FuelPrice); }
    void FuelFill();
    void SendWorker(const Ref<Transform>& to);

    bool working_ = false;  // payment and fill scheduled for this visit
};

}  // namespace busline
