/*
 * Loads one vehicle model by name, opening a fresh asset database for each call.
 */
#include "ShippedModels.h"

#include "core/AssetDatabase.h"
#include "vehicle/VehicleModelAsset.h"

namespace busline {

VehicleModel ShippedModel(const std::string& name) {
    AssetDatabase assets(BUSLINE_ASSETS_DIR);
    return VehicleModelAsset::LoadAsset(assets, name)->model;
}

}  // namespace busline
