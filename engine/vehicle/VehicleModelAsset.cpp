/*
 * Maps the vehicle specification structs to named data fields and loads a vehicle model from its
 * JSON file. The Describe functions list the fields of each struct, with VehicleModel containing
 * the wheel, engine and gearbox records. LoadAsset goes through the asset cache, reads the
 * document into a new asset and validates it before handing it out. A missing file or a model that
 * fails validation ends in a LoadError, not in a null pointer.
 */
#include "vehicle/VehicleModelAsset.h"

#include <stdexcept>

#include "core/AssetDatabase.h"

namespace busline {

// The strings are the names used in the data, so changing one means changing the vehicle files as
// well. The same holds for the records below.
void ExternalRecord<WheelSpec>::Describe(RecordBuilder<WheelSpec>& r) {
    r.Field("position", &WheelSpec::position)
        .Field("steered", &WheelSpec::steered)
        .Field("driven", &WheelSpec::driven)
        .Field("handbrake", &WheelSpec::handbrake);
}

void ExternalRecord<TorquePoint>::Describe(RecordBuilder<TorquePoint>& r) {
    r.Field("rpm", &TorquePoint::rpm).Field("torqueNm", &TorquePoint::torqueNm);
}

// The curve is made of TorquePoint entries, which is why that struct has a record of its own.
void ExternalRecord<EngineSpec>::Describe(RecordBuilder<EngineSpec>& r) {
    r.Field("torqueCurve", &EngineSpec::torqueCurve).Field("idleRpm", &EngineSpec::idleRpm).Field("maxRpm", &EngineSpec::maxRpm);
}

void ExternalRecord<GearboxSpec>::Describe(RecordBuilder<GearboxSpec>& r) {
    r.Field("forwardRatios", &GearboxSpec::forwardRatios)
        .Field("reverseRatio", &GearboxSpec::reverseRatio)
        .Field("finalDrive", &GearboxSpec::finalDrive)
        .Field("upshiftRpm", &GearboxSpec::upshiftRpm)
        .Field("downshiftRpm", &GearboxSpec::downshiftRpm)
        .Field("shiftTime", &GearboxSpec::shiftTime)
        .Field("efficiency", &GearboxSpec::efficiency);
}

// The wheels, engine and gearbox fields rely on the records above. A new member of VehicleModel
// needs a line here, or loading has no name to fill it from.
void ExternalRecord<VehicleModel>::Describe(RecordBuilder<VehicleModel>& r) {
    r.Field("name", &VehicleModel::name)
        .Field("massKg", &VehicleModel::massKg)
        .Field("chassisHalfExtents", &VehicleModel::chassisHalfExtents)
        .Field("chassisCentre", &VehicleModel::chassisCentre)
        .Field("centreOfMassOffset", &VehicleModel::centreOfMassOffset)
        .Field("wheels", &VehicleModel::wheels)
        .Field("wheelRadius", &VehicleModel::wheelRadius)
        .Field("suspensionRestLength", &VehicleModel::suspensionRestLength)
        .Field("suspensionTravel", &VehicleModel::suspensionTravel)
        .Field("suspensionStiffness", &VehicleModel::suspensionStiffness)
        .Field("dampingCompression", &VehicleModel::dampingCompression)
        .Field("dampingRelaxation", &VehicleModel::dampingRelaxation)
        .Field("maxSuspensionForce", &VehicleModel::maxSuspensionForce)
        .Field("frictionSlip", &VehicleModel::frictionSlip)
        .Field("rollInfluence", &VehicleModel::rollInfluence)
        .Field("engine", &VehicleModel::engine)
        .Field("gearbox", &VehicleModel::gearbox)
        .Field("brakeTorqueNm", &VehicleModel::brakeTorqueNm)
        .Field("handbrakeTorqueNm", &VehicleModel::handbrakeTorqueNm)
        .Field("steeringLockDeg", &VehicleModel::steeringLockDeg)
        .Field("steeringLockAtSpeedDeg", &VehicleModel::steeringLockAtSpeedDeg)
        .Field("steeringReductionSpeedKmh", &VehicleModel::steeringReductionSpeedKmh)
        .Field("steeringSpeedDegPerSec", &VehicleModel::steeringSpeedDegPerSec)
        .Field("dragArea", &VehicleModel::dragArea)
        .Field("rollingResistance", &VehicleModel::rollingResistance)
        .Field("engineBrakeNm", &VehicleModel::engineBrakeNm)
        .Field("drivetrainDragN", &VehicleModel::drivetrainDragN);
}

std::shared_ptr<const VehicleModelAsset> VehicleModelAsset::LoadAsset(AssetDatabase& assets, const std::string& name) {
    // The return type is spelled out because the body builds a non-const asset, which converts to
    // a pointer to const on return. Callers therefore share a model they can't alter through that
    // pointer.
    return assets.Cached<VehicleModelAsset>(name, [&]() -> std::shared_ptr<const VehicleModelAsset> {
        // The name is given without folder or extension: "coach" leads to "vehicles/coach.json".
        const std::string relative = "vehicles/" + name + ".json";
        if (!assets.Exists(relative)) throw LoadError("no vehicle model \"" + name + "\" (" + relative + ")");
        const std::string file = assets.Resolve(relative).string();
        auto asset = std::make_shared<VehicleModelAsset>();
        DataFileContext ctx(file, &assets);
        // Fills the model in place, so validation has to come after this call to see the values
        // from the file.
        RecordType<VehicleModel>::Get().Load(asset->model, assets.Document(relative), ctx);
        try {
            ValidateVehicleModel(asset->model);
        } catch (const std::invalid_argument& e) {
            // Validation knows nothing of files, so its message gets the resolved path put in
            // front and shows which file to correct. Exceptions of other types pass through
            // unchanged.
            throw LoadError(file + ": " + e.what());
        }
        return asset;
    });
}

}  // namespace busline
