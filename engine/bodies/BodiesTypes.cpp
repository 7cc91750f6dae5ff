/*
 * Adds the rigid body and the collider types to the registry under their class names, the abstract
 * Collider among them.
 */
#include "bodies/BodiesTypes.h"

#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"

namespace busline {

void RegisterBodiesTypes(TypeRegistry& types) {
    types.Add<Rigidbody>("Rigidbody");
    types.Add<Collider>("Collider");
    types.Add<BoxCollider>("BoxCollider");
    types.Add<SphereCollider>("SphereCollider");
    types.Add<CapsuleCollider>("CapsuleCollider");
    types.Add<MeshCollider>("MeshCollider");
}

}  // namespace busline
