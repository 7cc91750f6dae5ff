#pragma once
#include "core/EngineSystem.h"

namespace busline {

class Engine;

// The window's size in pixels, as game code reads it (static, through the
// current engine). The window writes it when it opens or is resized; game
// code asks for a change with SetResolution and the window honours it.
class Screen : public EngineSystem {
public:
    static int width();
    static int height();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen);

    static Screen& Of(Engine& engine);

private:
    int width_ = 1280;
    int height_ = 720;
    bool fullScreen_ = false;
};

}  // namespace busline
