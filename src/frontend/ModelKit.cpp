/*
 * Turns boxes, lathed profiles and raised outlines into triangles appended to one mesh. Box, Lathe
 * and Extrude only work out points in the part's own space and hand each flat polygon to Face,
 * together with a point on its inner side. Face settles the winding, applies the part's turn and
 * offset, and writes to mesh_. Calls therefore add up, part after part, until Take moves the mesh
 * out.
 */
#include "frontend/ModelKit.h"

#include <algorithm>
#include <cmath>

namespace vessar::frontend {

using platform::Vec2;
using platform::Vec3;

void ModelKit::Face(const std::vector<Vec3>& points, const Vec3& inside, const Place& place, const Paint& paint) {
  if (points.size() < 3) return;
  const platform::Quat turn = platform::Euler(place.turnDegrees);
  Vec3 centre(0.0f);
  for (const Vec3& p : points) centre += p;
  // The mean of the points serves only to tell which side of the polygon `inside` lies on.
  centre /= static_cast<float>(points.size());
  // Newell's normal: robust for any convex polygon, even with repeated points.
  Vec3 normal(0.0f);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3& a = points[i];
    const Vec3& b = points[(i + 1) % points.size()];
    normal += glm::cross(a, b);
  }
  // Polygons without area, such as points on one line, have no direction to normalize and are
  // dropped.
  if (glm::length(normal) < 1e-9f) return;
  normal = glm::normalize(normal);
  // Tested in the part's own space, where `inside` is given; the turn applied later is a rotation
  // and keeps the winding.
  const bool flip = glm::dot(normal, centre - inside) < 0.0f;
  if (flip) normal = -normal;
  // Indices count from the vertices already in the mesh, so earlier parts stay intact. No vertex
  // is shared between faces, which keeps each normal flat.
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  const platform::Color colour(paint.rgb, paint.tint);
  for (const Vec3& p : points) {
    const Vec3 world = turn * p + place.at;
    mesh_.vertices.push_back({world, turn * normal, {world.x, world.z}, colour});
  }
  // A fan from the first point, hence the need for convex input. A quad at base 8 gives 8,9,10 and
  // 8,10,11, or 8,10,9 and 8,11,10 when flipped.
  for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
    if (flip)
      mesh_.indices.insert(mesh_.indices.end(), {base, base + i + 1, base + i});
    else
      mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
  }
}

void ModelKit::Box(const Vec3& size, float bevel, const Place& place, const Paint& paint) {
  const Vec3 h = size * 0.5f;
  // Staying under half the smallest side keeps h - b positive, so opposite cuts never meet: a side
  // of 0.1 allows at most 0.049. Sizes must not be negative, or the clamp's bounds cross.
  const float b = std::clamp(bevel, 0.0f, 0.49f * std::min({size.x, size.y, size.z}));
  const Vec3 o(0.0f);
  // Three points per corner: where the corner's cut meets the x, the y and the z face.
  const auto corner = [&](float sx, float sy, float sz, int face) {
    switch (face) {
      case 0: return Vec3(sx * h.x, sy * (h.y - b), sz * (h.z - b));
      case 1: return Vec3(sx * (h.x - b), sy * h.y, sz * (h.z - b));
      default: return Vec3(sx * (h.x - b), sy * (h.y - b), sz * h.z);
    }
  };
  for (const float s : {-1.0f, 1.0f}) {
    Face({corner(s, -1, -1, 0), corner(s, 1, -1, 0), corner(s, 1, 1, 0), corner(s, -1, 1, 0)}, o, place, paint);
    Face({corner(-1, s, -1, 1), corner(1, s, -1, 1), corner(1, s, 1, 1), corner(-1, s, 1, 1)}, o, place, paint);
    Face({corner(-1, -1, s, 2), corner(1, -1, s, 2), corner(1, 1, s, 2), corner(-1, 1, s, 2)}, o, place, paint);
  }
  // Without a bevel the three points of a corner coincide and the cuts have no area. A plain box
  // ends here with 12 triangles; a bevelled one goes on to 44.
  if (b <= 0.0f) return;
  for (const float s : {-1.0f, 1.0f}) {
    for (const float t : {-1.0f, 1.0f}) {
      // Edges along z (between the x and y faces), along x (y and z faces), along y (x and z).
      Face({corner(s, t, -1, 0), corner(s, t, 1, 0), corner(s, t, 1, 1), corner(s, t, -1, 1)}, o, place, paint);
      Face({corner(-1, s, t, 1), corner(1, s, t, 1), corner(1, s, t, 2), corner(-1, s, t, 2)}, o, place, paint);
      Face({corner(s, -1, t, 0), corner(s, 1, t, 0), corner(s, 1, t, 2), corner(s, -1, t, 2)}, o, place, paint);
    }
  }
  for (const float sx : {-1.0f, 1.0f})
    for (const float sy : {-1.0f, 1.0f})
      for (const float sz : {-1.0f, 1.0f})
        Face({corner(sx, sy, sz, 0), corner(sx, sy, sz, 1), corner(sx, sy, sz, 2)}, o, place, paint);
}

void ModelKit::Lathe(const std::vector<Vec2>& profile, int sides, const Place& place, const Paint& paint) {
  sides = std::max(3, sides);
  const auto at = [&](const Vec2& p, int s) {
    const float a = 2.0f * platform::kPi * static_cast<float>(s) / static_cast<float>(sides);
    return Vec3(p.x * std::sin(a), p.y, p.x * std::cos(a));
  };
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const Vec2 p = profile[i], q = profile[i + 1];
    // Out of each band: the axis at the band's middle height.
    const Vec3 inside(0.0f, 0.5f * (p.y + q.y), 0.0f);
    // Each side gets two triangles between two rings, or one where an end lies on the axis.
    for (int s = 0; s < sides; ++s) {
      std::vector<Vec3> quad;
      if (p.x > 1e-6f) quad.insert(quad.end(), {at(p, s), at(p, s + 1)});
      else quad.push_back(at(p, s));
      if (q.x > 1e-6f) quad.insert(quad.end(), {at(q, s + 1), at(q, s)});
      else quad.push_back(at(q, s));
      // A flat band (a cap) faces away from the side its profile runs from.
      Vec3 from = inside;
      // Only the first band, if flat, faces down; later flat bands face up. Profiles with caps
      // therefore have to run from bottom to top.
      if (std::fabs(p.y - q.y) < 1e-6f) from = Vec3(0.0f, p.y + (i == 0 ? 1.0f : -1.0f), 0.0f);
      Face(quad, from, place, paint);
    }
  }
}

void ModelKit::Extrude(const std::vector<Vec2>& outline, float height, const Place& place, const Paint& paint) {
  if (outline.size() < 3) return;
  Vec2 centre(0.0f);
  for (const Vec2& p : outline) centre += p;
  centre /= static_cast<float>(outline.size());
  // The mean of a convex outline's points lies within it, so at half height this point is behind
  // both caps and all the walls.
  const Vec3 inside(centre.x, 0.5f * height, centre.y);
  std::vector<Vec3> bottom, top;
  for (const Vec2& p : outline) {
    bottom.emplace_back(p.x, 0.0f, p.y);
    top.emplace_back(p.x, height, p.y);
  }
  Face(bottom, inside, place, paint);
  Face(top, inside, place, paint);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const std::size_t j = (i + 1) % outline.size();
    Face({bottom[i], bottom[j], top[j], top[i]}, inside, place, paint);
  }
}

}  // namespace vessar::frontend
