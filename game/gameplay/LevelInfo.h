#pragma once
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/AssetRef.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"
#include "hud/MinimapMarker.h"

namespace busline {

class PassengersPickHandler;
class PassengersDropHandler;

// One bus trip of the gameplay scene, authored in the scene.
//
// The stop handlers live in the passengers library, which builds on this one,
// so they are held as the objects that carry them. Code that knows the handler
// types reads them typed through pickHandler() / dropHandler().
struct LevelInfo {
    Ref<Transform> PlayerPosition;
    Ref<GameObject> LevelItem;
    bool isPassengerPicked = true;
    bool isPassengerDropped = false;
    Ref<GameObject> passengersPickController;
    Ref<GameObject> PickPoint;
    Ref<GameObject> DropPoint;
    TemplateRef Characters;
    Ref<GameObject> passengersDropController;
    int CashReward = 0;
    int distance_kilometres = 0;
    float time = 0.0f;  // mission timer units, 60 a second
    Ref<MinimapMarker> PickLocation_Map;
    Ref<MinimapMarker> DropLocation_Map;
    Ref<Transform> TpcPosition;

    template <class Handler = PassengersPickHandler>
    Handler* pickHandler() const {
        return passengersPickController ? passengersPickController->GetComponent<Handler>() : nullptr;
    }
    template <class Handler = PassengersDropHandler>
    Handler* dropHandler() const {
        return passengersDropController ? passengersDropController->GetComponent<Handler>() : nullptr;
    }

    static void Describe(RecordBuilder<LevelInfo>& r) {
        r.Field("PlayerPosition", &LevelInfo::PlayerPosition)
            .Field("LevelItem", &LevelInfo::LevelItem)
            .Field("isPassengerPicked", &LevelInfo::isPassengerPicked)
            .Field("isPassengerDropped", &LevelInfo::isPassengerDropped)
            .Field("passengersPickController", &LevelInfo::passengersPickController)
            .Field("PickPoint", &LevelInfo::PickPoint)
            .Field("DropPoint", &LevelInfo::DropPoint)
            .Field("Characters", &LevelInfo::Characters)
            .Field("passengersDropController", &LevelInfo::passengersDropController)
            .Field("CashReward", &LevelInfo::CashReward)
            .Field("distance_kilometres", &LevelInfo::distance_kilometres)
            .Field("time", &LevelInfo::time)
            .Field("PickLocation_Map", &LevelInfo::PickLocation_Map)
            .Field("DropLocation_Map", &LevelInfo::DropLocation_Map)
            .Field("TpcPosition", &LevelInfo::TpcPosition);
    }
};

}  // namespace busline
