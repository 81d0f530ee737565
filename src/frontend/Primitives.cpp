/*
 * Builds vertex and index lists on the CPU for the built-in shapes and for terrains. Round shapes
 * are described as a profile and turned by Lathe, flat ones and end caps come from Flat, and Box
 * and Square write their faces directly. Each helper appends to the same mesh and offsets its
 * indices by the vertices already there, so a shape can be put together from several calls. The
 * solid shapes fit a unit cube centred on the origin, while terrain vertices include the terrain's
 * own origin.
 */
#include "frontend/Primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/TerrainCollider.h"

namespace vessar::frontend {
namespace {

using platform::Primitive;
using platform::Vec2;
using platform::Vec3;

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 12;     // per half sphere

// One point of a profile turned around the y axis: radius, height and the profile's normal in
// the (radius, height) plane.
struct ProfilePoint {
  // The radius may be 0, as at a pole or the cone's tip; the whole row of vertices then lies on
  // one point but keeps separate normals.
  float radius;
  float y;
  float normalR;
  float normalY;
};

// A surface of revolution; consecutive profile points form one band.
void Lathe(const std::vector<ProfilePoint>& profile, MeshData& mesh) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (std::size_t p = 0; p < profile.size(); ++p) {
    const ProfilePoint& pp = profile[p];
    // The first and last vertex of a row share a place but not a u value (0 and 1), so a texture
    // wraps without running backwards across the seam.
    for (int s = 0; s <= kSegments; ++s) {
      const float a = 2.0f * platform::kPi * static_cast<float>(s) / kSegments;
      const float c = std::cos(a), sn = std::sin(a);
      mesh.vertices.push_back({{pp.radius * c, pp.y, pp.radius * sn},
                               glm::normalize(Vec3(pp.normalR * c, pp.normalY, pp.normalR * sn)),
                               {static_cast<float>(s) / kSegments, static_cast<float>(p) / std::max<std::size_t>(1, profile.size() - 1)}});
    }
  }
  const std::uint32_t row = kSegments + 1;
  for (std::uint32_t p = 0; p + 1 < profile.size(); ++p) {
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      // Rows are 25 vertices long, so the first cell of a fresh mesh has a = 0, b = 1, c = 25 and
      // d = 26. The triangles face outwards only if the profile runs from bottom to top.
      const std::uint32_t a = base + p * row + s, b = a + 1, c = a + row, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
  }
}

// A flat fan or band in the x-z plane at height y, facing up (or down), between two radii and
// over an arc centred on +z.
void Flat(float inner, float outer, float arcDegrees, float y, bool up, MeshData& mesh) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const float arc = std::clamp(arcDegrees, 1.0f, 360.0f) * platform::kDeg2Rad;
  // Steps follow the arc, so curves are about as fine as on a full circle: 50 degrees gives 3.33,
  // rounded up to 4 steps of 12.5 degrees. The arc is at least 1 degree and the steps at least 2,
  // so the mesh is not empty.
  const int steps = std::max(2, static_cast<int>(std::ceil(kSegments * arc / (2.0f * platform::kPi))));
  const Vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
  for (int s = 0; s <= steps; ++s) {
    // Angle measured from +z towards +x.
    const float a = -arc * 0.5f + arc * static_cast<float>(s) / static_cast<float>(steps);
    const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
    for (const float r : {inner, outer}) {
      const Vec3 p = dir * r + Vec3(0.0f, y, 0.0f);
      // Texture coordinates are the position shifted by a half, so a disc of radius 0.5 cuts a
      // circle out of the texture: the rim point at x = 0.5, z = 0 gets (1, 0.5).
      mesh.vertices.push_back({p, normal, {p.x + 0.5f, p.z + 0.5f}});
    }
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(steps); ++s) {
    // Even vertices are inner and odd ones outer, as the loop above writes them. With an inner
    // radius of 0, a and c coincide, so the first triangle has no area and the second fills the
    // wedge.
    const std::uint32_t a = base + 2 * s, b = a + 1, c = a + 2, d = a + 3;
    mesh.indices.insert(mesh.indices.end(), {a, b, c, c, b, d});
  }
}

// Every face has its own four vertices, because a corner shared between faces could hold only one
// normal and the edges would look rounded.
void Box(MeshData& mesh) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // Crossing in this order makes u, v and n right-handed, so the corners run anticlockwise seen
    // from outside on all six faces.
    const Vec3 v = glm::cross(n, u);
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners)
      mesh.vertices.push_back({(n + u * c.x + v * c.y) * 0.5f, n, (c + Vec2(1.0f)) * 0.5f});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// One unit square centred on the origin, spanned by u and v. The normal is taken as given, not
