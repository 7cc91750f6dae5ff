#pragma once

namespace busline {

// Application-wide switches that live on the current engine.
class Application {
public:
    // -1: as fast as possible (or the display's rate with vSync).
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    // 0 off, 1 every refresh, 2 every second refresh.
    static int vSyncCount();
    static void setVSyncCount(int count);
    static void Quit(int exitCode = 0);
};

}  // namespace busline
