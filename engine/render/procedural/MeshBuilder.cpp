/*
 * Turns simple shapes into one list of vertices and one of triangle indices. Each shape works out
 * its corners and normals in local space and passes them to Vertex, which applies the top of the
 * transform stack and stamps the current colour, paint and emission, so these must be set before
 * the shape is added. Tri then joins the returned indices, and the corner order decides which way
 * a face looks. The low-detail switch is shared by all builders and read when a shape is added.
 * Build makes a Mesh from the lists and leaves the builder unchanged.
 */
#include "engine/render/procedural/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::procedural {

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps 0..1 to 0..255, clamping first so that out-of-range colours do not wrap round; 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Points towards the side from which a, b, c run counter-clockwise. Corners without area give a
// zero cross product, so up is returned instead of dividing by zero.
Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float l = glm::length(n);
    return l > 0 ? n / l : Vec3(0, 1, 0);
}

}  // namespace

// Affects only vertices added afterwards. Paint travels in the fourth colour byte, and a call that
// leaves out emission resets it to 0.
void MeshBuilder::SetColor(const Color& c, float paint, float emission) {
    color_[0] = Byte(c.r);
    color_[1] = Byte(c.g);
    color_[2] = Byte(c.b);
    color_[3] = Byte(paint);
    emission_ = Byte(emission);
}

// The new matrix is multiplied on the right, so it acts on points before the older ones: Translate
// then RotateX turns a shape about the translated origin. Every call adds one level and needs its
// own Pop.
void MeshBuilder::Push(const Mat4& m) {
    stack_.push_back(stack_.back() * m);
}
void MeshBuilder::Translate(const Vec3& t) {
    Push(glm::translate(Mat4(1.0f), t));
}
void MeshBuilder::RotateY(float d) {
    Push(glm::rotate(Mat4(1.0f), glm::radians(d), Vec3(0, 1, 0)));
}
void MeshBuilder::RotateX(float d) {
    Push(glm::rotate(Mat4(1.0f), glm::radians(d), Vec3(1, 0, 0)));
}
void MeshBuilder::RotateZ(float d) {
    Push(glm::rotate(Mat4(1.0f), glm::radians(d), Vec3(0, 0, 1)));
}
void MeshBuilder::Pop() {
    // The identity at the bottom stays, because Vertex and Append read stack_.back() without
    // checking; surplus Pops do nothing.
    if (stack_.size() > 1) stack_.pop_back();
}

std::uint32_t MeshBuilder::Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    const Mat4& m = stack_.back();
    MeshVertex v;
    v.position = Vec3(m * Vec4(p, 1.0f));
    // The inverse transpose keeps normals perpendicular under uneven scaling, where the plain
    // matrix would tilt them. The transform must therefore be invertible, and the mat3 drops the
    // translation.
    v.normal = glm::normalize(glm::mat3(glm::transpose(glm::inverse(m))) * n);
    std::copy(color_, color_ + 4, v.color);
    v.uv = uv;
    v.extra[0] = emission_;
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// Adds three vertices of its own even where corners coincide with a neighbour's, since a shared
// vertex could hold only one normal and the flat look would be lost.
void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = FaceNormal(a, b, c);
    const auto i = Vertex(a, n), j = Vertex(b, n), k = Vertex(c, n);
    Tri(i, j, k);
}

// The normal comes from a, b and c alone, so d should lie in their plane. The split runs along
// a-c, and uv goes from (0,0) at a to (1,1) at c.
void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const Vec3 n = FaceNormal(a, b, c);
    const auto i = Vertex(a, n, {0, 0}), j = Vertex(b, n, {1, 0}), k = Vertex(c, n, {1, 1}),
               l = Vertex(d, n, {0, 1});
    Tri(i, j, k);
    Tri(i, k, l);
}

