#pragma once
// An engine over a temporary assets folder with the UI, audio and render
// types registered, plus helpers to build UI trees in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace busline::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture();
    ~UiFixture() override;

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    void Write(const std::string& relative, const std::string& text);

    // A root canvas at the 1280x720 reference resolution.
    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0.5f);
    // A child with a RectTransform placed by its pivot (centre) in reference pixels.
    GameObject& MakeRect(const std::string& name, GameObject& parent, Vec2 center, Vec2 size);

    std::filesystem::path root;

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace busline::test
