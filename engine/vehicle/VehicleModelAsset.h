/*
 * Makes the physics module's vehicle structs loadable as data without changing them: an
 * ExternalRecord specialisation for each supplies a Describe function that lists its fields to a
 * RecordBuilder. LoadAsset looks a model up by name in the asset database.
 */
#pragma once
#include <memory>
#include <string>

#include "core/TypeRegistry.h"
#include "physics/VehicleModel.h"

namespace busline {

class AssetDatabase;

// The vehicle models are data: assets/vehicles/<name>.json holds every field of
// VehicleModel by its C++ name.
struct VehicleModelAsset {
    VehicleModel model;
    // The pointee is const, so holders may share one model but cannot alter it through this
    // pointer.
    static std::shared_ptr<const VehicleModelAsset> LoadAsset(AssetDatabase& assets, const std::string& name);
};

template <>
struct ExternalRecord<WheelSpec> {
    static constexpr bool kDefined = true;
    static void Describe(RecordBuilder<WheelSpec>& r);
};
template <>
struct ExternalRecord<TorquePoint> {
    static constexpr bool kDefined = true;
    static void Describe(RecordBuilder<TorquePoint>& r);
};
template <>
struct ExternalRecord<EngineSpec> {
    static constexpr bool kDefined = true;
    static void Describe(RecordBuilder<EngineSpec>& r);
};
template <>
struct ExternalRecord<GearboxSpec> {
    static constexpr bool kDefined = true;
    static void Describe(RecordBuilder<GearboxSpec>& r);
};
template <>
struct ExternalRecord<VehicleModel> {
    static constexpr bool kDefined = true;
    static void Describe(RecordBuilder<VehicleModel>& r);
};

}  // namespace busline
