#pragma once
#include <vector>

namespace busline {

class Random;

// The draw shared by the rotating hints and pictures: every entry comes up
// once per cycle, in random order, and never twice in a row, also across
// cycles. One flag per entry plus FreeBit: an entry is due while its flag
// equals FreeBit; flipping FreeBit starts the next cycle without touching the
// flags.
class ShuffleBag {
public:
    // All flags false, FreeBit false.
    void Reset(int size);

    int size() const { return static_cast<int>(Checked.size()); }
    bool IsDue(int index) const { return Checked[static_cast<std::size_t>(index)] == FreeBit; }
    bool AllDone() const;
    void Mark(int index) { Checked[static_cast<std::size_t>(index)] = !FreeBit; }

    // A due entry other than `lastIndex`, or -1 when the bag is empty. With a
    // single entry there is nothing else to draw, so that entry comes back.
    int GetRandomIndex(Random& random, int lastIndex);

    const std::vector<bool>& flags() const { return Checked; }
    bool freeBit() const { return FreeBit; }

private:
    std::vector<bool> Checked;
    bool FreeBit = false;
};

}  // namespace busline
