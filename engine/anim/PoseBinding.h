#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "anim/PoseTrack.h"
#include "core/Ref.h"
#include "core/Transform.h"

namespace busline {

// Where the curves of a set of tracks land below one animated object, with
// the rest pose each target had when it was bound.
class PoseBinding {
public:
    using MissingPath = std::function<void(const std::string& path)>;

    // Resolves every path the tracks animate below `root`; `missing` hears
    // once about each path that names nothing.
    void Bind(Transform& root, const std::vector<const PoseTrack*>& tracks, const MissingPath& missing);
    void Clear() {
        targets_.clear();
        tracks_.clear();
        lastTrack_ = nullptr;
        bound_ = false;
    }
    bool bound() const { return bound_; }

    // Writes the track's pose at normalised time t. With restoreOthers, the
    // channels this track leaves alone return to their rest pose, so a limb
    // swung by one state does not stay swung in the next. A channel already
    // at its pose is left alone: a pose held still moves nothing.
    void Apply(const PoseTrack& track, float t, bool restoreOthers);
    // Puts every bound channel back to its rest pose.
    void RestoreRest();

private:
    struct Target {
        std::string path;
        Ref<Transform> transform;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool keysRotation = false;
        bool keysPosition = false;
        bool wroteRotation = false;
        bool wrotePosition = false;
        // The local pose the last Apply left it in.
        Vec3 leftPosition{0.0f};
        Quat leftRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The same track at the same time as the last Apply, with every target
    // still where it left it: that Apply would write nothing.
    bool Unchanged(const PoseTrack& track, float t, bool restoreOthers) const;
    void Write(const PoseTrack& track, float t, bool restoreOthers);
    Target* Find(const std::string& path);
    // Each bound track's curves' targets, in curve order, found once at Bind.
    const std::vector<int>* TargetsOf(const PoseTrack& track) const;

    std::vector<Target> targets_;
    std::vector<std::pair<const PoseTrack*, std::vector<int>>> tracks_;
    const PoseTrack* lastTrack_ = nullptr;
    float lastTime_ = 0.0f;
    bool lastRestored_ = false;
    bool bound_ = false;
};

// "" is the root itself, "a/b" an exact path, a plain name the first
// descendant of that name (depth first).
Transform* ResolvePosePath(Transform& root, const std::string& path);

}  // namespace busline
