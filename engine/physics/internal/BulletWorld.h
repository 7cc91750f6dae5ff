#pragma once
#include <memory>

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace busline {
class LayerMatrix;
}

namespace busline::detail {

// Owns Bullet's object graph (configuration, dispatcher, broadphase, solver,
// world) and decides which objects may pair up at all.
class BulletWorld {
public:
    explicit BulletWorld(const LayerMatrix& layers);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& World();
    const btDiscreteDynamicsWorld& World() const;
    const LayerMatrix& Layers() const { return layers_; }

    void Add(btCollisionObject& object);
    void Remove(btCollisionObject& object);
    // Drops the object's pairs so the filter judges them again; also after its shape changed.
    void Refilter(btCollisionObject& object);
    // After a teleport: static objects are not re-bounded by the step itself.
    void UpdateBounds(btCollisionObject& object);

    // Exactly one Bullet step of dt: no substeps, no interpolation.
    void Step(float dt);

private:
    struct Parts;
    const LayerMatrix& layers_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace busline::detail
