#include "frame/ShuffleBag.h"

#include <algorithm>

#include "core/Random.h"

namespace busline {

void ShuffleBag::Reset(int size) {
    Checked.assign(static_cast<std::size_t>(std::max(0, size)), false);
    FreeBit = false;
}

bool ShuffleBag::AllDone() const {
    return std::none_of(Checked.begin(), Checked.end(), [this](bool flag) { return flag == FreeBit; });
}

int ShuffleBag::GetRandomIndex(Random& random, int lastIndex) {
    if (Checked.empty()) return -1;
    if (AllDone()) FreeBit = !FreeBit;
    // One uniform pick among the eligible entries: the same odds as redrawing
    // until one fits, but it always ends.
    std::vector<int> eligible;
    eligible.reserve(Checked.size());
    for (int i = 0; i < size(); ++i) {
        if (IsDue(i) && i != lastIndex) eligible.push_back(i);
    }
    if (eligible.empty()) return lastIndex >= 0 && lastIndex < size() ? lastIndex : 0;
    return eligible[static_cast<std::size_t>(random.Range(0, static_cast<int>(eligible.size())))];
}

}  // namespace busline
