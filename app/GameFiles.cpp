/*
 * Locates the game's data folder and the interface font. Both searches try a preferred place first
 * and report failure as an empty result instead of throwing for a missing folder, so the caller
 * must test for it.
 */
#include "GameFiles.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

namespace busline {
namespace {
namespace fs = std::filesystem;

bool HoldsScenes(const fs::path& dir) {
    std::error_code ec;
    // With the error code overload a missing or unreadable path counts as false rather than
    // throwing.
    return !dir.empty() && fs::is_regular_file(dir / "scenes" / "scenes.json", ec);
}

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : self.parent_path();
}

std::string FontconfigSans() {
    if (!FcInit()) return {};
    // The configuration serves this one look-up; FcFini frees it once the
    // patterns are gone (without it a piece of it is never freed).
    struct Fini {
        // Declared before the two patterns and so destroyed after them, on the early returns as
        // well.
        ~Fini() { FcFini(); }
    } fini;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")),
                                                                     &FcPatternDestroy);
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    // The text belongs to the matched pattern, so it is copied before match is freed.
    return std::string(reinterpret_cast<const char*>(file));
}
}  // namespace

fs::path FindAssetsFolder(const std::string& explicitDir) {
    // Taken as it stands; HoldsScenes tests only the installed folder.
    if (!explicitDir.empty()) return explicitDir;
    const fs::path beside = ExecutableFolder();
    if (beside.empty()) return {};
    // For /usr/games/busline, beside is /usr/games and this gives /usr/share/games/busline.
    const fs::path installed = beside.parent_path() / "share" / "games" / "busline";
    return HoldsScenes(installed) ? installed : fs::path{};
}

std::string FindFont(const fs::path& assetsDir) {
    std::error_code ec;
    std::vector<fs::path> shipped;
    for (const auto& entry : fs::directory_iterator(assetsDir / "fonts", ec)) {
        if (entry.path().extension() == ".ttf") shipped.push_back(entry.path());
    }
    // Directory order is unspecified; taking the smallest path gives the same font on every run.
    if (!shipped.empty()) return std::min_element(shipped.begin(), shipped.end())->string();
    return FontconfigSans();
}

}  // namespace busline
