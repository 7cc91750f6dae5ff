/*
 * Packs a live Detour navmesh into one flat byte buffer and rebuilds it from such a buffer.
 * EncodeBake collects the occupied tiles first, then writes the fixed fields, the tile bytes and a
 * closing checksum. DecodeBake reads the fields back in the same order, so a change to one
 * function needs the matching change in the other. It settles the total length and checksum before
 * acting on the grid parameters, then checks each tile's layout before Detour receives it.
 * Failures leave through ByteReader::Fail, which puts the source name into the exception.
 */
#include "nav/NavMeshFormat.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cmath>
#include <cstring>
#include <string>

#include "nav/Fnv1a.h"

namespace busline {

namespace {

constexpr char kMagic[4] = {'B', 'N', 'A', 'V'};
constexpr uint32_t kVersion = 1;
constexpr int kMaxTileCountLimit = 1 << 22;  // what 32-bit polygon refs can address

class ByteWriter {
public:
    // Copies the object's raw memory, so T must be trivially copyable and hold no pointers. An
    // array binds with its full type: kMagic goes out as exactly four bytes, with no length or
    // terminator.
    template <typename T>
    void Put(const T& value) {
        const auto* p = reinterpret_cast<const std::byte*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    void PutBytes(std::span<const std::byte> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::byte>& Bytes() { return bytes_; }

private:
    std::vector<std::byte> bytes_;
};

// A cursor over bytes it does not own: both the buffer and the source name must outlive the reader
// and the spans it returns. pos_ never passes the end of the buffer.
class ByteReader {
public:
    ByteReader(std::span<const std::byte> bytes, std::string_view source) : bytes_(bytes), source_(source) {}

    template <typename T>
    T Get(const char* what) {
        T value;
        // Tile data can have any length, so a field may start at an unaligned address; memcpy
        // reads it correctly where a pointer cast might not.
        std::memcpy(&value, GetBytes(sizeof(T), what).data(), sizeof(T));
        return value;
    }

    std::span<const std::byte> GetBytes(std::size_t count, const char* what) {
        // Compares with what is left instead of testing pos_ + count, since that sum could wrap
        // for a huge count. The subtraction cannot wrap because pos_ stays within the buffer.
        if (count > bytes_.size() - pos_) {
            Fail("truncated at byte " + std::to_string(pos_) + " while reading " + what + " (" + std::to_string(count) +
                 " bytes wanted, " + std::to_string(bytes_.size() - pos_) + " left)");
        }
        auto out = bytes_.subspan(pos_, count);
        pos_ += count;
        return out;
    }

    std::span<const std::byte> Rest() const { return bytes_.subspan(pos_); }

    [[noreturn]] void Fail(const std::string& why) const {
        throw NavMeshError("navmesh bake '" + std::string(source_) + "': " + why);
    }

private:
    std::span<const std::byte> bytes_;
    std::string_view source_;
    std::size_t pos_ = 0;
};

uint64_t Checksum(std::span<const std::byte> bytes) { return Fnv1a().AddBytes(bytes).Value(); }

// dtNavMesh::addTile trusts the layout blindly; check that the counts in the tile
// header account for exactly the bytes we have.
std::string CheckTileLayout(std::span<const std::byte> data, int maxPolys) {
    dtMeshHeader h;
    if (data.size() < sizeof(h)) return "shorter than a tile header";
    // Works on a copy because the tile may sit at any alignment inside the file.
    std::memcpy(&h, data.data(), sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not Detour tile data";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int count : counts) {
        // A negative count would turn into an enormous size_t in the sum below, and the upper
        // bound keeps the products small enough for 64-bit arithmetic.
        if (count < 0 || count > (1 << 24)) return "impossible element count";
    }
    if (h.polyCount > maxPolys) return "more polygons than the mesh allows";
    // Detour pads each section of a tile to a multiple of four bytes. A section of 10 bytes
    // becomes (10 + 3) & ~3 = 12, while one of 12 stays 12.
    auto block = [](std::size_t elementSize, int count) {
        return (elementSize * static_cast<std::size_t>(count) + 3) & ~std::size_t{3};
    };
    const std::size_t expected =
        block(sizeof(dtMeshHeader), 1) + block(sizeof(float) * 3, h.vertCount) + block(sizeof(dtPoly), h.polyCount) +
        block(sizeof(dtLink), h.maxLinkCount) + block(sizeof(dtPolyDetail), h.detailMeshCount) +
        block(sizeof(float) * 3, h.detailVertCount) + block(4, h.detailTriCount) +
        block(sizeof(dtBVNode), h.bvNodeCount) + block(sizeof(dtOffMeshConnection), h.offMeshConCount);
    if (expected != data.size()) return "size does not match its header";
    return {};
}

// Runs before the parameters reach Detour. The isfinite tests also stop infinity, which would pass
// the greater-than-zero comparisons. A positive maxTiles is what makes DecodeBake's later cast to
// unsigned valid.
void CheckParams(const dtNavMeshParams& params, const ByteReader& reader) {
    const bool sane = std::isfinite(params.orig[0]) && std::isfinite(params.orig[1]) && std::isfinite(params.orig[2]) &&
                      std::isfinite(params.tileWidth) && std::isfinite(params.tileHeight) && params.tileWidth > 0.0f &&
                      params.tileHeight > 0.0f && params.maxTiles > 0 && params.maxTiles <= kMaxTileCountLimit &&
                      params.maxPolys > 0;
    if (!sane) reader.Fail("tile grid parameters are out of range");
}

}  // namespace

std::vector<std::byte> EncodeBake(const dtNavMesh& mesh, float heightOffset, uint64_t sourceHash) {
    // The tiles go into their own buffer because their number and total size are written ahead of
    // them and are known only after the loop.
    ByteWriter payload;
    uint32_t tileCount = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // getMaxTiles counts slots, not loaded tiles; a slot without a header is empty and is left
        // out.
        if (!tile || !tile->header || tile->dataSize <= 0) continue;
        // The reference carries the tile's slot and salt. Handing it back to addTile restores
        // both, so polygon references stay the same after a reload. It is widened to 64 bits
        // because dtTileRef may be narrower.
        payload.Put(static_cast<uint64_t>(mesh.getTileRef(tile)));
        payload.Put(static_cast<uint32_t>(tile->dataSize));
        payload.PutBytes({reinterpret_cast<const std::byte*>(tile->data), static_cast<std::size_t>(tile->dataSize)});
        ++tileCount;
    }