void MeshBuilder::Box(const Vec3& c, const Vec3& s) {
    const Vec3 h = s * 0.5f;
    // Corners 0-3 are the -z side and 4-7 the +z side, both starting at low x, low y and going to
    // high x first. The index order in the quads below relies on this to make every face look
    // outwards.
    const Vec3 p[8] = {c + Vec3(-h.x, -h.y, -h.z), c + Vec3(h.x, -h.y, -h.z),
                       c + Vec3(h.x, h.y, -h.z),   c + Vec3(-h.x, h.y, -h.z),
                       c + Vec3(-h.x, -h.y, h.z),  c + Vec3(h.x, -h.y, h.z),
                       c + Vec3(h.x, h.y, h.z),    c + Vec3(-h.x, h.y, h.z)};
    Quad(p[4], p[5], p[6], p[7]);  // +z
    Quad(p[1], p[0], p[3], p[2]);  // -z
    Quad(p[5], p[1], p[2], p[6]);  // +x
    Quad(p[0], p[4], p[7], p[3]);  // -x
    Quad(p[7], p[6], p[2], p[3]);  // +y
    Quad(p[0], p[1], p[5], p[4]);  // -y
}

int MeshBuilder::Curve(int segments) {
    // Eight keep a wheel or a ball round and as wide as it was.
    if (!lowDetail_ || segments <= 8) return segments;
    // Two thirds rounded up in whole numbers: 14 becomes 10 and 16 becomes 11, while 10 would give
    // 7 and is raised to 8.
    return std::max(8, (segments * 2 + 2) / 3);
}

