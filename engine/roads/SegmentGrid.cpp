/*
 * Builds a flat index of polyline segments over the ground plane. The constructor finds the
 * bounds, settles the cell size, counts the items of each cell, turns the counts into start
 * offsets and files each segment under the cells its bounding box touches. Search then reads cell
 * c as the items from starts_[c] up to starts_[c + 1], and Covers tells a caller beforehand
 * whether to search at all.
 */
#include "roads/SegmentGrid.h"

namespace busline {
namespace {

// Past this many cells a grid would cost more memory than it saves time.
constexpr std::size_t kMostCells = std::size_t{1} << 22;

}  // namespace

SegmentGrid::SegmentGrid(const std::vector<const std::vector<Vec3>*>& lines, float cell) : cell_(cell) {
    Vec2 lo{std::numeric_limits<float>::infinity()}, hi{-std::numeric_limits<float>::infinity()};
    for (const auto* line : lines)
        for (const Vec3& p : *line) {
            lo = glm::min(lo, Vec2(p.x, p.z));
            hi = glm::max(hi, Vec2(p.x, p.z));
        }
    // With no points at all, lo stays at plus infinity and hi at minus infinity, so the grid stays
    // empty and Covers answers false.
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return;
    origin_ = lo;
    // A 64 km square at 16 m needs 4001 x 4001 cells, over the limit of 4194304, so the cell
    // doubles to 32 m and 2001 x 2001 fit.
    const Vec2 span = hi - lo;
    while (static_cast<double>(span.x / cell_ + 1.0f) * static_cast<double>(span.y / cell_ + 1.0f) > static_cast<double>(kMostCells)) cell_ *= 2.0f;
    columns_ = Column(hi.x) + 1;
    rows_ = Row(hi.y) + 1;
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);

    // Two passes: count each cell's items, then file them in place.
    auto eachCell = [&](const Vec3& a, const Vec3& b, auto&& use) {
        const int x0 = std::clamp(Column(std::min(a.x, b.x)), 0, columns_ - 1), x1 = std::clamp(Column(std::max(a.x, b.x)), 0, columns_ - 1);
        const int z0 = std::clamp(Row(std::min(a.z, b.z)), 0, rows_ - 1), z1 = std::clamp(Row(std::max(a.z, b.z)), 0, rows_ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) use(static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x));
    };
    std::vector<std::uint32_t> counts(cells + 1, 0);
    for (const auto* line : lines)
        for (std::size_t i = 0; i + 1 < line->size(); ++i) eachCell((*line)[i], (*line)[i + 1], [&](std::size_t c) { ++counts[c + 1]; });
    starts_.assign(cells + 1, 0);
    // Counts of 2, 0 and 3 give starts 0, 2, 2, 5: an empty cell has two equal bounds, and the
    // last entry is the total.
    for (std::size_t c = 0; c < cells; ++c) starts_[c + 1] = starts_[c] + counts[c + 1];
    items_.resize(starts_.back());
    // The write positions move as items are filed, so they are a copy; starts_ must keep each
    // cell's first item.
    std::vector<std::uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& line = *lines[l];
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            eachCell(line[i], line[i + 1], [&](std::size_t c) { items_[fill[c]++] = {static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(i)}; });
    }
}

bool SegmentGrid::Covers(const Vec3& position) const {
    if (items_.empty() || !std::isfinite(position.x) || !std::isfinite(position.z)) return false;
    const float margin = static_cast<float>(kFarCells) * cell_;
    return position.x >= origin_.x - margin && position.z >= origin_.y - margin &&
           position.x <= origin_.x + static_cast<float>(columns_) * cell_ + margin &&
           position.z <= origin_.y + static_cast<float>(rows_) * cell_ + margin;
}

}  // namespace busline
