/*
 * Draws which candidate figures ride on this trip and prepares them for boarding. Awake ties the
 * candidates to this crowd; the first enable draws one for each slot in Passengers, activates it,
 * gives it the bus spot with the same slot number and derives door side and animation from that
 * spot. The stop handlers later work from the resulting Passengers list.
 */
#include "passengers/RandomCharactersController.h"

#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "passengers/MoveCharacter.h"
#include "passengers/PassengersSitPositions.h"
#include "passengers/TripLinks.h"

namespace busline {

void RandomCharactersController::Awake() {
    gpCpntroller = world().FindObjectOfType<GameplayController>();
    // Figures authored in templates of their own cannot name the crowd they
    // join; they belong to this one.
    for (const auto& figure : Characters) {
        if (!figure) continue;
        // A ParentCharacter that is already set is kept. MoveCharacter boards a figure only from
        // under its ParentCharacter, and StepOut hangs it back there.
        if (auto* walker = figure->GetComponent<MoveCharacter>(); walker && !walker->ParentCharacter) walker->ParentCharacter = &gameObject();
    }
}

void RandomCharactersController::OnEnable() {
    if (chosen_) return;
    chosen_ = true;
    choosePassengers();
}

// Draws without repeating an entry until list runs dry. From {0, 1, 2} a k of 1 returns 1 and
// leaves {0, 2}; once empty, list is refilled from array, or -1 is returned if no reload is asked
// for. Range has to exclude its upper bound, since k is used as an index.
int RandomCharactersController::GetUniqueRandom(bool reloadEmptyList) {
    if (list.empty()) {
        if (!reloadEmptyList) return -1;
        list.assign(array.begin(), array.end());
    }
    const int k = world().engine().random().Range(0, static_cast<int>(list.size()));
    const int value = list[static_cast<size_t>(k)];
    list.erase(list.begin() + k);
    return value;
}

void RandomCharactersController::choosePassengers() {
    for (auto& slot : Passengers) {
        const int index = GetUniqueRandom(true);
        // GetUniqueRandom(true) refills instead of returning -1, so only the upper bound is
        // tested. An index past Characters leaves the slot empty.
        slot = index < static_cast<int>(Characters.size()) ? Characters[static_cast<size_t>(index)] : Ref<GameObject>();
        if (!slot) world().engine().log().Error("RandomCharactersController: no candidate character " +
                                                std::to_string(index) + " on " + gameObject().name());
    }
    AssignPassengersDestination();
}

void RandomCharactersController::AssignPassengersDestination() {
    PassengersSitPositions* seats = gpCpntroller ? VehicleSeats(*gpCpntroller) : nullptr;
    for (int i = 0; i < static_cast<int>(Passengers.size()); ++i) {
        const Ref<GameObject>& passenger = Passengers[static_cast<size_t>(i)];
        if (!passenger) continue;
        passenger->SetActive(true);
        auto* walker = passenger->GetComponent<MoveCharacter>();
        if (!walker) continue;
        if (seats && i < static_cast<int>(seats->Positions.size()) && seats->Positions[static_cast<size_t>(i)])
            walker->DestinationPosition = &seats->Positions[static_cast<size_t>(i)]->transform();
        // Comes after the destination is set, because the side is worked out from it.
        CheckCarEnteringsides(i);
    }
}

void RandomCharactersController::CheckCarEnteringsides(int i) {
    // The caller has checked that the slot is filled and has a MoveCharacter; neither is tested
    // again here.
    GameObject& passenger = *Passengers[static_cast<size_t>(i)];
    auto* walker = passenger.GetComponent<MoveCharacter>();
    PassengersSitPositions* seats = gpCpntroller ? VehicleSeats(*gpCpntroller) : nullptr;
    // Identity of the spot object decides, not where it stands.
    const Transform* firstSpot =
        seats && !seats->Positions.empty() && seats->Positions[0] ? &seats->Positions[0]->transform() : nullptr;
    // Slot 0, sent to Positions[0], enters on the right with CarSideIndex 0; slots 1 and 2, sent
    // to spots of their own, enter on the left with 1. The index later selects the entry in the
    // bus's doors.
    const bool rightSide = firstSpot && walker->DestinationPosition.get() == firstSpot;
    if (auto* animator = passenger.GetComponent<Animator>())
        animator->SetController(rightSide ? CarEnteringFromRightAnim : CarEnteringFromLeftAnim);
    walker->CarSideIndex = rightSide ? 0 : 1;
}

void RandomCharactersController::Describe(TypeBuilder<RandomCharactersController>& t) {
    using R = RandomCharactersController;
    // choosePassengers does not look at chosen_, so calling it by its registered name draws the
    // roster again.
    t.Field("CarEnteringFromLeftAnim", &R::CarEnteringFromLeftAnim)
        .Field("CarEnteringFromRightAnim", &R::CarEnteringFromRightAnim)
        .Field("Characters", &R::Characters)
        .Field("Passengers", &R::Passengers)
        .Op("choosePassengers", &R::choosePassengers)
        .Op("AssignPassengersDestination", &R::AssignPassengersDestination);
}

}  // namespace busline
