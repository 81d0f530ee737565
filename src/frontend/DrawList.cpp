#include "frontend/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/Material.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "platform/TerrainCollider.h"

namespace vessar::frontend {

using platform::Color;
using platform::Vec3;

Color ShownColor(const platform::Material& material) {
  return material.GetColor("_Color") * material.GetColor("_TintColor");
}

namespace {

// The drawable parts of one object. Matched by type name rather than by cast: the drawn types
// are final, and a picture walks thousands of objects.
struct Parts {
  const platform::Renderer* renderer = nullptr;
  const platform::MeshFilter* filter = nullptr;
  const platform::TerrainCollider* terrain = nullptr;
  const platform::LineRenderer* line = nullptr;
  const platform::ParticleEmitter* emitter = nullptr;
};

template <class T>
void Take(const platform::Component& c, const T*& slot) {
  if (!slot && c.TypeName() == T::kTypeName) slot = static_cast<const T*>(&c);
}

Parts PartsOf(const platform::SceneObject& object) {
  Parts parts;
  for (const auto& c : object.components()) {
    if (!c->IsAlive()) continue;
    Take(*c, parts.renderer);
    Take(*c, parts.filter);
    Take(*c, parts.terrain);
    Take(*c, parts.line);
    Take(*c, parts.emitter);
  }
  return parts;
}

}  // namespace

void DrawList::Build(const platform::Engine& engine, const View& view) {
  opaque.clear();
  translucent.clear();
  lineQuads.clear();
  particleQuads.clear();
  for (const auto& object : engine.objects()) {
    if (!object->IsAlive() || object->isTemplate() || !object->activeInTree()) continue;
    const Parts parts = PartsOf(*object);
    if (parts.renderer && parts.renderer->enabled()) AddRenderer(*parts.renderer, parts.filter, parts.terrain, view);
    if (parts.line && parts.line->enabled()) AddLine(*parts.line, view);
    if (parts.emitter && parts.emitter->enabled()) AddParticles(*parts.emitter, view);
  }
  std::sort(translucent.begin(), translucent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

void DrawList::AddRenderer(const platform::Renderer& renderer, const platform::MeshFilter* filter,
                           const platform::TerrainCollider* terrain, const View& view) {
  DrawItem item;
  const platform::Transform& t = renderer.transform();
  if (filter) {
    if (filter->primitive == platform::Primitive::None) return;  // mesh resources: none ship yet
    item.mesh.primitive = filter->primitive;
    if (filter->primitive == platform::Primitive::Ring) item.mesh.innerRadius = filter->innerRadius;
    if (filter->primitive == platform::Primitive::Sector) item.mesh.angle = filter->angle;
    item.model = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                 glm::scale(glm::mat4(1.0f), t.worldScale());
  } else if (terrain) {
    // The height field follows its transform's position only, as its collider does.
    item.mesh.terrain = terrain;
    item.model = glm::translate(glm::mat4(1.0f), t.position());
  } else {
    return;
  }
  item.color = ShownColor(renderer.material);
  item.unlit = renderer.material.unlit;
  for (const platform::MaterialTexture& slot : renderer.material.textures) {
    if (slot.name != "_MainTex" || slot.texture.path != kGridTexture) continue;
    item.grid = true;
    item.gridScale = slot.scale;
    item.gridOffset = slot.offset;
  }
  item.distance = glm::length(t.position() - view.eye);
  if (renderer.material.translucent || item.color.w < 0.999f) {
    translucent.push_back(item);
  } else {
    opaque.push_back(item);
  }
}

void DrawList::AddLine(const platform::LineRenderer& line, const View& view) {
  const int count = line.positionCount();
  if (count < 2) return;
  // A line with a material shows its texture stretched once along it, as bright bands that move
  // with the texture offset (a beam's flow); the material colour tints it (a beam fading out).
  const float stripes = line.material.empty() ? 0.0f : kLineStripes;
  const float scroll = line.textureOffset.x;
  const Color tint = line.materialColor;
  Vec3 previous = line.GetWorldPosition(0);
  for (int i = 1; i < count; ++i) {
    const Vec3 next = line.GetWorldPosition(i);
    const Vec3 along = next - previous;
    // The ribbon turns its face to the eye about the segment's own axis.
    Vec3 side = glm::cross(along, view.eye - (previous + next) * 0.5f);
    const float length = glm::length(side);
    if (glm::length(along) > 1e-6f && length > 1e-6f) {
      side /= length;
      const float t0 = static_cast<float>(i - 1) / static_cast<float>(count - 1);
      const float t1 = static_cast<float>(i) / static_cast<float>(count - 1);
      const float w0 = 0.5f * platform::Lerp(line.startWidth, line.endWidth, t0);
      const float w1 = 0.5f * platform::Lerp(line.startWidth, line.endWidth, t1);
      const Color c0 = glm::mix(line.startColor, line.endColor, t0) * tint;
      const Color c1 = glm::mix(line.startColor, line.endColor, t1) * tint;
      const float u0 = t0 + scroll, u1 = t1 + scroll;
      lineQuads.push_back({previous - side * w0, c0, {u0, 0.0f}, stripes});
      lineQuads.push_back({previous + side * w0, c0, {u0, 1.0f}, stripes});
      lineQuads.push_back({next + side * w1, c1, {u1, 1.0f}, stripes});
      lineQuads.push_back({next - side * w1, c1, {u1, 0.0f}, stripes});
    }
    previous = next;
  }
}

void DrawList::AddParticles(const platform::ParticleEmitter& emitter, const View& view) {
  const std::vector<platform::Particle>& particles = emitter.particles();
  const std::size_t first = particleQuads.size();
  particleQuads.resize(first + 4 * particles.size());
  EffectVertex* v = particleQuads.data() + first;
  for (const platform::Particle& p : particles) {
    const float half = 0.5f * p.size;
    const float c = std::cos(p.rotation) * half, s = std::sin(p.rotation) * half;
    const Vec3 u = view.right * c + view.up * s;
    const Vec3 w = view.up * c - view.right * s;
    *v++ = {p.position - u - w, p.color, {0.0f, 0.0f}, 0.0f};
    *v++ = {p.position + u - w, p.color, {1.0f, 0.0f}, 0.0f};
    *v++ = {p.position + u + w, p.color, {1.0f, 1.0f}, 0.0f};
    *v++ = {p.position - u + w, p.color, {0.0f, 1.0f}, 0.0f};
  }
}

}  // namespace vessar::frontend
