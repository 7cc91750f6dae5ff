#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Math.h"
#include "gfx/FrameScene.h"

namespace busline {

// One draw's worth of a mesh for the shaders' instance block (std140: every
// member a vec4). emission.w holds the flags below.
struct InstanceRecord {
    static constexpr float kUnlit = 1.0f;
    static constexpr float kReceivesShadows = 2.0f;

    Vec4 model[4];
    Vec4 normal[3];  // the normal matrix's columns
    Vec4 color;
    Vec4 emission;
};
static_assert(sizeof(InstanceRecord) == 144, "must match the shaders' Instance struct");

// One instanced draw call: `count` copies of a mesh whose records start at
// `first` in the frame's record list.
struct DrawBatch {
    MeshId mesh = 0;
    const std::string* meshName = nullptr;
    std::size_t first = 0;
    int count = 0;
};

// Turns a frame's draw lists into instanced draws. Opaque items are sorted by
// a draw key (the mesh, then the order they came in), so every mesh is one
// draw however many renderers show it; a material's colour, glow and shading
// flags go per instance and split nothing. Transparent items keep their back
// to front order and share a draw only with neighbours of the same mesh.
// No draw holds more than kMaxInstances, the most one uniform block carries
// on every GL ES 3.0 device (16 KB).
class DrawBatcher {
public:
    static constexpr int kMaxInstances = 112;

    // `recordAlign`: the records a batch may start at are multiples of it
    // (the uniform buffer offset alignment over the record size); gaps are
    // filled with blank records.
    explicit DrawBatcher(std::size_t recordAlign = 1) : align_(recordAlign > 0 ? recordAlign : 1) {}

    void Clear();
    void AddOpaque(const std::vector<DrawItem>& items);
    void AddTransparent(const std::vector<DrawItem>& items);
    void AddCasters(const std::vector<ShadowCaster>& casters);

    // The batches of each Add, in order: the index the next Add will start at.
    std::size_t batchCount() const { return batches_.size(); }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<InstanceRecord>& records() const { return records_; }

    static std::uint64_t OpaqueKey(MeshId mesh, std::size_t order) { return (std::uint64_t{mesh} << 32) | (order & 0xffffffffu); }

private:
    void Append(MeshId mesh, const std::string* name, InstanceRecord record, bool mayJoin);
    template <class Item>
    void AddSorted(const std::vector<Item>& items);

    std::size_t align_;
    std::vector<InstanceRecord> records_;
    std::vector<DrawBatch> batches_;
    std::vector<std::uint64_t> keys_;
};

}  // namespace busline
