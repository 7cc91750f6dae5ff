/*
 * Copies vectors, rotations and poses component by component, with the same axes and scale on both
 * sides.
 */
#include "physics/internal/BulletConvert.h"

#include <btBulletDynamicsCommon.h>

namespace busline::detail {

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
btTransform ToBt(const Pose& pose) { return btTransform(ToBt(pose.rotation), ToBt(pose.position)); }
Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// This constructor takes w first, btQuaternion takes it last.
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
Pose ToPose(const btTransform& t) { return Pose{ToVec3(t.getOrigin()), ToQuat(t.getRotation())}; }

}  // namespace busline::detail
