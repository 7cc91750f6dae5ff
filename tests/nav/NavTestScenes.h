#pragma once
// Small worlds the nav tests walk in.
#include <filesystem>
#include <string>

#include "nav/NavMesh.h"
#include "nav/NavMeshBuilder.h"

namespace busline::test {

// A 20 m square at height y, centred on the origin, cut by a wall along z = 0
// from x = -10 to 6: the only way across is the 4 m gap at x in [6, 10].
NavMeshInput WallWithGap(float y = 0.0f);
// 8 m tiles, so every scene crosses tile seams.
NavMeshSettings SmallTiles();
NavMesh BuildWallScene();
// A 20 x 30 m field with three walls whose gaps alternate east, west, east: a
// path through it turns at least six times.
NavMeshInput Slalom();

inline constexpr float kWallGapStart = 6.0f;

// A folder under the system temp dir, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace busline::test