// Lays a grid over each of the six faces of a cube and lets place push its points onto the rounded
// surface. With no bevel steps left, or hardly any radius, it falls back to Box.
void MeshBuilder::RoundedBox(const Vec3& c, const Vec3& s, float radius, int segments) {
    if (lowDetail_) --segments;
    if (segments <= 0) {
        Box(c, s);
        return;
    }
    const Vec3 h = s * 0.5f;
    // Staying just below the smallest half size keeps the inner box from vanishing or turning
    // inside out. A box with a zero side gets r = 0 and leaves through the test below, before
    // coords divides by half.
    const float r = std::min(radius, std::min(h.x, std::min(h.y, h.z)) * 0.999f);
    if (r <= 1e-4f) {
        Box(c, s);
        return;
    }
    // Grid coordinates along one face axis in [-1, 1] cube space: the bevel is sampled by
    // angle so the rounded band gets even facets.
    auto coords = [&](float half) {
        std::vector<float> t;
        // Where the flat part ends, as a share of the half size. For half 0.5, r 0.1 and two
        // segments this is 0.8, and the coordinates become -1, -0.94, -0.8, 0.8, 0.94, 1.
        const float inner = (half - r) / half;
        for (int k = segments; k >= 0; --k)
            t.push_back(-(inner + (1 - inner) * std::sin((kPi / 2) * k / segments)));
        for (int k = 0; k <= segments; ++k)
            t.push_back(inner + (1 - inner) * std::sin((kPi / 2) * k / segments));
        t.erase(std::unique(t.begin(), t.end(),
                            [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
                t.end());
        return t;
    };
    const Vec3 innerHalf = h - Vec3(r);
    // The nearest point of the inner box is the centre of the rounding, and the surface lies r
    // away from it towards p. On the flat part that direction is the face normal; on edges and
    // corners it turns gradually, which gives the smooth shading.
    auto place = [&](const Vec3& q) {  // q on the unit cube surface, scaled to the box
        const Vec3 p = q * h;
        const Vec3 inner = glm::clamp(p, -innerHalf, innerHalf);
        Vec3 d = p - inner;
        const float len = glm::length(d);
        d = len > 1e-6f ? d / len : Vec3(0, 1, 0);
        return std::pair<Vec3, Vec3>(c + inner + d * r, d);
    };
    struct Face {
        Vec3 n, u, v;
    };
    // In each row u x v = n, so the grid triangles below wind outwards. A new or changed row must
    // keep that.
    const Face faces[6] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (const Face& f : faces) {
        const float hu = std::abs(glm::dot(h, f.u)), hv = std::abs(glm::dot(h, f.v));
        // Depends only on the half size along the axis, so two faces meeting at an edge sample it
        // at the same points and leave no gap.
        const std::vector<float> cu = coords(hu), cv = coords(hv);
        const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
        for (float v : cv) {
            for (float u : cu) {
                const auto [p, n] = place(f.n + f.u * u + f.v * v);
                Vertex(p, n, Vec2(u * 0.5f + 0.5f, v * 0.5f + 0.5f));
            }
        }
        const std::uint32_t nu = static_cast<std::uint32_t>(cu.size());
        for (std::uint32_t j = 0; j + 1 < cv.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < nu; ++i) {
                const std::uint32_t a = base + j * nu + i, b = a + 1, d = a + nu, e = d + 1;
                Tri(a, b, e);
                Tri(a, e, d);
            }
        }
    }
}

void MeshBuilder::Cylinder(const Vec3& base, float radius, float height, int segments, bool caps) {
    Frustum(base, radius, radius, height, segments, false);
    (void)caps;
}

// Sides first, then a cap at each end whose radius is not practically zero. Height must not be
// zero, as the slope divides by it.
void MeshBuilder::Frustum(const Vec3& base, float r0, float r1, float height, int n, bool faceted) {
    n = Curve(n);
    // Tilts the side normals up when the shape narrows: from 0.22 to 0.05 over 0.62 the slope is
    // about 0.27. Equal radii give level normals.
    const float slope = (r0 - r1) / height;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        const Vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const Vec3 p0 = base + d0 * r0, p1 = base + d1 * r0;
        const Vec3 q0 = base + d0 * r1 + Vec3(0, height, 0),
                   q1 = base + d1 * r1 + Vec3(0, height, 0);
        if (faceted) {
            if (r1 > 1e-5f) {
                Quad(p0, p1, q1, q0);
            } else {
                // At a pointed top q0 and q1 coincide, so one triangle does the work of the quad.
                Triangle(p0, p1, q0);
            }
        } else {
            const Vec3 n0 = glm::normalize(d0 + Vec3(0, slope, 0)),
                       n1 = glm::normalize(d1 + Vec3(0, slope, 0));
            const auto a = Vertex(p0, n0), b = Vertex(p1, n1), c = Vertex(q1, n1),
                       d = Vertex(q0, n0);
            Tri(a, b, c);
            Tri(a, c, d);
        }
    }
    // Caps: flat fans.
    if (r1 > 1e-5f) {
        // The rim gets fresh vertices with vertical normals, which keeps a hard edge between cap
        // and side.
        const auto centre = Vertex(base + Vec3(0, height, 0), Vec3(0, 1, 0));
        std::vector<std::uint32_t> ring;
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * i / n;
            ring.push_back(
                Vertex(base + Vec3(std::sin(a) * r1, height, std::cos(a) * r1), Vec3(0, 1, 0)));
        }
        for (int i = 0; i < n; ++i) Tri(centre, ring[i], ring[(i + 1) % n]);
    }
    if (r0 > 1e-5f) {
        const auto centre = Vertex(base, Vec3(0, -1, 0));
        std::vector<std::uint32_t> ring;
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * i / n;
            ring.push_back(
                Vertex(base + Vec3(std::sin(a) * r0, 0, std::cos(a) * r0), Vec3(0, -1, 0)));
        }
        // The reverse order of the top fan, so this cap looks down.
        for (int i = 0; i < n; ++i) Tri(centre, ring[(i + 1) % n], ring[i]);
    }
}

void MeshBuilder::CylinderX(const Vec3& center, float radius, float width, int segments) {
    // Turning by -90 degrees about z lays +y along +x; starting the frustum at -width / 2 then
    // centres it.
    Push(glm::translate(Mat4(1.0f), center) * glm::rotate(Mat4(1.0f), -kPi / 2, Vec3(0, 0, 1)));
    Frustum(Vec3(0, -width / 2, 0), radius, radius, width, segments, false);
    Pop();
}

