/*
 * Checks that a baked NavMesh survives Serialize and Deserialize, or Save and Load, unchanged, and
 * that damaged input is refused with a NavMeshError. The fixture bakes the wall scene and keeps
 * its bytes; the damage tests write altered copies into a temporary folder and load them. Meshes
 * are compared by the paths they return as well as by their bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "NavTestScenes.h"

namespace busline {
namespace {

using test::TempFolder;

// Start and end points on both sides of the wall, so each path has to cross from one side to the
// other.
const struct {
    Vec3 from, to;
} kQueries[] = {
    {{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}},
    {{-9.0f, 0.0f, -9.0f}, {9.0f, 0.0f, 9.0f}},
    {{8.0f, 0.0f, -1.0f}, {-7.0f, 0.0f, 2.0f}},
};

void ExpectSamePaths(const NavMesh& a, const NavMesh& b) {
    for (const auto& q : kQueries) {
        const NavPath pa = a.FindPath(q.from, q.to), pb = b.FindPath(q.from, q.to);
        ASSERT_EQ(pa.status, pb.status);
        ASSERT_EQ(pa.corners.size(), pb.corners.size());
        // Compares raw bytes, so corners must match bit for bit and not just within a tolerance.
        // The size check before it keeps the read inside both buffers.
        EXPECT_EQ(std::memcmp(pa.corners.data(), pb.corners.data(), pa.corners.size() * sizeof(Vec3)), 0)
            << "corners differ after the round trip";
    }
}

void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    // The stream is closed when the function returns, so the bytes are written out before the
    // caller loads the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Loading must fail with a NavMeshError that names the file.
void ExpectLoadError(const std::filesystem::path& path, const std::string& situation) {
    try {
        // Only NavMeshError is caught. Any other exception type leaves the helper and fails the
        // test.
        NavMesh::Load(path);
        ADD_FAILURE() << situation << ": loaded without complaint";
    } catch (const NavMeshError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << situation << ": " << e.what();
    }
}

// gtest makes a new fixture per test, so each one bakes its own mesh. The order of the members
// matters: bytes_ is initialised from mesh_ and must stay below it.
class NavMeshBake : public ::testing::Test {
protected:
    NavMesh mesh_ = test::BuildWallScene();
    std::vector<std::byte> bytes_ = mesh_.Serialize();
    TempFolder folder_{"bake"};
};

TEST_F(NavMeshBake, RoundTripInMemoryGivesIdenticalPaths) {
    const NavMesh loaded = NavMesh::Deserialize(bytes_);
    EXPECT_EQ(loaded.TileCount(), mesh_.TileCount());
    EXPECT_EQ(loaded.PolygonCount(), mesh_.PolygonCount());
    EXPECT_EQ(loaded.SourceHash(), mesh_.SourceHash());
    ExpectSamePaths(mesh_, loaded);
    EXPECT_EQ(loaded.Serialize(), bytes_) << "a reloaded mesh bakes to the same bytes";
}

TEST_F(NavMeshBake, SaveAndLoadThroughAFile) {
    const auto path = folder_.Path() / "city.navmesh";
    mesh_.Save(path);
    mesh_.Save(path);  // replacing an existing bake
    ExpectSamePaths(mesh_, NavMesh::Load(path));
    // Saving must not leave its temporary file beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(NavMeshBake, TruncatedFileIsAClearError) {
    // The cuts range from an empty file to one that lacks only its last byte.
    for (const std::size_t keep : {std::size_t{0}, std::size_t{3}, std::size_t{20}, std::size_t{64}, bytes_.size() / 2,
                                   bytes_.size() - 9, bytes_.size() - 1}) {
        const auto path = folder_.Path() / ("cut-" + std::to_string(keep) + ".navmesh");
        WriteFile(path, std::span(bytes_).first(keep));
        ExpectLoadError(path, "kept " + std::to_string(keep) + " bytes");
    }
}

TEST_F(NavMeshBake, CorruptedByteIsAClearError) {
    // Tag, version, source hash, height offset, tile grid, tile data, checksum.
    for (const std::size_t at : {std::size_t{0}, std::size_t{5}, std::size_t{9}, std::size_t{17}, std::size_t{30},
                                 bytes_.size() / 2, bytes_.size() - 3}) {
        std::vector<std::byte> bad = bytes_;
        // XOR with a non-zero value changes the byte whatever it held before.
        bad[at] ^= std::byte{0x5a};
        const auto path = folder_.Path() / ("flip-" + std::to_string(at) + ".navmesh");
        WriteFile(path, bad);
        ExpectLoadError(path, "byte " + std::to_string(at) + " flipped");
    }
}

TEST_F(NavMeshBake, ForeignOrMissingFilesAreClearErrors) {
    const auto text = folder_.Path() / "notes.txt";
    std::ofstream(text) << "not a navmesh at all, just some words that are long enough";
    ExpectLoadError(text, "a text file");
    ExpectLoadError(folder_.Path() / "missing.navmesh", "a missing file");

    const auto target = folder_.Path() / "no-such-dir" / "x.navmesh";
    try {
        mesh_.Save(target);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const NavMeshError& e) {
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
}

TEST_F(NavMeshBake, DeserializeNamesItsSource) {
    try {
        // There is no file here, so the caller's label must appear in the message in place of a
        // path.
        NavMesh::Deserialize(std::span(bytes_).first(10), "cache entry 42");
        ADD_FAILURE();
    } catch (const NavMeshError& e) {
        EXPECT_NE(std::string(e.what()).find("cache entry 42"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("truncated"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace busline
