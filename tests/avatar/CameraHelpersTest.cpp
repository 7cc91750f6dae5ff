/*
 * Runs the camera and view components through whole engine frames and checks the poses, opacities
 * and log lines that come out. A typical test puts one component on a bare object, sets the input
 * axes once and ticks; the axis values hold from frame to frame, so an expected angle is the turn
 * per frame times the number of frames. Tables that need a clean start build a new world for each
 * row, while the glide, circling and fade-distance tests step a single world on through their
 * steps. Drags are tried both on the open screen and on a HUD button, where the view must stay
 * still.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AvatarFixture.h"
#include "avatar/CamMovement.h"
#include "avatar/CamRotate.h"
#include "avatar/CameraAngles.h"
#include "avatar/CameraOrbit.h"
#include "avatar/CloseCameraFade.h"
#include "avatar/MouseLook2.h"
#include "avatar/ScreenShotScript.h"
#include "frame/Progress.h"
#include "render/MeshRenderer.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace busline::test {
namespace {

using camera_angles::PitchOf;
using camera_angles::YawOf;

struct CameraWorld : AvatarWorld {
    // Counts exact frames where Run takes seconds, because many expected values below depend on
    // the number of ticks.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick(kFrame);
    }
    GameObject& Pivot(const Vec3& position = Vec3{0.0f}) {
        GameObject& pivot = world().Create("Pivot");
        pivot.transform().setPosition(position);
        return pivot;
    }
};

// A HUD button under the pointer at (100, 100) screen pixels, held down.
void PressHudButton(World& world) {
    // The press goes straight to the EventSystem and does not touch the input axes, so a test that
    // wants a drag on the HUD also has to set Mouse0 itself.
    auto& events = world.Create("EventSystem").AddComponent<EventSystem>();
    GameObject& canvas = world.Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& button = world.Create("Button", &canvas.transform());
    auto& rect = button.AddComponent<RectTransform>();
    // With both anchors on the same corner, anchoredPosition is measured from that corner and
    // sizeDelta is the button's full size, so the point (100, 100) falls inside it.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = {100.0f, 100.0f};
    rect.sizeDelta = {100.0f, 100.0f};
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    events.PointerDown({100.0f, 100.0f});
}

// ---- CameraOrbit ----------------------------------------------------------

struct OrbitCase {
    const char* name;
    // The mouse values are held for the given number of frames; yaw and pitch are the degrees
    // expected at the end.
    float mouseX, mouseY;
    int frames;
    float yaw, pitch;
};

TEST(CameraOrbit, DragTurnsItAndPitchStopsAtTheLimits) {
    // The turn is in proportion to the axis: -0.5 for 5 frames is 5 x -2 = -10 degrees. Pitch runs
    // against the sign of Mouse Y. In the limit rows 40 frames would add up to 160 degrees, well
    // past the stop at 80.
    const OrbitCase cases[] = {
        {"drag right", 1.0f, 0.0f, 5, 20.0f, 0.0f},   // 200 x 0.02 = 4 degrees a frame
        {"drag left", -0.5f, 0.0f, 5, -10.0f, 0.0f},
        {"drag down looks down", 0.0f, -1.0f, 10, 0.0f, 40.0f},
        {"down to the limit", 0.0f, -1.0f, 40, 0.0f, 80.0f},
        {"up to the limit", 0.0f, 1.0f, 40, 0.0f, -80.0f},
    };
    for (const OrbitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld w;
        GameObject& target = w.Pivot();
        GameObject& cam = w.Pivot({0, 0, -10});
        auto& orbit = cam.AddComponent<CameraOrbit>();
        orbit.target = target.transform();
        w.input().SetButton("Mouse0", true);
        w.input().SetAxis("Mouse X", c.mouseX, InputSource::Mouse);
        w.input().SetAxis("Mouse Y", c.mouseY, InputSource::Mouse);
        w.Frames(c.frames);
        EXPECT_NEAR(orbit.yaw(), c.yaw, 1e-3f);
        EXPECT_NEAR(orbit.pitch(), c.pitch, 1e-3f);
        // It sits on the orbit, looking at the point targetHeight above the target.
        const Transform& t = cam.transform();
        // The target stands at the origin, so the focus is the height alone. Below, a dot product
        // of 1 between two unit vectors means that they point the same way.
        const Vec3 focus = Vec3{0.0f, orbit.targetHeight, 0.0f};
        EXPECT_NEAR(glm::distance(t.position(), focus), orbit.currentZoom(), 1e-3f);
        EXPECT_NEAR(glm::dot(t.forward(), glm::normalize(focus - t.position())), 1.0f, 1e-4f);
        // Read back from the transform as well, since the component's own yaw and pitch could be
        // right while the rotation it sets is not.
        EXPECT_NEAR(YawOf(t.rotation()), c.yaw, 1e-2f);
        EXPECT_NEAR(PitchOf(t.rotation()), c.pitch, 1e-2f);
    }
}

TEST(CameraOrbit, ScrollZoomsWithinItsLimitsAndEasesTowardsTheZoom) {
    const struct {
        const char* name;
        float scroll;
        float settled;
    } cases[] = {{"in to the minimum", 1.0f, 0.6f}, {"out to the maximum", -1.0f, 20.0f}, {"still", 0.0f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld w;
        GameObject& cam = w.Pivot({0, 0, -10});
        auto& orbit = cam.AddComponent<CameraOrbit>();
        orbit.target = w.Pivot().transform();
        w.input().SetAxis("Mouse ScrollWheel", c.scroll, InputSource::Mouse);
        // One frame by itself, to catch the easing before the zoom has settled.
        w.Frames(1);
        if (c.scroll != 0.0f) {
            // The wanted zoom jumps, the camera follows at zoomDampening.
            EXPECT_NE(orbit.desiredZoom(), 10.0f);
            // The share per frame is 5 / 60, so the camera covers one twelfth of the gap to the
            // wanted zoom.
            EXPECT_NEAR(orbit.currentZoom(), glm::mix(10.0f, orbit.desiredZoom(), kFrame * 5.0f), 1e-3f);
        }
        // Once the wanted zoom rests at its limit, each frame leaves 11/12 of the gap, which is
        // about half a percent after 60 frames; 240 leave ample time for both the scrolling and
        // the easing.
        w.Frames(240);
        EXPECT_NEAR(orbit.desiredZoom(), c.settled, 1e-4f);
        EXPECT_NEAR(orbit.currentZoom(), c.settled, 0.01f);
    }
}

TEST(CameraOrbit, SwingsBehindTheTargetWhenItIsDrivenAndDoesNothingWithoutOne) {
    CameraWorld w;
    GameObject& target = w.Pivot();
    target.transform().setEulerAngles({0, 90, 0});
    GameObject& cam = w.Pivot({0, 0, -10});
    auto& orbit = cam.AddComponent<CameraOrbit>();
    orbit.target = target.transform();
    // No mouse button is held here: the forward stick alone has to bring the camera round to the
    // target's heading of 90 degrees.
    w.Stick(0.0f, 1.0f);
    w.Frames(1);
    // That is 90 x 3 / 60 = 4.5 degrees in the first frame. Each later frame takes the same share
    // of what is left, so the yaw nears 90 without passing it.
    EXPECT_NEAR(orbit.yaw(), 90.0f * 3.0f * kFrame, 1e-3f);  // rotationDampening x dt of the way
    w.Frames(300);
    EXPECT_NEAR(orbit.yaw(), 90.0f, 0.1f);

    // The stick is still pushed forward, so only the loss of the target can be what keeps the
    // camera in place.
    w.world().DestroyImmediate(target);
    const Vec3 before = cam.transform().position();
    w.Frames(5);
    EXPECT_EQ(cam.transform().position(), before);
}

TEST(CameraOrbit, ADragOnTheHudLeavesItAlone) {
    CameraWorld w;
    GameObject& cam = w.Pivot({0, 0, -10});
    auto& orbit = cam.AddComponent<CameraOrbit>();
    orbit.target = w.Pivot().transform();
    // Pressed before the first tick, so that no frame sees the drag without the HUD under it.
    PressHudButton(w.world());
    w.input().SetButton("Mouse0", true);
    w.input().SetAxis("Mouse X", 1.0f, InputSource::Mouse);
    w.input().SetAxis("Mouse ScrollWheel", 1.0f, InputSource::Mouse);
    w.Frames(5);
    EXPECT_EQ(orbit.yaw(), 0.0f);
    EXPECT_EQ(orbit.currentZoom(), 10.0f);  // the whole frame is skipped, zoom too
}

// ---- MouseLook2 -----------------------------------------------------------

TEST(MouseLook2, EachAxisModeTurnsOnlyItsAxesAndPitchIsLimited) {
    using Axes = MouseLook2::RotationAxes;
    // Full axis values turn the view 5 degrees a frame, so 3 frames give 15. Twenty frames would
    // give 100 degrees of pitch, and the last row expects the stop at 60 instead.
    const struct {
        const char* name;
        Axes axes;
        int frames;
        float yaw, rotationY;
    } cases[] = {
        {"both", Axes::MouseXAndY, 3, 15.0f, 15.0f},
        {"yaw only", Axes::MouseX, 3, 15.0f, 0.0f},
        {"pitch only", Axes::MouseY, 3, 0.0f, 15.0f},
        {"pitch stops at maximumY", Axes::MouseY, 20, 0.0f, 60.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld w;
        GameObject& head = w.Pivot();
        auto& look = head.AddComponent<MouseLook2>();
        look.axes = c.axes;
        w.input().SetButton("Mouse0", true);
        w.input().SetAxis("Mouse X", 1.0f, InputSource::Mouse);
        w.input().SetAxis("Mouse Y", 1.0f, InputSource::Mouse);
        w.Frames(c.frames);
        EXPECT_NEAR(look.currentRotationY(), c.rotationY, 1e-3f);
        EXPECT_NEAR(YawOf(head.transform().localRotation()), c.yaw, 1e-2f);
        EXPECT_NEAR(PitchOf(head.transform().localRotation()), -c.rotationY, 1e-2f);  // dragging up looks up
    }
}

TEST(MouseLook2, TurnsOnlyWhileThePrimaryButtonIsHeldAndFreezesItsBody) {
    CameraWorld w;
    GameObject& head = w.Pivot();
    auto& body = head.AddComponent<Rigidbody>();
    head.AddComponent<MouseLook2>();
    w.input().SetAxis("Mouse X", 1.0f, InputSource::Mouse);
    w.input().SetAxis("Mouse Y", 1.0f, InputSource::Mouse);
    // The axes move but no button is held: the view must stay, while the body's rotation is frozen
    // all the same, which keeps physics from turning it.
    w.Frames(5);
    EXPECT_TRUE(body.freezeRotationX && body.freezeRotationY && body.freezeRotationZ);
    EXPECT_NEAR(glm::dot(head.transform().forward(), kForward), 1.0f, 1e-6f);

    PressHudButton(w.world());  // held, but on the HUD
    w.input().SetButton("Mouse0", true);
    w.Frames(5);
    EXPECT_NEAR(glm::dot(head.transform().forward(), kForward), 1.0f, 1e-6f);
}

// ---- CamMovement ----------------------------------------------------------

TEST(CamMovement, ClosesAFixedShareOfTheGapEachFrame) {
    CameraWorld w;
    GameObject& goal = w.Pivot({10, 0, 0});
    goal.transform().setEulerAngles({0, 90, 0});
    GameObject& cam = w.Pivot();
    auto& glide = cam.AddComponent<CamMovement>();
    glide.newTransform = goal.transform();
    // At this speed each frame leaves 0.9 of the gap, so after n frames 0.9^n of it remains: x is
    // 1 after the first frame, about 6.86 after 11 and about 9.99 after 71. The turn is about y
    // alone, so the yaw closes by the same share.
    glide.speed = 6.0f;  // a tenth of the way per frame at 60 fps
    int total = 0;
    for (int frames : {1, 10, 60}) {
        w.Frames(frames);
        total += frames;
        SCOPED_TRACE(total);
        // Uses the running total, because the camera carries on from where the previous step left
        // it.
        const float left = std::pow(0.9f, static_cast<float>(total));
        EXPECT_NEAR(cam.transform().position().x, 10.0f * (1.0f - left), 1e-3f);
        EXPECT_NEAR(YawOf(cam.transform().rotation()), 90.0f * (1.0f - left), 0.05f);
    }
}

TEST(CamMovement, StaysWhereItIsWithoutAPose) {
    CameraWorld w;
    GameObject& cam = w.Pivot({1, 2, 3});
    // The speed is set so that the missing pose, and not a speed of zero, is what keeps the camera
    // still.
    cam.AddComponent<CamMovement>().speed = 6.0f;
    w.Frames(5);
    EXPECT_EQ(cam.transform().position(), Vec3(1, 2, 3));
}

// ---- CamRotate ------------------------------------------------------------

TEST(CamRotate, CirclesAtItsOwnHeightWithGameTimeAsTheAngle) {
    CameraWorld w;
    GameObject& target = w.Pivot({5, 0, -2});
    // Only the height of 4 lasts; x and z are replaced by the point on the circle round the
    // target.
    GameObject& cam = w.Pivot({0, 4, 0});
    auto& circle = cam.AddComponent<CamRotate>();
    circle.target = target.transform();
    for (int frames : {1, 47, 94, 188}) {  // about a quarter, half and a whole turn apart
        w.Frames(frames);
        // The angle in radians is the clock's time itself, so a full circle takes about 6.28 s of
        // game time. Reading the clock keeps the check in step with the component whatever the
        // frame count.
        const float t = static_cast<float>(w.engine->clock().time());
        SCOPED_TRACE(t);
        const Vec3 p = cam.transform().position();
        EXPECT_NEAR(p.x, 5.0f + std::sin(t) * 3.0f, 1e-3f);
        EXPECT_NEAR(p.y, 4.0f, 1e-5f);
        EXPECT_NEAR(p.z, -2.0f + std::cos(t) * 3.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(cam.transform().forward(), glm::normalize(Vec3{5, 0, -2} - p)), 1.0f, 1e-4f);
    }
}

// ---- CloseCameraFade ------------------------------------------------------

TEST(CloseCameraFade, FadesBetweenTheTwoDistancesAndHidesInside) {
    CameraWorld w;
    Camera& camera = w.MainCamera({0, 0, -5}, {0, 0, 0});
    GameObject& model = w.Pivot();
    auto& renderer = model.AddComponent<MeshRenderer>();
    model.AddComponent<CloseCameraFade>();
    // Opacity runs in a straight line from 0 at 1 m to 1 at 2 m, so 1.5 m gives 0.5 and 1.25 m
    // gives 0.25. The last row comes back from the hidden one, to show that the renderer is
    // switched on again.
    const struct {
        float distance;
        bool shown;
        float opacity;
    } cases[] = {
        {5.0f, true, 1.0f}, {2.0f, true, 1.0f}, {1.5f, true, 0.5f}, {1.25f, true, 0.25f},
        {1.0f, true, 0.0f},  // at hideDistance it is still drawn, fully clear
        {0.5f, false, 0.0f}, {3.0f, true, 1.0f},
    };
    // Has to come before the loop, as the check below needs a renderer that has not been faded
    // yet.
    w.Frames(1);
    EXPECT_FALSE(renderer.hasOwnMaterial());  // far away: the shared material is left alone
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // The model is at the origin, so the camera's offset along z is the distance.
        camera.transform().setPosition({0, 0, -c.distance});
        w.Frames(1);
        EXPECT_EQ(renderer.enabled(), c.shown);
        if (c.shown) {
            EXPECT_NEAR(renderer.currentMaterial().color.a, c.opacity, 1e-5f);
        }
    }
    // Fading may change the alpha only; the colour itself stays that of the default material.
    EXPECT_EQ(renderer.currentMaterial().color.r, Material::Default().color.r);
}

TEST(CloseCameraFade, AMissingReferenceIsReportedAndSwitchesItOff) {
    const struct {
        const char* name;
        bool withRenderer, withCamera;
        const char* message;
    } cases[] = {
        {"no renderer", false, true, "No renderer assigned. Please correct and restart."},
        {"no camera", true, false, "No camera assigned. Please correct and restart."},
        {"renderer checked first", false, false, "No renderer assigned. Please correct and restart."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld w;
        if (c.withCamera) w.MainCamera({0, 0, -5}, {0, 0, 0});
        GameObject& model = w.Pivot();
        if (c.withRenderer) model.AddComponent<MeshRenderer>();
        auto& fade = model.AddComponent<CloseCameraFade>();
        w.Frames(2);
        EXPECT_FALSE(fade.enabled());
        EXPECT_TRUE(w.engine->log().Contains(c.message));
        // No row sets a camera target, and that by itself must not be reported.
        EXPECT_FALSE(w.engine->log().Contains("No camera target assigned"));
    }
}

// ---- ScreenShotScript -----------------------------------------------------

struct ShotWorld : CameraWorld {
    // Base classes are built before members, so the engine and its world already exist when this
    // initialiser calls Pivot.
    ScreenShotScript& shots = Pivot().AddComponent<ScreenShotScript>();
    // The capture comes on release, so the button needs one frame seen as held and another seen as
    // let go.
    void TapF() {
        input().SetButton(ScreenShotScript::kCaptureButton, true);
        Frames(1);
        input().SetButton(ScreenShotScript::kCaptureButton, false);
        Frames(1);
    }
};

TEST(ScreenShotScript, EachReleaseOfFSavesTheNextNumberedImage) {
    ShotWorld w;
    std::vector<std::string> saved;
    // Records the path and reports success without writing an image.
    w.shots.capture = [&](const std::string& path) {
        saved.push_back(path);
        return true;
    };
    w.Frames(3);  // nothing held, nothing taken
    EXPECT_TRUE(saved.empty());
    w.TapF();
    w.TapF();
    EXPECT_EQ(saved, (std::vector<std::string>{"Image 1.png", "Image 2.png"}));
    // The stored number is that of the last image taken, so the next one would be 3.
    EXPECT_EQ(Progress::ImageName(), 2);
}

TEST(ScreenShotScript, TheNumberAdvancesEvenWhenNothingIsSaved) {
    const struct {
        const char* name;
        bool hasCapture;
        const char* logged;
    } cases[] = {
        {"no capture set", false, "no capture set, \"Image 6.png\" not saved"},
        {"capture fails", true, "could not save \"Image 6.png\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShotWorld w;
        // Set anew for each row, so both start from 5 and must arrive at 6 even though no image is
        // saved.
        Progress::SetImageName(5);  // continues from an earlier session
        if (c.hasCapture) w.shots.capture = [](const std::string&) { return false; };
        w.TapF();
        EXPECT_EQ(Progress::ImageName(), 6);
        EXPECT_TRUE(w.engine->log().Contains(c.logged));
    }
}

}  // namespace
}  // namespace busline::test
