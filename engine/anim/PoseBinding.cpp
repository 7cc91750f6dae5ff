#include "anim/PoseBinding.h"

#include "core/GameObject.h"

namespace busline {
namespace {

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
    Clear();
    for (const PoseTrack* track : tracks) {
        for (const PoseCurve& curve : track->curves) {
            Target* target = Find(curve.path);
            if (!target) {
                Transform* t = ResolvePosePath(root, curve.path);
                if (!t && missing) missing(curve.path);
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
            target->keysRotation = target->keysRotation || !curve.rotation.empty();
            target->keysPosition = target->keysPosition || !curve.position.empty();
        }
    }
    bound_ = true;
}

PoseBinding::Target* PoseBinding::Find(const std::string& path) {
    for (auto& t : targets_) {
        if (t.path == path) return &t;
    }
    return nullptr;
}

void PoseBinding::Apply(const PoseTrack& track, float t, bool restoreOthers) {
    for (auto& target : targets_) target.wroteRotation = target.wrotePosition = false;
    for (const PoseCurve& curve : track.curves) {
        Target* target = Find(curve.path);
        if (!target || !target->transform) continue;
        if (!curve.rotation.empty()) {
            target->transform->setLocalRotation(target->restRotation *
                                                QuatFromEulerDegrees(PoseTrack::Sample(curve.rotation, t)));
            target->wroteRotation = true;
        }
        if (!curve.position.empty()) {
            target->transform->setLocalPosition(target->restPosition + PoseTrack::Sample(curve.position, t));
            target->wrotePosition = true;
        }
    }
    if (!restoreOthers) return;
    for (auto& target : targets_) {
        if (!target.transform) continue;
        if (target.keysRotation && !target.wroteRotation) target.transform->setLocalRotation(target.restRotation);
        if (target.keysPosition && !target.wrotePosition) target.transform->setLocalPosition(target.restPosition);
    }
}

void PoseBinding::RestoreRest() {
    for (auto& target : targets_) {
        if (!target.transform) continue;
        if (target.keysRotation) target.transform->setLocalRotation(target.restRotation);
        if (target.keysPosition) target.transform->setLocalPosition(target.restPosition);
    }
}

}  // namespace busline
