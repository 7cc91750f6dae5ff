/*
 * Keeps each pose as local position, rotation and scale and derives world values by walking up the
 * parents on every read. World-space setters convert into the parent's space and then call Touch,
 * which stamps the whole subtree and tells its listeners. Reparenting has to keep the parent
 * pointer, the parent's child list and the stamps in step.
 */
#include "core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "core/GameObject.h"

namespace busline {

const std::shared_ptr<LifeToken>& Transform::lifeToken() const { return owner_.lifeToken(); }

Mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation, as glm multiplies column vectors from
    // the left.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->localToWorldMatrix() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// Multiplies scales per axis and ignores rotation, so under a rotated parent with uneven scale it
// is an approximation.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p;
    Touch();
}

void Transform::setRotation(const Quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

namespace {
// One counter for every transform: a change anywhere gets a stamp newer than
// all before it. A move stamps the whole subtree, whose world poses it moved,
// so reading the stamp (every collider, every step) walks nothing.
std::uint64_t g_changeStamp = 0;

}  // namespace

void Transform::Touch() { StampSubtree(++g_changeStamp); }

void Transform::StampSubtree(std::uint64_t stamp) {
    version_ = stamp;
    // Listeners hear of the move before the children get the new stamp. A callback must not remove
    // listeners from this transform, as the loop is still walking the list.
    for (TransformListener* listener : listeners_) listener->OnTransformMoved(*this);
    for (Transform* child : children_) child->StampSubtree(stamp);
}

std::uint64_t Transform::hierarchyVersion() const { return version_; }

void Transform::AddListener(TransformListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void Transform::RemoveListener(TransformListener& listener) { std::erase(listeners_, &listener); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    // One stamp of the subtree for both: physics moves every body this way each step.
    localPosition_ = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }

void Transform::Translate(const Vec3& delta, Space space) {
    // Self turns delta by the rotation but does not scale it: after a 90 degree turn about Y, (0,
    // 0, 1) moves along +X.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat delta = QuatFromEulerDegrees(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * delta);
    } else {
        setRotation(delta * rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // With point at the origin, axis Y and 90 degrees, (0, 0, 2) goes to (2, 0, 0). The axis is in
    // world space and must not be zero, as it is normalized.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    // glm's quatLookAt looks down -Z; our forward is +Z.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
    const bool wasActive = owner_.activeInHierarchy();
    // Read while the old parent is still attached; afterwards these would give the pose under the
    // new one.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    Touch();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent of -2 gives 6 / 2 * -1 = -3, and -2 * -3 is 6 again. The
        // floor avoids dividing by zero; a zero parent axis gives 0, as its sign is 0.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale);
        Touch();
    }
    owner_.OnHierarchyActivityMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Walks down one name at a time, so "Arm/Hand" takes the first child named Arm and then its child
// Hand. It does not go back to try a second Arm. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->owner_.name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// True for the transform itself as well as for any ancestor above it.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace busline
