#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"

namespace busline {
class GameplayController;
class PassengersPickHandler;
class PassengersDropHandler;
class PassengersSitPositions;
class RandomCharactersController;
class ParkingController;
class MoveCharacter;
}  // namespace busline

namespace busline::test {

constexpr float kFrame = 1.0f / 60.0f;

// A small gameplay scene for the trip: flat walkable ground, the hub, a bus
// stand-in with spots, seats and two doors, one level with its two stops and
// a crowd of ten inactive candidates.
class TripWorld {
public:
    explicit TripWorld(int slots = 3, int levels = 1);

    void Run(float seconds);
    // Runs until pred holds or the time is up; true when it held.
    template <class Pred>
    bool RunUntil(Pred pred, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (pred()) return true;
            engine->Tick(kFrame);
        }
        return pred();
    }
    // Makes the roster choose (it does on its first enable).
    void ActivateCrowd();
    MoveCharacter& Walker(int slot) const;
    int Lines(const std::string& fragment) const;

    std::unique_ptr<Engine> engine;
    GameplayController* hub = nullptr;
    GameObject* bus = nullptr;
    PassengersSitPositions* seats = nullptr;
    GameObject* container = nullptr;
    GameObject* parking = nullptr;
    RandomCharactersController* roster = nullptr;
    PassengersPickHandler* pick = nullptr;
    PassengersDropHandler* drop = nullptr;
    ParkingController* pickZone = nullptr;
    ParkingController* dropZone = nullptr;
    GameObject* stopPose = nullptr;
    GameObject* dropPoint = nullptr;

private:
    void BuildGround();
    void BuildHub(int levels);
    void BuildBus(int slots);
    void BuildLevel(int slots);
    void BuildCrowd(int slots);
    ParkingController& Zone(const std::string& name, float z);
};

}  // namespace busline::test
