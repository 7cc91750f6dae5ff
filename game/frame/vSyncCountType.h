#pragma once

namespace busline {

// Vertical sync as the engine's vSyncCount takes it: refreshes per frame.
enum class vSyncCountType { DontvSync = 0, EqualOfRefreshRate = 1, HalfOfRefreshRate = 2 };

}  // namespace busline
