#pragma once
#include <cstddef>

#include "content/MeshData.h"

namespace busline {

// A mesh uploaded to GL (vertex array, vertex and index buffers).
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&&) = delete;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    void Draw() const;
    void DrawInstanced(int count) const;
    std::size_t triangleCount() const { return indexCount_ / 3; }

private:
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t indexCount_ = 0;
};

}  // namespace busline
