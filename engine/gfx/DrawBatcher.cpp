/*
 * Flattens draw lists into one array of instance records and a list of batches that point into it
 * by index. Each Add turns its items into records and hands them to Append, which grows the last
 * batch or opens a new one. Batches from successive Adds pile up in the same two lists until
 * Clear.
 */
#include "gfx/DrawBatcher.h"

#include <algorithm>

namespace busline {
namespace {
InstanceRecord RecordOf(const DrawItem& item) {
    InstanceRecord r{};
    for (int c = 0; c < 4; ++c) r.model[c] = item.model[c];
    for (int c = 0; c < 3; ++c) r.normal[c] = Vec4(item.normalMatrix[c], 0.0f);
    r.color = {item.color.r, item.color.g, item.color.b, item.color.a};
    // The flags are powers of two, so their sum keeps both readable: unlit and receiving shadows
    // gives 3.
    const float flags = (item.unlit ? InstanceRecord::kUnlit : 0.0f) + (item.receiveShadows ? InstanceRecord::kReceivesShadows : 0.0f);
    r.emission = Vec4(item.emission, flags);
    return r;
}

InstanceRecord RecordOf(const ShadowCaster& caster) {
    InstanceRecord r{};
    for (int c = 0; c < 4; ++c) r.model[c] = caster.model[c];
    return r;
}
}  // namespace

void DrawBatcher::Clear() {
    records_.clear();
    batches_.clear();
}

void DrawBatcher::Append(MeshId mesh, const std::string* name, InstanceRecord record, bool mayJoin) {
    if (mayJoin && !batches_.empty()) {
        DrawBatch& last = batches_.back();
        if (last.mesh == mesh && last.count < kMaxInstances) {
            records_.push_back(record);
            ++last.count;
            return;
        }
    }
    while (records_.size() % align_ != 0) records_.push_back({});
    // The start index is read after padding: with an alignment of 4 and 5 records present, three
    // blanks go in and the batch starts at 8.
    batches_.push_back({mesh, name, records_.size(), 1});
    records_.push_back(record);
}

// Sorted by mesh, then by the order they came in, so each mesh's copies sit
// together and join one batch.
template <class Item>
void DrawBatcher::AddSorted(const std::vector<Item>& items) {
    keys_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) keys_.push_back(OpaqueKey(items[i].meshId, i));
    std::sort(keys_.begin(), keys_.end());
    bool first = true;
    for (const std::uint64_t key : keys_) {
        const Item& item = items[key & 0xffffffffu];
        // The first item may not join, so a batch never spans two Adds.
        Append(item.meshId, item.mesh, RecordOf(item), !first);
        first = false;
    }
}

void DrawBatcher::AddOpaque(const std::vector<DrawItem>& items) { AddSorted(items); }

void DrawBatcher::AddTransparent(const std::vector<DrawItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) Append(items[i].meshId, items[i].mesh, RecordOf(items[i]), i > 0);
}

void DrawBatcher::AddCasters(const std::vector<ShadowCaster>& casters) { AddSorted(casters); }

}  // namespace busline
