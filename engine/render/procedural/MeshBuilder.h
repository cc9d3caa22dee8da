// MeshBuilder: CPU construction of low-poly meshes from primitives (boxes with soft bevels,
// cylinders, cones, spheres, convex prisms with inset windows, extruded profiles) under a
// transform stack, with a current colour, paint mask and emission.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"

namespace engine::procedural {

class MeshBuilder {
public:
    // Low detail, for every builder from now on: curves get about two thirds of their
    // segments (at least 8) and rounded boxes one bevel step fewer (one step: a plain box).
    // For a CPU rasteriser, where every triangle costs whatever its size on screen.
    static void SetLowDetail(bool on) { lowDetail_ = on; }
    static bool LowDetail() { return lowDetail_; }

    // Colour for the next primitives (sRGB); paint 1 = tinted by the material colour.
    void SetColor(const Color& c, float paint = 0.0f, float emission = 0.0f);
    void SetPaint(float shade = 1.0f) { SetColor(Color(shade, shade, shade), 1.0f); }

    void Push(const Mat4& m);  // multiplies onto the current transform
    void Translate(const Vec3& t);
    void RotateY(float degrees);
    void RotateX(float degrees);
    void RotateZ(float degrees);
    void Pop();

    // Flat-shaded box.
    void Box(const Vec3& center, const Vec3& size);
    // Box with rounded edges of radius r (smooth bevels, flat faces).
    void RoundedBox(const Vec3& center, const Vec3& size, float radius, int segments = 2);
    // Cylinder along +y from base centre, flat caps; smooth sides.
    void Cylinder(const Vec3& base, float radius, float height, int segments = 12,
                  bool caps = true);
    // Frustum (radius at bottom and top), along +y; flat sides when faceted.
    void Frustum(const Vec3& base, float r0, float r1, float height, int segments = 12,
                 bool faceted = false);
    // Cylinder lying along x (wheels), centred.
    void CylinderX(const Vec3& center, float radius, float width, int segments = 12);
    // Low-poly sphere (or ellipsoid with scale), smooth or faceted.
    void Sphere(const Vec3& center, const Vec3& radii, int segments = 8, bool faceted = false);
    // Convex polygon in the (z, y) plane, counter-clockwise (z right, y up), extruded from x0 to
    // x1. windowMask bit i puts an inset window of windowColor on side i (edge i -> i+1);
    // sideWindows also insets the two caps' shapes.
    void PrismX(const std::vector<Vec2>& zy, float x0, float x1, unsigned windowMask = 0,
                const Color& windowColor = Color(), float inset = 0.06f, bool sideWindows = false);
    // The same profile as PrismX, along z (a cross-section swept from z0 to z1), in (x, y).
    void ExtrudeZ(const std::vector<Vec2>& xy, float z0, float z1, bool caps = true);
    // Upward quad (y fixed) from min to max corner in x/z, with uv 0..1.
    void QuadY(const Vec3& min, const Vec3& max, const Vec2& uv0 = Vec2(0),
               const Vec2& uv1 = Vec2(1));
    // Flat disk facing +y, or an arbitrary convex polygon (x, z) at height y.
    void Disk(const Vec3& center, float radius, int segments = 16);
    void PolygonY(const std::vector<Vec2>& xz, float y);
    // One triangle with its own face normal.
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c);
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c,
              const Vec3& d);  // a b c d counter-clockwise

    // Appends another builder's triangles under the current transform.
    void Append(const MeshBuilder& other);

    MeshPtr Build(const std::string& name) const;
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

private:
    std::uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv = Vec2(0));
    // Segments of a curve at the current detail.
    static int Curve(int segments);
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }

    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Mat4> stack_{Mat4(1.0f)};
    std::uint8_t color_[4]{255, 255, 255, 0};
    std::uint8_t emission_ = 0;
    static inline bool lowDetail_ = false;
};

}  // namespace engine::procedural
