#pragma once
// glm <-> Bullet conversions, declared without Bullet's headers.
#include "core/Math.h"
#include "physics/PhysicsTypes.h"

class btVector3;
class btQuaternion;
class btTransform;

namespace busline::detail {

btVector3 ToBt(const Vec3& v);
btQuaternion ToBt(const Quat& q);
btTransform ToBt(const Pose& pose);
Vec3 ToVec3(const btVector3& v);
Quat ToQuat(const btQuaternion& q);
Pose ToPose(const btTransform& t);

}  // namespace busline::detail
