#pragma once
#include "core/Math.h"
#include "roads/BuildingDesign.h"
#include "roads/MeshBatch.h"

namespace busline {

// Turns building designs into triangles: walls, windows as tinted quads a
// little proud of them, roofs with parapets or tiles, shop fronts with
// awnings and signs. Windows that are lit at night go, once more and a
// little further out, into the night batch (drawn unlit after dark).
class BuildingMesher {
public:
    // `placement` maps the plot's frame (BuildingDesign) into the batches'.
    BuildingMesher(MeshBatch& day, MeshBatch& night, const Mat4& placement, float groundDepth)
        : day_(day), night_(night), placement_(placement), turn_(placement), groundDepth_(groundDepth) {}

    void Paint(const BuildingDesign& d);
    // Paving (or a garden path) from the facade to the pavement.
    void Forecourt(const BuildingDesign& d, float pavementHeight);

private:
    struct Facade {
        Vec3 origin;  // bottom left, seen from outside
        Vec3 along;   // unit
        Vec3 normal;  // unit, outwards
        float length;
    };
    static Facade FacadeOf(const BuildingDesign& d, int side);  // 0 front, 1 right, 2 back, 3 left

    void Walls(const BuildingDesign& d, bool withTop);
    void FlatRoof(const BuildingDesign& d);
    void PitchedRoof(const BuildingDesign& d);
    void PunchedWindows(const BuildingDesign& d, int firstFloor, float pitch, float width, float sill, float height);
    void FloorBands(const BuildingDesign& d);
    void GlassBands(const BuildingDesign& d);
    void Shopfront(const BuildingDesign& d);
    void FrontDoor(const BuildingDesign& d);

    // A quad on a facade from u0..u1 along it and v0..v1 up, `proud` out from it.
    void OnFacade(const Facade& f, float u0, float u1, float v0, float v1, float proud, const Vec3& tint, MeshBatch& into);
    void LocalQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing, const Vec3& tint,
                   MeshBatch& into);
    void LocalBox(const Vec3& lo, const Vec3& hi, const Vec3& tint, unsigned faces = MeshBatch::kNoBottom);
    Vec3 World(const Vec3& local) const { return Vec3(placement_ * Vec4(local, 1.0f)); }

    MeshBatch& day_;
    MeshBatch& night_;
    Mat4 placement_;
    glm::mat3 turn_;
    float groundDepth_;
};

}  // namespace busline