// worked out from them.
void Square(const Vec3& normal, const Vec3& u, const Vec3& v, MeshData& mesh) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (const Vec2& c : corners) mesh.vertices.push_back({u * c.x + v * c.y, normal, c + Vec2(0.5f)});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Appends 13 profile points of an arc, with angles measured from the bottom pole: 0 is the bottom,
// 90 the equator and 180 the top. Going upwards keeps the order Lathe needs.
void Sphere(float radius, float centreY, float fromDeg, float toDeg, std::vector<ProfilePoint>& profile) {
  for (int i = 0; i <= kRings; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / kRings) * platform::kDeg2Rad;
    const float nr = std::sin(a), ny = -std::cos(a);  // from the bottom pole (a = 0) to the top
    profile.push_back({radius * nr, centreY + radius * ny, nr, ny});
  }
}

}  // namespace

MeshData BuildPrimitive(Primitive primitive, float innerRadius, float angle) {
  MeshData mesh;
  switch (primitive) {
    case Primitive::None:
      break;
    case Primitive::Cube:
      Box(mesh);
      break;
    case Primitive::Sphere: {
      std::vector<ProfilePoint> profile;
      Sphere(0.5f, 0.0f, 0.0f, 180.0f, profile);
      Lathe(profile, mesh);
      break;
    }
    case Primitive::Cylinder:
      // The side and the caps have separate vertices along the rim, which keeps the edge sharp in
      // the lighting.
      Lathe({{0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}}, mesh);
      Flat(0.0f, 0.5f, 360.0f, 0.5f, true, mesh);
      Flat(0.0f, 0.5f, 360.0f, -0.5f, false, mesh);
      break;
    case Primitive::Cone: {
      // The side's normal leans up by the slope (radius 0.5 over height 1).
      const Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
      Lathe({{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, mesh);
      Flat(0.0f, 0.5f, 360.0f, -0.5f, false, mesh);
      break;
    }
    case Primitive::Capsule: {
      std::vector<ProfilePoint> profile;
      Sphere(0.25f, -0.25f, 0.0f, 90.0f, profile);
      // No call builds the straight side: Lathe joins the last point of the lower half, (0.25,
      // -0.25), to the first of the upper half, (0.25, 0.25). Both normals point straight out, so
      // the shading runs on smoothly. The total height is 1.
      Sphere(0.25f, 0.25f, 90.0f, 180.0f, profile);
      Lathe(profile, mesh);
      break;
    }
    case Primitive::Plane:
      Square({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, mesh);
      break;
    case Primitive::Quad:
      Square({0, 0, -1}, {1, 0, 0}, {0, 1, 0}, mesh);
      break;
    case Primitive::Disc:
      Flat(0.0f, 0.5f, 360.0f, 0.0f, true, mesh);
      break;
    case Primitive::Ring:
      // The inner radius is a fraction of the outer one: 0.5 gives a hole of radius 0.25. The cap
      // at 0.99 leaves a thin band even when 1 or more is asked for.
      Flat(0.5f * std::clamp(innerRadius, 0.0f, 0.99f), 0.5f, 360.0f, 0.0f, true, mesh);
      break;
    case Primitive::Sector:
      Flat(0.0f, 0.5f, angle, 0.0f, true, mesh);
      break;
  }
  return mesh;
}

MeshData BuildTerrain(const platform::TerrainCollider& terrain) {
  MeshData mesh;
  const int nx = terrain.samplesX(), nz = terrain.samplesZ();
  const std::vector<float>& h = terrain.heights();
  // A field without a single full cell, or whose height count does not match its sample counts,
  // gives an empty mesh; the index arithmetic below relies on this check.
  if (nx < 2 || nz < 2 || h.size() != static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz)) return mesh;
  const float cell = terrain.cellSize();
  auto height = [&](int i, int j) {
    // Heights are stored row by row along x. Clamping lets the normals ask for neighbours past the
    // border without reading outside the field.
    return h[static_cast<std::size_t>(std::clamp(j, 0, nz - 1)) * nx + std::clamp(i, 0, nx - 1)];
  };
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      // The normal comes from the height difference between the neighbours on either side, two
      // cells apart. With a cell size of 1 and ground rising 1 per cell along x, it is (-2, 2, 0)
      // before scaling, leaning back against the slope.
      const Vec3 normal = glm::normalize(
          Vec3(height(i - 1, j) - height(i + 1, j), 2.0f * cell, height(i, j - 1) - height(i, j + 1)));
      mesh.vertices.push_back({terrain.origin() + Vec3(i * cell, height(i, j), j * cell), normal,
                               {static_cast<float>(i), static_cast<float>(j)}});
    }
  }
  // Split along the diagonal from (i, j) to (i + 1, j + 1), as the collider does.
  for (int j = 0; j + 1 < nz; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      // With 3 samples along x, the cell at i = 1, j = 0 has a = 1, b = 2, c = 4 and d = 5, giving
      // the triangles 1, 5, 2 and 1, 4, 5, both facing up.
      const auto a = static_cast<std::uint32_t>(j * nx + i), b = a + 1, c = a + static_cast<std::uint32_t>(nx), d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, d, b, a, c, d});
    }
  }
  return mesh;
}

}  // namespace vessar::frontend
