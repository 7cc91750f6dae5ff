#pragma once
#include <string>
#include <vector>

#include "core/FieldCodec.h"
#include "core/LoadContext.h"
#include "core/Math.h"

namespace busline {

// One key of a curve: a value at a normalised time 0..1 of the clip or state.
struct PoseKey {
    float time = 0.0f;
    Vec3 value{0.0f};
};

// The keyed local rotation (Euler degrees) and/or local position of one
// transform, named by its path below the animated object ("" is the object
// itself, "Hinge" any descendant of that name, "Body/ArmL" an exact path).
// Keys are offsets from the transform's rest pose (its local pose when it was
// bound), so one controller fits every model with the same part names: a
// rotation key turns the part from its rest orientation, a position key moves
// it from its rest position, and all-zero keys leave it at rest.
struct PoseCurve {
    std::string path;
    std::vector<PoseKey> rotation;
    std::vector<PoseKey> position;
};

// The visible motion of a state or clip over its normalised time.
struct PoseTrack {
    std::vector<PoseCurve> curves;

    bool empty() const { return curves.empty(); }
    // Linear between keys, held flat before the first and after the last.
    static Vec3 Sample(const std::vector<PoseKey>& keys, float normalizedTime);
    // Reads the data-file form: [{"path": "Hinge", "rotation": [{"t": 0, "value": [0, 0, 0]}, ...]}, ...].
    static PoseTrack Read(const Json& j, LoadContext& ctx);
};

}  // namespace busline