// Rings run from the top pole to the bottom one, half as many as segments: 8 segments give 4 rings
// and 48 triangles. All three radii must be nonzero, because the normal divides by them.
void MeshBuilder::Sphere(const Vec3& center, const Vec3& radii, int segments, bool faceted) {
    segments = Curve(segments);
    const int rings = std::max(2, segments / 2);
    auto point = [&](int ring, int seg) {
        const float phi = kPi * ring / rings;
        const float th = 2 * kPi * seg / segments;
        const Vec3 d(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
        return std::pair<Vec3, Vec3>(center + d * radii, glm::normalize(d / radii));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto [a, na] = point(r, s);
            const auto [b, nb] = point(r + 1, s);
            const auto [c, nc] = point(r + 1, s + 1);
            const auto [d, nd] = point(r, s + 1);
            if (faceted) {
                // At the top pole a and d are the same point, and at the bottom pole b and c are,
                // so the triangle without area is left out there.
                if (r > 0) Triangle(a, b, d);
                if (r + 1 < rings) Triangle(b, c, d);
            } else {
                const auto ia = Vertex(a, na), ib = Vertex(b, nb), ic = Vertex(c, nc),
                           id = Vertex(d, nd);
                if (r > 0) Tri(ia, ib, id);
                if (r + 1 < rings) Tri(ib, ic, id);
            }
        }
    }
}

void MeshBuilder::PrismX(const std::vector<Vec2>& zy, float x0, float x1, unsigned windowMask,
                         const Color& windowColor, float inset, bool sideWindows) {
    const size_t n = zy.size();
    if (n < 3) return;
    const std::uint8_t saved[4] = {color_[0], color_[1], color_[2], color_[3]};
    // The profile's x is the model's z and its y the height; the wrap-around lets the last side
    // join back to corner 0.
    auto P = [&](size_t i, float x) { return Vec3(x, zy[i % n].y, zy[i % n].x); };
    // zy is counter-clockwise with z to the right and y up; fans from vertex 0.
    for (size_t i = 1; i + 1 < n; ++i) {
        // Seen from +x the z axis runs to the left, so the counter-clockwise profile appears
        // reversed and this cap swaps two corners.
        Triangle(P(0, x1), P(i + 1, x1), P(i, x1));
        Triangle(P(0, x0), P(i, x0), P(i + 1, x0));
    }
    for (size_t i = 0; i < n; ++i) Quad(P(i, x1), P(i + 1, x1), P(i + 1, x0), P(i, x0));
    // Windows on sides: inset quads lifted off the face.
    for (size_t i = 0; i < n; ++i) {
        if (!(windowMask & (1u << i))) continue;
        const Vec3 a = P(i, x1), b = P(i + 1, x1), c = P(i + 1, x0), d = P(i, x0);
        const Vec3 nrm = FaceNormal(a, b, c);
        // Raises the glass slightly off the wall, as two surfaces in one plane would flicker.
        const Vec3 lift = nrm * 0.006f;
        const Vec3 along = glm::normalize(b - a);
        const float len = glm::length(b - a);
        // Short sides keep at least 40 percent of their length as glass: a side of 0.1 with inset
        // 0.06 is cut by 0.03 at each end. The cut along x is the full inset, so x1 - x0 must
        // exceed twice that.
        const float in = std::min(inset, len * 0.3f);
        SetColor(windowColor, 0);
        Quad(a + along * in - Vec3(inset, 0, 0) + lift, b - along * in - Vec3(inset, 0, 0) + lift,
             c - along * in + Vec3(inset, 0, 0) + lift, d + along * in + Vec3(inset, 0, 0) + lift);
        std::copy(saved, saved + 4, color_);
    }
    if (sideWindows) {
        // The side glass: the profile shrunk towards its centre, on both caps.
        Vec2 centre(0);
        for (const auto& p : zy) centre += p;
        centre /= static_cast<float>(n);
        std::vector<Vec2> small;
        for (const auto& p : zy) {
            const Vec2 d = p - centre;
            const float l = glm::length(d);
            // Each corner moves towards the centre by inset: at distance 0.5 and inset 0.06 it is
            // scaled by 0.88. Corners nearer than the inset land on the centre instead of crossing
            // it.
            small.push_back(l > inset ? centre + d * ((l - inset) / l) : centre);
        }
        SetColor(windowColor, 0);
        auto S = [&](size_t i, float x) { return Vec3(x, small[i % n].y, small[i % n].x); };
        for (size_t i = 1; i + 1 < n; ++i) {
            Triangle(S(0, x1 + 0.006f), S(i + 1, x1 + 0.006f), S(i, x1 + 0.006f));
            Triangle(S(0, x0 - 0.006f), S(i, x0 - 0.006f), S(i + 1, x0 - 0.006f));
        }
        std::copy(saved, saved + 4, color_);
    }
}

