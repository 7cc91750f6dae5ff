#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"

namespace busline {

class GameObject;
class Transform;

enum class Space { Self, World };

// Told when a transform's world pose changes: it moved, was re-parented, or
// one above it did. Called from inside the move, so it should only take note.
class TransformListener {
public:
    virtual void OnTransformMoved(Transform& moved) = 0;

protected:
    ~TransformListener() = default;
};

// Position, rotation and scale of an object relative to its parent. World values
// are derived through the parent chain on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    const std::shared_ptr<LifeToken>& lifeToken() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    // Both in one stamp of the subtree, for a mover that works out its local pose itself.
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
    }
    Vec3 localEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(QuatFromEulerDegrees(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return EulerDegreesFromQuat(rotation()); }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& e) { setRotation(QuatFromEulerDegrees(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);

    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world pose by default; with worldPositionStays false the local
    // values are kept and the world pose follows the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or a path "a/b/c" of names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;

    // Grows whenever this transform or one above it moves or is re-parented,
    // so systems mirroring poses (physics) can skip the ones that stood still.
    std::uint64_t hierarchyVersion() const;

    // A listener hears every later move until it is removed; it must be
    // removed before it goes away.
    void AddListener(TransformListener& listener);
    void RemoveListener(TransformListener& listener);

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void Touch();
    void StampSubtree(std::uint64_t stamp);

    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    std::vector<TransformListener*> listeners_;
};

}  // namespace busline
