#pragma once
// Synthetic maps for the nav benchmarks.
#include "nav/NavMeshInput.h"

namespace busline::bench {

// About 1 km square: two roads each way forming a #, 4 km of road in all, with a
// 3 m kerbed pavement on each side running on over the junctions, building
// blocks along the pavements and a bin or shelter every 25 m.
NavMeshInput City();

// A 100 m plane with two long walls and a scatter of boxes.
NavMeshInput Plaza();

}  // namespace busline::bench
