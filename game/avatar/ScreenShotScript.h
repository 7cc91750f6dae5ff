#pragma once
#include <functional>
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Production captures: each release of the key F numbers a new screenshot
// ("Image 1.png", "Image 2.png", ...) and keeps the count in the store.
class ScreenShotScript : public Component {
public:
    static constexpr const char* kCaptureButton = "Screenshot";  // F

    // Saves the screen to the path; set by the app. Returns false on failure.
    std::function<bool(const std::string&)> capture;

    static std::string FileNameFor(int number) { return "Image " + std::to_string(number) + ".png"; }

    void Update() override;

    static void Describe(TypeBuilder<ScreenShotScript>&) {}

private:
    void TakeNext();
};

}  // namespace busline
