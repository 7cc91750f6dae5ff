#pragma once

namespace busline {

// Named in every replay: a recording plays back only on the version that made it.
inline constexpr const char* kGameVersion = "0.15.0";

}  // namespace busline
