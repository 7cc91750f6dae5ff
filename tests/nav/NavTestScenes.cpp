/*
 * Builds walkable areas cut by wall boxes, and scratch folders whose process id suffix keeps
 * parallel test runs apart.
 */
#include "NavTestScenes.h"

#include <unistd.h>

namespace busline::test {

NavMeshInput WallWithGap(float y) {
    NavMeshInput input;
    input.AddWalkableRectangle({-10.0f, y, -10.0f}, {20.0f, 20.0f});
    // The rectangle takes a corner and full size, the box a centre and half extents: -2 ± 8 spans
    // x = -10 to 6.
    input.AddObstacleBox({-2.0f, y + 1.0f, 0.0f}, {8.0f, 1.0f, 0.2f});
    return input;
}

NavMeshInput Slalom() {
    NavMeshInput input;
    input.AddWalkableRectangle({-10.0f, 0.0f, -15.0f}, {20.0f, 30.0f});
    input.AddObstacleBox({-2.0f, 1.0f, -6.0f}, {8.0f, 1.0f, 0.2f});
    input.AddObstacleBox({2.0f, 1.0f, 0.0f}, {8.0f, 1.0f, 0.2f});
    input.AddObstacleBox({-2.0f, 1.0f, 6.0f}, {8.0f, 1.0f, 0.2f});
    return input;
}

NavMeshSettings SmallTiles() {
    NavMeshSettings settings;
    settings.tileSize = 8.0f;
    return settings;
}

NavMesh BuildWallScene() { return NavMeshBuilder(SmallTiles()).Build(WallWithGap()); }

TempFolder::TempFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / ("busline-nav-" + name + "-" + std::to_string(getpid()))) {
    // A process with the same id may have left files behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace busline::test