    const dtNavMeshParams& params = *mesh.getParams();
    ByteWriter file;
    file.Put(kMagic);
    file.Put(kVersion);
    file.Put(sourceHash);
    file.Put(heightOffset);
    file.Put(params);
    file.Put(tileCount);
    file.Put(static_cast<uint64_t>(payload.Size()));
    file.PutBytes(payload.Bytes());
    // The argument is computed before Put appends anything, so the checksum covers the tag through
    // the last tile byte but not itself.
    file.Put(Checksum(file.Bytes()));
    // Bytes() returns a reference, so without the move the whole buffer would be copied.
    return std::move(file.Bytes());
}

BakeContents DecodeBake(std::span<const std::byte> bytes, std::string_view sourceName) {
    ByteReader reader(bytes, sourceName);
    char magic[4];
    std::memcpy(magic, reader.GetBytes(sizeof(magic), "the file tag").data(), sizeof(magic));
    if (std::memcmp(magic, kMagic, sizeof(magic)) != 0) reader.Fail("not a navmesh bake (wrong file tag)");
    const auto version = reader.Get<uint32_t>("the version");
    if (version != kVersion) {
        reader.Fail("format version " + std::to_string(version) + ", expected " + std::to_string(kVersion));
    }

    BakeContents contents;
    contents.sourceHash = reader.Get<uint64_t>("the source hash");
    contents.heightOffset = reader.Get<float>("the height offset");
    const auto params = reader.Get<dtNavMeshParams>("the tile grid");
    const auto tileCount = reader.Get<uint32_t>("the tile count");
    const auto payloadSize = reader.Get<uint64_t>("the payload size");
    // What remains must be the payload plus 8 checksum bytes. For a payload of 100, 108 bytes
    // pass, 107 count as truncated and 109 as trailing data. The test against 8 comes first so
    // that the subtraction cannot wrap on a very short file.
    const std::size_t present = reader.Rest().size();
    const bool truncated = present < sizeof(uint64_t) || present - sizeof(uint64_t) < payloadSize;
    if (truncated || present - sizeof(uint64_t) != payloadSize) {
        reader.Fail(std::string(truncated ? "truncated: " : "trailing data: ") + std::to_string(payloadSize) +
                    " bytes of tiles and an 8-byte checksum expected, " + std::to_string(present) + " bytes present");
    }
    // The checksum closes the file and covers everything before it.
    const auto body = bytes.first(bytes.size() - sizeof(uint64_t));
    uint64_t checksum;
    std::memcpy(&checksum, bytes.data() + body.size(), sizeof(checksum));
    // Comes before the checks on individual values, so a damaged file is reported as corrupt and
    // not as having a strange height or grid.
    if (Checksum(body) != checksum) reader.Fail("checksum mismatch, the file is corrupt");
    if (!std::isfinite(contents.heightOffset)) reader.Fail("height offset is not a number");
    CheckParams(params, reader);
    // Needs CheckParams to have passed: a negative maxTiles would become a large unsigned limit.
    if (tileCount > static_cast<uint32_t>(params.maxTiles)) reader.Fail("more tiles than the grid holds");

    contents.mesh.reset(dtAllocNavMesh());
    if (!contents.mesh || dtStatusFailed(contents.mesh->init(&params))) reader.Fail("cannot set up the tile grid");

    for (uint32_t i = 0; i < tileCount; ++i) {
        const auto tileRef = reader.Get<uint64_t>("a tile reference");
        const auto dataSize = reader.Get<uint32_t>("a tile size");
        // Only a view into the input. A size of zero gets through here and is then turned down by
        // CheckTileLayout as shorter than a header.
        const auto data = reader.GetBytes(dataSize, "tile data");
        if (const std::string fault = CheckTileLayout(data, params.maxPolys); !fault.empty()) {
            reader.Fail("tile " + std::to_string(i) + ": " + fault);
        }
        // Detour keeps the tile memory, writes links into it and, with DT_TILE_FREE_DATA, releases
        // it through dtFree. It therefore needs a writable copy from dtAlloc, not the caller's
        // bytes.
        auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
        if (!copy) reader.Fail("out of memory for tile " + std::to_string(i));
        std::memcpy(copy, data.data(), data.size());
        const dtStatus status = contents.mesh->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA,
                                                       static_cast<dtTileRef>(tileRef), nullptr);
        if (dtStatusFailed(status)) {
            // addTile takes ownership only when it succeeds, so the copy is still ours here and
            // must be freed before Fail throws. Tiles added earlier go with contents.mesh.
            dtFree(copy);
            reader.Fail("tile " + std::to_string(i) + " does not fit the tile grid");
        }
    }
    // Exactly the checksum may be left. More means the tile count stopped short of the payload's
    // end; less means a tile size reached into the checksum.
    if (reader.Rest().size() != sizeof(uint64_t)) reader.Fail("tile sizes do not add up to the payload");
    return contents;
}

}  // namespace busline
