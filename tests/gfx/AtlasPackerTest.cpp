#include <gtest/gtest.h>

#include <vector>

#include "gfx/AtlasPacker.h"

namespace busline::test {
namespace {

struct Placed {
    int x, y, w, h;
};

// Two rectangles with their padding apart.
bool Apart(const Placed& a, const Placed& b, int padding) {
    return a.x + a.w + padding <= b.x - padding || b.x + b.w + padding <= a.x - padding || a.y + a.h + padding <= b.y - padding ||
           b.y + b.h + padding <= a.y - padding;
}

TEST(AtlasPacker, FillsRowsWithoutOverlapUntilThePageIsFull) {
    AtlasPacker packer(64, 64, 1);
    std::vector<Placed> placed;
    // Mixed sizes, as glyphs come, again and again: each one that still fits.
    const int sizes[][2] = {{10, 12}, {7, 15}, {20, 9}, {13, 13}, {5, 30}, {18, 11}, {9, 9}, {22, 14}, {16, 16}, {12, 20}};
    for (int round = 0; round < 10; ++round) {
        for (const auto& s : sizes) {
            if (const auto spot = packer.Place(s[0], s[1])) placed.push_back({spot->x, spot->y, s[0], s[1]});
        }
    }
    ASSERT_GE(placed.size(), 10u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        EXPECT_GE(p.x, 1);
        EXPECT_GE(p.y, 1);
        EXPECT_LE(p.x + p.w + 1, 64);
        EXPECT_LE(p.y + p.h + 1, 64);
        for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(Apart(p, placed[j], 1)) << i << " and " << j;
    }
    EXPECT_FALSE(packer.Place(30, 30)) << "a full page stays full";
}

TEST(AtlasPacker, RefusesWhatCannotFitAnEmptyPage) {
    struct Case {
        int w, h;
        bool fits;
    };
    for (const Case c : {Case{62, 62, true}, Case{63, 10, false}, Case{10, 63, false}, Case{0, 0, true}}) {
        AtlasPacker packer(64, 64, 1);
        EXPECT_EQ(packer.Place(c.w, c.h).has_value(), c.fits) << c.w << "x" << c.h;
    }
}

TEST(AtlasPacker, SmallRectanglesShareARowOfTheirOwnSizeNotATallOne) {
    AtlasPacker packer(64, 128, 1);
    ASSERT_TRUE(packer.Place(10, 5));   // a row 8 high
    ASSERT_TRUE(packer.Place(10, 20));  // too tall for it: a row of 24 under it
    auto next = packer.Place(12, 4);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->y, 1) << "back in the short row";
    EXPECT_EQ(next->x, 12 + 1);
    next = packer.Place(10, 18);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->y, 8 + 1) << "beside the tall one";

    // A small one never takes the tall row while the page has room below.
    AtlasPacker icons(32, 64, 1);
    ASSERT_TRUE(icons.Place(10, 30));
    next = icons.Place(4, 4);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->y, 32 + 1);
}

TEST(AtlasPacker, AFullPageStillFillsItsTallRowsWithSmallOnes) {
    AtlasPacker packer(16, 24, 1);
    ASSERT_TRUE(packer.Place(4, 22));  // the whole height in one row
    // No room for a row of its own: a small one goes beside the tall one.
    const auto next = packer.Place(4, 4);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->y, 1);
    EXPECT_EQ(next->x, 6 + 1);
}

}  // namespace
}  // namespace busline::test
