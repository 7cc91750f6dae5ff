#pragma once
#include <cstdint>
#include <memory>
#include <vector>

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

    // Changes whenever a static object comes, goes, moves or is filtered anew.
    std::uint64_t StaticsVersion() const { return staticsVersion_; }

    // Exactly one Bullet step of dt: no substeps, no interpolation.
    void Step(float dt);

    // Every object in the world, static ones too, in Bullet's own order.
    const std::vector<btCollisionObject*>& Objects() const { return objects_; }

private:
    struct Parts;
    const LayerMatrix& layers_;
    std::unique_ptr<Parts> parts_;
    // Bullet's object array as it would be with the static objects in it.
    std::vector<btCollisionObject*> objects_;
    std::uint64_t staticsVersion_ = 0;
};

}  // namespace busline::detail
