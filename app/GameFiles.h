#pragma once
#include <filesystem>
#include <string>

namespace busline {

// Where the game's data files are: the explicit folder, else the one laid
// out beside the executable (PREFIX/games/busline reads
// PREFIX/share/games/busline; the build tree links the same place to the
// sources). Empty when none holds a scene index.
std::filesystem::path FindAssetsFolder(const std::string& explicitDir);

// The font the interface draws with: one shipped in the data folder's
// fonts/, else fontconfig's sans-serif. Empty when there is none.
std::string FindFont(const std::filesystem::path& assetsDir);

}  // namespace busline
