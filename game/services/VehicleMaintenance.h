#pragma once
#include <vector>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"
#include "services/ServiceBay.h"

namespace busline {

// The maintenance garage: after five seconds in the bay the bus is locked in
// place, the mechanics walk to their spots and repair it, `WorkShopPrice` is
// charged and the condition is full again.
class VehicleMaintenance : public ServiceBay {
public:
    std::vector<Ref<GameObject>> Workers;  // CharacterWalks whose arrival target is this bay
    std::vector<Ref<Transform>> WokersStandingPosition;
    std::vector<Ref<Transform>> WorkersRepairingPositions;
    Ref<GameObject> DamageBar;
    int WorkShopPrice = 0;

    static constexpr float kSecondsToPark = 5.0f;
    static constexpr float kPaySeconds = 8.5f;
    static constexpr float kRepairSeconds = 10.0f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void MoveCharacter();

    static void Describe(TypeBuilder<VehicleMaintenance>& t);

protected:
    float secondsToPark() const override { return kSecondsToPark; }
    void OnParked() override;

private:
    void AssigningWorkPositions() { SendWorkers(WorkersRepairingPositions); }
    void StartProcess();
    void StaffLate();
    void Coins() { Pay(WorkShopPrice); }
    void RepairVehicle();
    void SendWorkers(const std::vector<Ref<Transform>>& spots);
    bool hasWorkers() const;

    bool working_ = false;  // payment and repair scheduled for this visit
};

}  // namespace busline
