#pragma once
#include <filesystem>
#include <string>

namespace busline {

// Where saved progress lives: the explicit folder, else $XDG_DATA_HOME/busline
// (only when absolute), else ~/.local/share/busline.
std::filesystem::path ResolveDataFolder(const std::string& explicitDir);

}  // namespace busline
