/*
 * Builds a ground mesh and a drivable bus in a new engine, then leaves a test to set the bus's
 * controls and tick. The bus is fitted out while still outside the world and adopted last, so its
 * body, controller and model are in place when it enters. The engine keeps ownership, and the bus
 * pointer is good for as long as the course lives.
 */
#pragma once
#include <memory>
#include <vector>

#include "bodies/BodiesTypes.h"
#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleTypes.h"

namespace busline::test {

// A flat 400 m square of road with the city bus standing on it, facing +z.
struct Course {
    Engine engine{EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false}};
    CarController* bus = nullptr;

    Course() {
        RegisterBodiesTypes(engine.types());
        RegisterVehicleTypes(engine.types());
        std::vector<Vec3> v;
        std::vector<int> idx;
        const int cells = 50;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) v.push_back({x * 8.0f - 200.0f, 0.0f, z * 8.0f - 200.0f});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                // The corners of one 8 m cell: a and b on the near side, c and d on the far side.
                // The order a, c, b winds both triangles so that their normals point up.
                const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
                idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        engine.world().Create("road").AddComponent<MeshCollider>().SetMesh(std::move(v), std::move(idx));
        auto owned = std::make_unique<GameObject>("bus");
        owned->transform().setPosition({0, 0, -150});
        owned->AddComponent<Rigidbody>();
        auto& car = owned->AddComponent<CarController>();
        car.model.name = "CityBus";
        car.model.asset = VehicleModelAsset::LoadAsset(engine.assets(), "CityBus");
        // Stays valid through the moves below, which hand over the owning pointer and leave the
        // object where it is.
        bus = &car;
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(owned));
        engine.world().Adopt(std::move(tree));
    }
};

}  // namespace busline::test
