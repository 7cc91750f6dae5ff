/*
 * Connects pose curves to transforms and writes sampled poses as offsets from a rest pose. Bind
 * resolves each distinct path into one shared target and notes which target each curve uses. Apply
 * skips work when nothing differs from last time, otherwise Write sets the channels and the
 * resulting local poses are recorded for the next comparison. Tracks are recognised by address, so
 * they must stay in place, with their curves unchanged, while bound.
 */
#include "anim/PoseBinding.h"

#include <algorithm>

#include "core/GameObject.h"

namespace busline {
namespace {

// A deep match under an earlier child wins over a direct child that comes later: with children
// Body and Hinge, a Hinge inside Body is returned first.
Transform* FindDescendant(const Transform& parent, const std::string& name) {
    for (Transform* child : parent.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

Transform* ResolvePosePath(Transform& root, const std::string& path) {
    if (path.empty()) return &root;
    if (path.find('/') != std::string::npos) return root.Find(path);
    return FindDescendant(root, path);
}

void PoseBinding::Bind(Transform& root, const std::vector<const PoseTrack*>& tracks, const MissingPath& missing) {
    // Rest poses are read from the transforms as they stand now, so binding again while a pose is
    // applied makes that pose the new rest.
    Clear();
    for (const PoseTrack* track : tracks) {
        std::vector<int> curveTargets;
        for (const PoseCurve& curve : track->curves) {
            Target* target = Find(curve.path);
            if (!target) {
                Transform* t = ResolvePosePath(root, curve.path);
                if (!t && missing) missing(curve.path);
                // A path that names nothing still gets a target, with a null transform. Later
                // curves with the same path then find it, so it is reported once, and every curve
                // keeps a valid index.
                Target fresh;
                fresh.path = curve.path;
                if (t) {
                    fresh.transform = t;
                    fresh.restPosition = t->localPosition();
                    fresh.restRotation = t->localRotation();
                }
                targets_.push_back(std::move(fresh));
                target = &targets_.back();
            }
            // The flags add up over all tracks, which lets Write restore a channel that only some
            // other track keys.
            target->keysRotation = target->keysRotation || !curve.rotation.empty();
            target->keysPosition = target->keysPosition || !curve.position.empty();
            // An index is kept because a pointer would dangle once targets_ grows and reallocates.
            curveTargets.push_back(static_cast<int>(target - targets_.data()));
        }
        tracks_.emplace_back(track, std::move(curveTargets));
    }
    bound_ = true;
}

const std::vector<int>* PoseBinding::TargetsOf(const PoseTrack& track) const {
    for (const auto& [bound, targets] : tracks_)
        if (bound == &track) return &targets;
    return nullptr;
}

PoseBinding::Target* PoseBinding::Find(const std::string& path) {
    for (auto& t : targets_) {
        if (t.path == path) return &t;
    }
    return nullptr;
}

namespace {
// Writes only what changes: each write stamps the transform's whole subtree.
void SetRotation(Transform& t, const Quat& q) {
    if (glm::normalize(q) != t.localRotation()) t.setLocalRotation(q);
}
void SetPosition(Transform& t, const Vec3& p) {
    if (p != t.localPosition()) t.setLocalPosition(p);
}
}  // namespace

bool PoseBinding::Unchanged(const PoseTrack& track, float t, bool restoreOthers) const {
    if (&track != lastTrack_ || t != lastTime_ || restoreOthers != lastRestored_) return false;
    // Targets this track does not key are compared too, so a move made elsewhere leads to a full
    // write. The comparison is exact, without a tolerance.
    return std::all_of(targets_.begin(), targets_.end(), [](const Target& target) {
        return !target.transform ||
               (target.transform->localRotation() == target.leftRotation && target.transform->localPosition() == target.leftPosition);
    });
}

void PoseBinding::Apply(const PoseTrack& track, float t, bool restoreOthers) {
    if (Unchanged(track, t, restoreOthers)) return;
    Write(track, t, restoreOthers);
    lastTrack_ = &track;
    lastTime_ = t;
    lastRestored_ = restoreOthers;
    for (auto& target : targets_) {
        if (!target.transform) continue;
        // The pose is read back from the transform, not taken from the computed value, so the
        // exact comparison in Unchanged matches what the transform really holds.
        target.leftRotation = target.transform->localRotation();
        target.leftPosition = target.transform->localPosition();
    }
}

void PoseBinding::Write(const PoseTrack& track, float t, bool restoreOthers) {
    for (auto& target : targets_) target.wroteRotation = target.wrotePosition = false;
    const std::vector<int>* bound = TargetsOf(track);
    for (std::size_t c = 0; c < track.curves.size(); ++c) {
        const PoseCurve& curve = track.curves[c];
        // Entry c of the bound list belongs to curve c. A track that was not part of Bind falls
        // back to a lookup by path.
        Target* target = bound ? &targets_[static_cast<std::size_t>((*bound)[c])] : Find(curve.path);
        if (!target || !target->transform) continue;
        if (!curve.rotation.empty()) {
            // With the rest rotation on the left, the key turns the part about its own rest axes,
            // and a zero key gives the rest rotation.
            SetRotation(*target->transform, target->restRotation * QuatFromEulerDegrees(PoseTrack::Sample(curve.rotation, t)));
            target->wroteRotation = true;
        }
        if (!curve.position.empty()) {
            SetPosition(*target->transform, target->restPosition + PoseTrack::Sample(curve.position, t));
            target->wrotePosition = true;
        }
    }
    if (!restoreOthers) return;
    // This waits until all curves are written, because two curves may share a path, one keying
    // rotation and the other position.
    for (auto& target : targets_) {
        if (!target.transform) continue;
        if (target.keysRotation && !target.wroteRotation) SetRotation(*target.transform, target.restRotation);
        if (target.keysPosition && !target.wrotePosition) SetPosition(*target.transform, target.restPosition);
    }
}

// The record of the last Apply is kept. If this moves a target away from the pose left there, the
// next Apply sees the difference and writes again.
void PoseBinding::RestoreRest() {
    for (auto& target : targets_) {
        if (!target.transform) continue;
        if (target.keysRotation) target.transform->setLocalRotation(target.restRotation);
        if (target.keysPosition) target.transform->setLocalPosition(target.restPosition);
    }
}

}  // namespace busline
