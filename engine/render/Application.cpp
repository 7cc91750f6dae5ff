/*
 * Passes each call on to Engine::Current() and keeps no state of its own.
 */
#include "render/Application.h"

#include <algorithm>

#include "core/Engine.h"

namespace busline {

int Application::targetFrameRate() { return Engine::Current().targetFrameRate; }

// Zero and negative rates are all stored as -1, so readers have one value for unlimited.
void Application::setTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps <= 0 ? -1 : fps; }

int Application::vSyncCount() { return Engine::Current().vSyncCount; }

void Application::setVSyncCount(int count) { Engine::Current().vSyncCount = std::clamp(count, 0, 4); }

void Application::Quit(int exitCode) { Engine::Current().RequestQuit(exitCode); }

}  // namespace busline
