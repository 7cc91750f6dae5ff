/*
 * Turns its object by dragging with the mouse, about one axis or both. Yaw is read back from the
 * local rotation on each drag, while pitch is kept in rotationY, so a pitch set from elsewhere is
 * replaced at the next drag that uses it.
 */
#include "avatar/MouseLook2.h"

#include <algorithm>

#include "avatar/CameraAngles.h"
#include "avatar/PointerOverInterface.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "hud/InputAxes.h"

namespace busline {

using namespace camera_angles;

void MouseLook2::Describe(TypeBuilder<MouseLook2>& t) {
    t.Field("axes", &MouseLook2::axes)
        .Field("sensitivityX", &MouseLook2::sensitivityX)
        .Field("sensitivityY", &MouseLook2::sensitivityY)
        .Field("minimumX", &MouseLook2::minimumX)
        .Field("maximumX", &MouseLook2::maximumX)
        .Field("minimumY", &MouseLook2::minimumY)
        .Field("maximumY", &MouseLook2::maximumY);
}

void MouseLook2::Start() {
    // Physics must not fight the drag for the body's rotation.
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetFreezeRotation(true, true, true);
}

void MouseLook2::Update() {
    const InputAxes& input = InputAxes::Of(world().engine());
    if (!input.GetButton("Mouse0") || PointerOverInterface(world())) return;
    Transform& self = transform();
    const float localYaw = YawOf(self.localRotation());
    switch (axes) {
        case RotationAxes::MouseXAndY:
            AddPitch(input.GetAxis("Mouse Y"));
            // rotationY grows as the mouse moves up, but FromPitchYaw looks down for positive
            // pitch, hence the minus.
            self.setLocalRotation(FromPitchYaw(-rotationY, localYaw + input.GetAxis("Mouse X") * sensitivityX));
            break;
        case RotationAxes::MouseX:
            self.Rotate({0.0f, input.GetAxis("Mouse X") * sensitivityX, 0.0f}, Space::Self);
            break;
        case RotationAxes::MouseY:
            AddPitch(input.GetAxis("Mouse Y"));
            // Passes the yaw through unchanged, since the whole local rotation is replaced.
            self.setLocalRotation(FromPitchYaw(-rotationY, localYaw));
            break;
    }
}

void MouseLook2::AddPitch(float mouseY) {
    // Limits the stored sum itself, so after pushing past a limit the view turns back at once when
    // the mouse reverses.
    rotationY = std::clamp(rotationY + mouseY * sensitivityY, minimumY, maximumY);
}

}  // namespace busline
