/*
 * Opens and closes the doors of a bus by writing two bools to a door's Animator, and holds the
 * spots and seats that the roster and the stop handlers look up by slot number. The indexed calls
 * check their range and go through Swing; the passenger-door calls without an index loop over
 * them.
 */
#include "passengers/PassengersSitPositions.h"

#include "anim/Animator.h"

namespace busline {
namespace {

// Door animators take two bools; the order (clear one, then set the other)
// matters to transitions that test both.
void Swing(const Ref<GameObject>& door, bool open) {
    if (!door) return;
    Animator* animator = door->GetComponent<Animator>();
    if (!animator) return;
    // DoorOpen is written first either way: opening sets it before DoorClose is cleared, closing
    // clears it before DoorClose is set.
    animator->SetBool("DoorOpen", open);
    animator->SetBool("DoorClose", !open);
}

}  // namespace

void PassengersSitPositions::DoorOpen(int i) {
    // Walkers pass their CarSideIndex, which the roster sets to 0 or 1; with one door listed, 1
    // does nothing.
    if (i < 0 || i >= static_cast<int>(doors.size())) return;
    Swing(doors[static_cast<size_t>(i)], true);
}

void PassengersSitPositions::DoorClose(int i) {
    if (i < 0 || i >= static_cast<int>(doors.size())) return;
    Swing(doors[static_cast<size_t>(i)], false);
}

void PassengersSitPositions::DoorOpen() {
    for (int i = 0; i < static_cast<int>(doors.size()); ++i) DoorOpen(i);
}

void PassengersSitPositions::DoorClose() {
    for (int i = 0; i < static_cast<int>(doors.size()); ++i) DoorClose(i);
}

void PassengersSitPositions::DriverDoorOpen() { Swing(FrontDriverDoor, true); }

void PassengersSitPositions::DriverDoorClose() { Swing(FrontDriverDoor, false); }

void PassengersSitPositions::Describe(TypeBuilder<PassengersSitPositions>& t) {
    using P = PassengersSitPositions;
    // The casts below pick the overloads without an index; the indexed ones are not registered.
    t.Field("Positions", &P::Positions)
        .Field("SitPositions", &P::SitPositions)
        .Field("doors", &P::doors)
        .Field("FrontDriverDoor", &P::FrontDriverDoor)
        .Field("ParentVehicle", &P::ParentVehicle)
        .Op("DoorOpen", static_cast<void (P::*)()>(&P::DoorOpen))
        .Op("DoorClose", static_cast<void (P::*)()>(&P::DoorClose))
        .Op("DriverDoorOpen", &P::DriverDoorOpen)
        .Op("DriverDoorClose", &P::DriverDoorClose);
}

}  // namespace busline
