/*
 * Checks how lists of draw items become instance records and the batches that point into them. The
 * helpers tag each item with its place in the list, so that a record can be traced back to the
 * item it came from. Batches are then compared in order by mesh, count and name, and records are
 * reached through a batch's first index. Opaque items and shadow casters are grouped by mesh,
 * while transparent ones keep their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/DrawBatcher.h"

namespace busline::test {
namespace {

// Indexed by MeshId. The items keep pointers to these strings, so they have to outlive the
// batcher's use of them.
const std::string kNames[] = {"box", "wheel", "tree"};

DrawItem Item(MeshId mesh, float tag) {
    DrawItem item;
    item.mesh = &kNames[mesh];
    item.meshId = mesh;
    // The tag goes into both the translation and the red channel, so a test can tell when a record
    // mixes the data of two items.
    item.model = glm::translate(Mat4(1.0f), Vec3(tag, 0, 0));
    item.color = {tag, 0, 0, 1};
    return item;
}

std::vector<DrawItem> Items(const std::vector<MeshId>& meshes) {
    std::vector<DrawItem> items;
    for (MeshId m : meshes) items.push_back(Item(m, float(items.size())));
    return items;
}

struct Run {
    MeshId mesh;
    int count;
};

// A wrong number of batches ends this helper before it indexes past the end; the calling test
// still goes on.
void ExpectRuns(const DrawBatcher& b, const std::vector<Run>& runs) {
    ASSERT_EQ(b.batches().size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(b.batches()[i].mesh, runs[i].mesh) << "batch " << i;
        EXPECT_EQ(b.batches()[i].count, runs[i].count) << "batch " << i;
        EXPECT_EQ(*b.batches()[i].meshName, kNames[runs[i].mesh]) << "batch " << i;
    }
}

// The tag (the item's place in its list) of the record `k` of batch `i`.
float Tag(const DrawBatcher& b, std::size_t i, int k) { return b.records()[b.batches()[i].first + std::size_t(k)].color.r; }

TEST(DrawBatcher, OpaqueMeshesDrawOncePerMeshInTheOrderTheyCame) {
    DrawBatcher b;
    b.AddOpaque(Items({1, 0, 1, 2, 0, 1}));
    // Batches come out by rising mesh id, while records inside one keep list order: mesh 1 stood
    // at places 0, 2 and 5.
    ExpectRuns(b, {{0, 2}, {1, 3}, {2, 1}});
    // Each record is its own item's: model and colour travel together.
    const float wheels[] = {0, 2, 5};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Tag(b, 1, k), wheels[k]);
        EXPECT_EQ(b.records()[b.batches()[1].first + std::size_t(k)].model[3].x, wheels[k]);
    }
}

TEST(DrawBatcher, TransparentItemsKeepTheirOrderAndJoinOnlyNeighbours) {
    DrawBatcher b;
    // Joining both runs of mesh 0 would draw items 3 to 5 before item 2, and blended results
    // depend on that order. So the third batch starts with item 3.
    b.AddTransparent(Items({0, 0, 1, 0, 0, 0}));
    ExpectRuns(b, {{0, 2}, {1, 1}, {0, 3}});
    EXPECT_EQ(Tag(b, 2, 0), 3.0f);
}

TEST(DrawBatcher, PassesNeverShareABatch) {
    DrawBatcher b;
    b.AddOpaque(Items({0, 0}));
    // The count between the two calls marks where the transparent batches begin. The same mesh
    // stands on both sides, so extending the last opaque batch would be caught.
    const std::size_t transparentStart = b.batchCount();
    b.AddTransparent(Items({0}));
    ExpectRuns(b, {{0, 2}, {0, 1}});
    EXPECT_EQ(transparentStart, 1u);
}

TEST(DrawBatcher, LongRunsSplitAtTheBlockSize) {
    const int n = 2 * DrawBatcher::kMaxInstances + 5;
    DrawBatcher b;
    // Parentheses make n copies of mesh 2; braces would make a list of two values.
    b.AddOpaque(Items(std::vector<MeshId>(std::size_t(n), 2)));
    ExpectRuns(b, {{2, DrawBatcher::kMaxInstances}, {2, DrawBatcher::kMaxInstances}, {2, 5}});
    EXPECT_EQ(Tag(b, 1, 0), float(DrawBatcher::kMaxInstances));
    EXPECT_EQ(Tag(b, 2, 4), float(n - 1));
}

TEST(DrawBatcher, BatchesStartOnTheAlignmentWithBlankRecordsBetween) {
    DrawBatcher b(4);
    b.AddOpaque(Items({0, 1, 1, 2, 2, 2, 2, 2}));
    // Counts of 1, 2 and 5 start at 0, 4 and 8, so records 1 to 3, 6 and 7 are blank. Nothing is
    // added after the last batch, which gives 13 records.
    ExpectRuns(b, {{0, 1}, {1, 2}, {2, 5}});
    for (const DrawBatch& batch : b.batches()) EXPECT_EQ(batch.first % 4, 0u);
    EXPECT_EQ(b.records()[1].color.a, 0.0f) << "padding";
    EXPECT_EQ(b.records().size(), 8u + 5u);
}

TEST(DrawBatcher, ShadingFlagsAndGlowGoPerInstance) {
    std::vector<DrawItem> items = Items({0, 0, 0});
    items[0].unlit = true;
    items[1].receiveShadows = false;
    items[2].emission = {0.5f, 0.25f, 0.0f};
    DrawBatcher b;
    b.AddOpaque(items);
    ExpectRuns(b, {{0, 3}});
    // The flags are added up in w beside the glow in xyz, so three items with different shading
    // still share one batch.
    EXPECT_EQ(b.records()[0].emission.w, InstanceRecord::kUnlit + InstanceRecord::kReceivesShadows);
    EXPECT_EQ(b.records()[1].emission.w, 0.0f);
    EXPECT_EQ(b.records()[2].emission, Vec4(0.5f, 0.25f, 0.0f, InstanceRecord::kReceivesShadows));
}

TEST(DrawBatcher, CastersGroupByMeshAndClearStartsAFreshFrame) {
    DrawBatcher b;
    std::vector<ShadowCaster> casters;
    // The size is read before the push, so the diagonals are 1, 2 and 3. The second caster of mesh
    // 2 is the third in the list and carries the 3.
    for (MeshId m : {2u, 0u, 2u}) casters.push_back({&kNames[m], m, Mat4(float(casters.size() + 1))});
    b.AddCasters(casters);
    ExpectRuns(b, {{0, 1}, {2, 2}});
    EXPECT_EQ(b.records()[b.batches()[1].first + 1].model[0].x, 3.0f);
    b.Clear();
    EXPECT_TRUE(b.batches().empty());
    EXPECT_TRUE(b.records().empty());
}

}  // namespace
}  // namespace busline::test
