#pragma once
// Mesh data lives with the render state so non-GL code (roads) can build meshes.
#include "render/MeshData.h"
