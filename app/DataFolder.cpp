/*
 * Picks the folder for saved progress from the first source that yields one, without creating it
 * or checking that it exists.
 */
#include "DataFolder.h"

#include <cstdlib>

namespace busline {

std::filesystem::path ResolveDataFolder(const std::string& explicitDir) {
    if (!explicitDir.empty()) return explicitDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "busline";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "busline";
    }
    // With HOME unset or empty too, the place depends on the directory the game was started from.
    return std::filesystem::current_path() / "busline-data";
}

}  // namespace busline