// The last point is not joined back to the first, so the underside stays open unless the profile
// itself returns there.
void MeshBuilder::ExtrudeZ(const std::vector<Vec2>& xy, float z0, float z1, bool caps) {
    const size_t n = xy.size();
    if (n < 2) return;
    auto P = [&](size_t i, float z) { return Vec3(xy[i].x, xy[i].y, z); };
    // Profile runs left to right over the top (x increasing): faces look up and outwards.
    for (size_t i = 0; i + 1 < n; ++i) Quad(P(i, z1), P(i + 1, z1), P(i + 1, z0), P(i, z0));
    if (caps && n >= 3) {
        for (size_t i = 1; i + 1 < n; ++i) {
            Triangle(P(0, z1), P(i + 1, z1), P(i, z1));
            Triangle(P(0, z0), P(i, z0), P(i + 1, z0));
        }
    }
}

// Only mn.y sets the height. The v coordinate grows with z, from uv0.y at mn.z to uv1.y at mx.z,
// and mn must be the lower corner for the quad to look up.
void MeshBuilder::QuadY(const Vec3& mn, const Vec3& mx, const Vec2& uv0, const Vec2& uv1) {
    const float y = mn.y;
    const Vec3 n(0, 1, 0);
    const auto a = Vertex({mn.x, y, mx.z}, n, {uv0.x, uv1.y});
    const auto b = Vertex({mx.x, y, mx.z}, n, {uv1.x, uv1.y});
    const auto c = Vertex({mx.x, y, mn.z}, n, {uv1.x, uv0.y});
    const auto d = Vertex({mn.x, y, mn.z}, n, {uv0.x, uv0.y});
    Tri(a, b, c);
    Tri(a, c, d);
}

void MeshBuilder::Disk(const Vec3& center, float radius, int segments) {
    segments = Curve(segments);
    std::vector<Vec2> pts;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * i / segments;
        pts.push_back({center.x + std::sin(a) * radius, center.z + std::cos(a) * radius});
    }
    PolygonY(pts, center.y);
}

void MeshBuilder::PolygonY(const std::vector<Vec2>& xz, float y) {
    if (xz.size() < 3) return;
    const Vec3 n(0, 1, 0);
    // Accept either winding: fan so the face looks up.
    Vec3 a(xz[0].x, y, xz[0].y), b(xz[1].x, y, xz[1].y), c(xz[2].x, y, xz[2].y);
    // The first three corners decide for the whole fan, which works because the polygon is convex.
    const bool flip = glm::cross(b - a, c - a).y < 0;
    const auto i0 = Vertex(a, n);
    for (size_t i = 1; i + 1 < xz.size(); ++i) {
        const auto i1 = Vertex({xz[i].x, y, xz[i].y}, n),
                   i2 = Vertex({xz[i + 1].x, y, xz[i + 1].y}, n);
        if (flip) {
            Tri(i0, i2, i1);
        } else {
            Tri(i0, i1, i2);
        }
    }
}

// The other builder's own transforms are already in its vertices, so only this one's is added, and
// its colours stay. It must not be this same builder, as the list being walked would grow.
void MeshBuilder::Append(const MeshBuilder& other) {
    const Mat4& m = stack_.back();
    const glm::mat3 nm = glm::mat3(glm::transpose(glm::inverse(m)));
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    for (MeshVertex v : other.vertices_) {
        v.position = Vec3(m * Vec4(v.position, 1.0f));
        v.normal = glm::normalize(nm * v.normal);
        vertices_.push_back(v);
    }
    // Indices count from the start of their own builder, so they move up by the vertices held here
    // before the copy.
    for (auto i : other.indices_) indices_.push_back(base + i);
}

MeshPtr MeshBuilder::Build(const std::string& name) const {
    return std::make_shared<Mesh>(name, vertices_, indices_);
}

}  // namespace engine::procedural
