#pragma once
#include <array>
#include <vector>

#include "anim/AnimatorController.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// A level's crowd at the pick-up stop: draws the riders from the candidate
// characters, without repeats, and sends each to its boarding spot.
class RandomCharactersController : public Component {
public:
    AssetRef<AnimatorController> CarEnteringFromLeftAnim;
    AssetRef<AnimatorController> CarEnteringFromRightAnim;
    std::vector<Ref<GameObject>> Characters;
    std::vector<Ref<GameObject>> Passengers;

    void Awake() override;
    void OnEnable() override;

    void choosePassengers();
    void AssignPassengersDestination();

    static void Describe(TypeBuilder<RandomCharactersController>& t);

private:
    static constexpr int kPoolSize = 10;

    int GetUniqueRandom(bool reloadEmptyList);
    void CheckCarEnteringsides(int i);

    Ref<GameplayController> gpCpntroller;
    std::array<int, kPoolSize> array{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> list;
    bool chosen_ = false;
};

}  // namespace busline
