#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/Math.h"

namespace busline {

// The segments of a set of polylines filed under the square cells of the
// ground plane that their bounds touch, so that a nearest-point query looks
// at the cells round the point, ring by ring, and stops as soon as no farther
// ring can hold anything nearer. Built once; never changes.
class SegmentGrid {
public:
    struct Item {
        std::uint32_t line = 0;     // which polyline
        std::uint32_t segment = 0;  // from its point `segment` to the next
    };

    static constexpr float kDefaultCell = 16.0f;
    // A query this many cells off the grid is answered by no ring search.
    static constexpr int kFarCells = 64;

    SegmentGrid() = default;
    explicit SegmentGrid(const std::vector<const std::vector<Vec3>*>& lines, float cell = kDefaultCell);

    bool empty() const { return items_.empty(); }
    float cellSize() const { return cell_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // True when the ring search can answer for `position` (finite, on or near
    // the grid); else the caller looks at every segment.
    bool Covers(const Vec3& position) const;

    // Hands `visit` the items of each cell round `position`, nearest rings
    // first. `visit(std::span<const Item>)` returns the ground distance it
    // still needs to look within (its best so far); the search ends when the
    // next ring lies wholly beyond it. Items spanning several cells come more
    // than once. Needs Covers(position).
    template <class Visit>
    void Search(const Vec3& position, Visit&& visit) const;

private:
    int Column(float x) const { return static_cast<int>(std::floor((x - origin_.x) / cell_)); }
    int Row(float z) const { return static_cast<int>(std::floor((z - origin_.y) / cell_)); }
    std::span<const Item> Cell(int column, int row) const {
        const auto c = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
        return {items_.data() + starts_[c], items_.data() + starts_[c + 1]};
    }

    Vec2 origin_{0.0f};  // the lowest x and z of every point
    float cell_ = kDefaultCell;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> starts_;  // per cell, into items_; one more than the cells
    std::vector<Item> items_;
};

template <class Visit>
void SegmentGrid::Search(const Vec3& position, Visit&& visit) const {
    const int qx = Column(position.x), qz = Row(position.z);
    // Rings are squares of cells round the query's own cell; ring r lies at
    // least (r - 1) cells away. The slack covers rounding at cell edges.
    const int dx = std::max({0, -qx, qx - (columns_ - 1)}), dz = std::max({0, -qz, qz - (rows_ - 1)});
    const int firstRing = std::max(dx, dz);
    const int lastRing = std::max({qx, columns_ - 1 - qx, qz, rows_ - 1 - qz});
    float within = std::numeric_limits<float>::infinity();
    for (int r = firstRing; r <= lastRing; ++r) {
        const float ringNear = static_cast<float>(std::max(0, r - 1)) * cell_;
        if (ringNear > within * 1.0001f + 0.01f) break;
        const int z0 = std::max(qz - r, 0), z1 = std::min(qz + r, rows_ - 1);
        for (int z = z0; z <= z1; ++z) {
            const bool edgeRow = z == qz - r || z == qz + r;
            if (edgeRow) {
                for (int x = std::max(qx - r, 0); x <= std::min(qx + r, columns_ - 1); ++x) within = visit(Cell(x, z));
            } else {
                if (qx - r >= 0) within = visit(Cell(qx - r, z));
                if (qx + r < columns_) within = visit(Cell(qx + r, z));
            }
        }
    }
}

}  // namespace busline
