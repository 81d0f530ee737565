#include "frontend/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/Material.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "platform/TerrainCollider.h"
#include "paths/BuildManager.h"
#include "paths/IndicatorControl.h"
#include "paths/PlatformTD.h"
#include "units/Unit.h"
#include "units/UnitTower.h"
#include "waves/UnitCreep.h"

namespace vessar::frontend {

using platform::Color;
using platform::Vec3;

Color ShownColor(const platform::Material& material) {
  // One pass over the few named colours instead of a lookup each.
  Color color(1.0f);
  // The lengths tell the two names apart from any other before their letters are compared.
  for (const platform::MaterialColor& c : material.colors) {
    const std::size_t n = c.name.size();
    if ((n == 6 && c.name == "_Color") || (n == 10 && c.name == "_TintColor")) color *= c.value;
  }
  return color;
}

Instance InstanceOf(const Vec3& position, const platform::Quat& rotation, const Vec3& scale, const Color& color,
                    bool unlit) {
  const glm::mat3 turn = glm::mat3_cast(rotation);
  Instance instance;
  for (int r = 0; r < 3; ++r)
    instance.rows[r] = {turn[0][r] * scale.x, turn[1][r] * scale.y, turn[2][r] * scale.z, position[r]};
  instance.color = color;
  // A flat axis (scale 0) would divide by zero; its normals keep their length instead.
  const auto inverseSquare = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / (s * s) : 1.0f; };
  instance.normalScale = {inverseSquare(scale.x), inverseSquare(scale.y), inverseSquare(scale.z), unlit ? 1.0f : 0.0f};
  return instance;
}

Instance InstanceOf(const Vec3& position, const glm::mat3& linear, const Color& color, bool unlit) {
  Instance instance;
  for (int r = 0; r < 3; ++r) instance.rows[r] = {linear[0][r], linear[1][r], linear[2][r], position[r]};
  instance.color = color;
  // Each axis's length squared is its scale squared; a flat axis keeps its normals' length.
  const auto inverseSquare = [](const Vec3& axis) {
    const float s2 = glm::dot(axis, axis);
    return s2 > 1e-12f ? 1.0f / s2 : 1.0f;
  };
  instance.normalScale = {inverseSquare(linear[0]), inverseSquare(linear[1]), inverseSquare(linear[2]), unlit ? 1.0f : 0.0f};
  return instance;
}

namespace {

// A sine good to a thousandth, for the creeps' steps: thousands of them a picture.
float QuickSine(float x) {
  constexpr float kTwoPi = 2.0f * platform::kPi;
  x -= kTwoPi * std::floor(x / kTwoPi + 0.5f);  // into [-pi, pi]
  const float y = (4.0f / platform::kPi) * x - (4.0f / (platform::kPi * platform::kPi)) * x * std::fabs(x);
  return 0.225f * (y * std::fabs(y) - y) + y;
}

// An instance's normalScale.w: drawn as the level's ground, or as a platform's paving.
constexpr float kGround = -1.0f;
constexpr float kPaving = -2.0f;
constexpr float kGhostLook = 2.0f;

// Whether a filter names the mesh of `key`, without building a key (no string copy per renderer).
bool SameMesh(const MeshKey& key, const platform::MeshFilter& filter) {
  if (key.combined || filter.sharedMesh) return key.combined == filter.sharedMesh;
  if (key.terrain || key.primitive != filter.primitive) return false;
  switch (filter.primitive) {
    case platform::Primitive::None: {
      // Model names share their start ("Models/Creep..."): the length and the last letters
      // tell most apart before a full compare.
      const std::string& a = key.model;
      const std::string& b = filter.mesh.path;
      return a.size() == b.size() && (a.empty() || (a.back() == b.back() && a[a.size() / 2] == b[b.size() / 2] && a == b));
    }
    case platform::Primitive::Ring: return key.innerRadius == filter.innerRadius;
    case platform::Primitive::Sector: return key.angle == filter.angle;
    default: return true;
  }
}

MeshKey KeyOf(const platform::MeshFilter& filter) {
  MeshKey key;
  if (filter.sharedMesh) {
    key.primitive = platform::Primitive::None;
    key.combined = filter.sharedMesh;
    return key;
  }
  key.primitive = filter.primitive;
  if (filter.primitive == platform::Primitive::Ring) key.innerRadius = filter.innerRadius;
  if (filter.primitive == platform::Primitive::Sector) key.angle = filter.angle;
  if (filter.primitive == platform::Primitive::None) key.model = filter.mesh.path;
  return key;
}

Look LookOf(const platform::Material& material, bool castShadows) {
  Look look;
  look.castShadows = castShadows;
  for (const platform::MaterialTexture& slot : material.textures) {
    if (slot.name != "_MainTex" || slot.texture.path != kGridTexture) continue;
    look.grid = true;
    look.gridScale = slot.scale;
    look.gridOffset = slot.offset;
  }
  return look;
}

}  // namespace

std::size_t DrawList::SolidCount() const {
  std::size_t count = 0;
  for (const Batch& b : batches) count += b.instances.size();
  return count;
}

std::uint32_t DrawList::BatchOf(const MeshKey& mesh, const Look& look) {
  for (std::uint32_t i = 0; i < batches.size(); ++i)
    if (batches[i].mesh == mesh && batches[i].look == look) return i;
  const ModelInfo* model = mesh.primitive == platform::Primitive::None ? FindModel(mesh.model) : nullptr;
  batches.push_back({mesh, look, model ? model->motion : Motion::None, {}});
  return static_cast<std::uint32_t>(batches.size() - 1);
}

void DrawList::DropGoneBatches() {
  // A batch of a scene's own mesh (combined at run time, a terrain) that drew nothing last
  // picture went with its scene: it goes too, so that neither it nor its mesh outlives the
  // scene, and a terrain freed with it is never compared again.
  used_.assign(batches.size(), 0);
  for (std::size_t b = 0; b < batches.size(); ++b) used_[b] = !batches[b].instances.empty();
  for (const TranslucentItem& item : translucent) used_[item.batch] = 1;
  std::size_t kept = 0;
  for (std::size_t b = 0; b < batches.size(); ++b) {
    const bool own = batches[b].mesh.terrain || batches[b].mesh.combined;
    if (own && !used_[b]) continue;
    if (kept != b) batches[kept] = std::move(batches[b]);
    ++kept;
  }
  if (kept == batches.size()) return;
  batches.resize(kept);
  translucent.clear();  // its batch numbers were the old ones
  for (std::uint32_t& r : recent_) r = 0;
}

void DrawList::Build(const platform::Engine& engine, const View& view) {
  time_ = static_cast<float>(engine.time().time);
  liftRoot_ = nullptr;
  DropGoneBatches();
  for (Batch& b : batches) b.instances.clear();
  translucent.clear();
  lineQuads.clear();
  roadQuads.clear();
  terrains_.clear();
  platforms_.clear();
  particleQuads.clear();
  blobs.clear();
  FindGhost();
  // The live lists hold only what is active in the tree and enabled, never a template. The
  // renderers are walked with their objects and transforms loaded a few ahead: each is a
  // separate allocation, and waiting for them one by one is most of the walk's time.
  renderers_.clear();
  for (const platform::Renderer* renderer : engine.Live<platform::Renderer>()) renderers_.push_back(renderer);
  const std::size_t count = renderers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 8 < count) __builtin_prefetch(renderers_[i + 8]);
    if (i + 4 < count) {
      const platform::Renderer& ahead = *renderers_[i + 4];
      const char* object = reinterpret_cast<const char*>(&ahead.object());
      const char* transform = reinterpret_cast<const char*>(&ahead.transform());
      for (int line = 0; line < 2; ++line) __builtin_prefetch(object + 64 * line);
      // Five lines of the transform: the instance reads its world matrix as well as its position.
      for (int line = 0; line < 5; ++line) __builtin_prefetch(transform + 64 * line);
      __builtin_prefetch(ahead.material.colors.data());
    }
    // A creep's part steps with its root, whose position the lift reads.
    if (i + 2 < count)
      if (const platform::Transform* parent = renderers_[i + 2]->transform().parent()) __builtin_prefetch(parent);
    AddRenderer(*renderers_[i], view);
  }
  for (const platform::LineRenderer* line : engine.Live<platform::LineRenderer>()) AddLine(*line, view);
  for (const platform::ParticleEmitter* emitter : engine.Live<platform::ParticleEmitter>())
    AddParticles(*emitter, view);
  AddBlobs(engine);
  AddPlatformRims();
  ExtendGround();
  SortTranslucent();
}

void DrawList::FindGhost() {
  ghost_ = nullptr;
  ghostRefused_ = false;
  const BuildManager* builds = BuildManager::Instance();
  if (!builds) return;
  for (const platform::Ref<UnitTower>& sample : builds->sampleTowerList) {
    const UnitTower* tower = sample.get();
    if (!tower || !tower->object().activeInTree()) continue;
    ghost_ = &tower->transform();
    break;
  }
  // Its tile is refused where the build-tile marker under it shows red.
  const IndicatorControl* indicators = IndicatorControl::Instance();
  if (!ghost_ || !indicators) return;
  const platform::SceneObject* marker = indicators->indicatorSelectedObj.get();
  const platform::Renderer* paint = indicators->indicatorSelectedRenderer.get();
  ghostRefused_ = marker && paint && marker->activeInTree() && paint->material.GetColor("_Color") == IndicatorControl::Red();
}

void DrawList::AddRenderer(const platform::Renderer& renderer, const View& view) {
  const platform::SceneObject& object = renderer.object();
  platform::Transform& t = renderer.transform();
  const platform::Material& material = renderer.material;
  Color color = ShownColor(material);
  bool blended = material.translucent || color.w < 0.999f;
  bool ghostPart = false;
  if (ghost_ && !blended) {
    const platform::Transform* root = &t;
    while (root->parent() && root != ghost_) root = root->parent();
    ghostPart = root == ghost_;
    if (ghostPart) {
      color = ghostRefused_ ? kGhostRefused : kGhost;
      blended = true;
    }
  }
  const bool plain = material.textures.empty();

  std::uint32_t batch = 0;
  Instance instance;
  // Both are found on the object's chain of listed components, without a cast or a call.
  if (const platform::MeshFilter* filter = object.Get<platform::MeshFilter>()) {
    if (filter->primitive == platform::Primitive::None && filter->mesh.empty() && !filter->sharedMesh) return;
    // The recent batches first; a plain material has the plain look.
    int found = -1;
    for (int i = 0; i < kRecent && found < 0 && plain; ++i) {
      if (recent_[i] >= batches.size()) continue;
      const Batch& b = batches[recent_[i]];
      if (!b.look.grid && b.look.castShadows == renderer.castShadows && SameMesh(b.mesh, *filter)) found = i;
    }
    if (found >= 0) {
      batch = recent_[found];
    } else {
      batch = BatchOf(KeyOf(*filter), LookOf(material, renderer.castShadows));
      found = kRecent - 1;
    }
    for (int i = found; i > 0; --i) recent_[i] = recent_[i - 1];
    recent_[0] = batch;
    Vec3 position = t.position();
    if (batches[batch].motion != Motion::None) position.y += MotionLift(batches[batch].motion, t);
    instance = InstanceOf(position, t.worldLinear(), color, material.unlit);
    if (filter->primitive == platform::Primitive::Plane && !material.unlit && !batches[batch].look.grid &&
        object.Get<PlatformTD>()) {
      instance.normalScale.w = kPaving;
      platforms_.push_back(instance);
    }
  } else if (const platform::TerrainCollider* terrain = object.Get<platform::TerrainCollider>()) {
    // The height field follows its transform's position only, as its collider does.
    MeshKey key;
    key.terrain = terrain;
    batch = BatchOf(key, LookOf(material, renderer.castShadows));
    terrains_.push_back(terrain);
    instance = InstanceOf(t.position(), platform::Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(1.0f), color, material.unlit);
    if (!material.unlit) instance.normalScale.w = kGround;
  } else {
    return;
  }
  if (ghostPart) instance.normalScale.w = kGhostLook;
  if (blended) {
    translucent.push_back({instance, batch, glm::length(t.position() - view.eye)});
  } else {
    batches[batch].instances.push_back(instance);
  }
}

float DrawList::MotionLift(Motion motion, const platform::Transform& part) {
  // Every part of one creep moves together: the phase is its root's.
  const platform::Transform* root = &part;
  while (root->parent()) root = root->parent();
  // A creep's parts follow each other in the walk: the root's lift is worked out once.
  if (root == liftRoot_ && motion == liftMotion_) return lift_;
  liftRoot_ = root;
  liftMotion_ = motion;
  lift_ = LiftOf(motion, root);
  return lift_;
}

float DrawList::LiftOf(Motion motion, const platform::Transform* root) const {
  // The phase follows where the creep stands, so the same game draws the same steps.
  const Vec3& at = root->position();
  const float phase = 1.3f * at.x + 0.7f * at.z;
  if (motion == Motion::Walk) return 0.06f * std::fabs(QuickSine(9.0f * time_ + phase));
  return 0.14f * QuickSine(2.2f * time_ + phase);  // hover
}

void DrawList::SortTranslucent() {
  // Far to near within each batch, and the batches in the order of their farthest copy: one
  // call per translucent mesh however many creeps carry it. Two meshes that interleave in depth
  // blend in batch order there, which a few shields and markers never show.
  std::sort(translucent.begin(), translucent.end(),
            [](const TranslucentItem& a, const TranslucentItem& b) { return a.distance > b.distance; });
  rank_.assign(batches.size(), UINT32_MAX);
  std::uint32_t next = 0;
  for (const TranslucentItem& item : translucent)
    if (rank_[item.batch] == UINT32_MAX) rank_[item.batch] = next++;
  // Placed by rank, keeping the distance order inside each (kept buffers: no allocation).
  start_.assign(next + 1, 0);
  for (const TranslucentItem& item : translucent) ++start_[rank_[item.batch] + 1];
  for (std::uint32_t r = 0; r < next; ++r) start_[r + 1] += start_[r];
  sorted_.resize(translucent.size());
  for (const TranslucentItem& item : translucent) sorted_[start_[rank_[item.batch]]++] = item;
  translucent.swap(sorted_);
}

void DrawList::ExtendGround() {
  // The widest flat plane is the level's ground. A copy forty times as wide, a little below it,
  // carries it to the horizon, where the fog takes it: no edge shows against the sky.
  Batch* ground = nullptr;
  std::size_t index = 0;
  float widest = 400.0f;  // square units: smaller planes are platforms and markers
  for (Batch& b : batches) {
    if (b.mesh.primitive != platform::Primitive::Plane || b.mesh.terrain || b.look.grid) continue;
    for (std::size_t i = 0; i < b.instances.size(); ++i) {
      const Instance& p = b.instances[i];
      // Lying flat: the plane's own up (the rows' y column) points up.
      const Vec3 up(p.rows[0].y, p.rows[1].y, p.rows[2].y);
      if (up.y < 0.95f * glm::length(up)) continue;
      const float area = glm::length(Vec3(p.rows[0].x, p.rows[1].x, p.rows[2].x)) *
                         glm::length(Vec3(p.rows[0].z, p.rows[1].z, p.rows[2].z));
      if (area > widest) {
        widest = area;
        ground = &b;
        index = i;
      }
    }
  }
  if (!ground) {
    ExtendTerrain();
    return;
  }
  Instance wide = ground->instances[index];
  for (glm::vec4& row : wide.rows) {
    row.x *= 40.0f;
    row.z *= 40.0f;
  }
  wide.rows[1].w -= 0.03f;
  ground->instances[index].normalScale.w = kGround;
  wide.normalScale.w = kGround;
  ground->instances.push_back(wide);
}

void DrawList::AddPlatformRims() {
  // A low stone kerb around every build platform gives it an edge and a shadow.
  constexpr float kWidth = 0.18f, kHeight = 0.14f;
  const Color stone{0.52f, 0.5f, 0.47f, 1.0f};
  MeshKey cube;
  cube.primitive = platform::Primitive::Cube;
  std::uint32_t kerbs = UINT32_MAX;
  for (const Instance& plane : platforms_) {
    {
      const Vec3 x(plane.rows[0].x, plane.rows[1].x, plane.rows[2].x);
      const Vec3 z(plane.rows[0].z, plane.rows[1].z, plane.rows[2].z);
      Vec3 up(plane.rows[0].y, plane.rows[1].y, plane.rows[2].y);
      const float lx = glm::length(x), lz = glm::length(z), lu = glm::length(up);
      if (lx < 1e-4f || lz < 1e-4f || lu < 1e-4f) continue;
      up /= lu;
      const Vec3 ax = x / lx, az = z / lz;
      if (kerbs == UINT32_MAX) kerbs = BatchOf(cube, Look{});
      const Vec3 centre = plane.position() + up * (0.5f * kHeight - 0.05f);
      // Two kerbs along z on the x sides, two along x on the z sides, meeting at the corners.
      const struct {
        Vec3 offset, along, across;
        float length;
      } sides[4] = {{ax * (0.5f * lx + 0.5f * kWidth), az, ax, lz + 2.0f * kWidth},
                    {-ax * (0.5f * lx + 0.5f * kWidth), az, ax, lz + 2.0f * kWidth},
                    {az * (0.5f * lz + 0.5f * kWidth), ax, az, lx},
                    {-az * (0.5f * lz + 0.5f * kWidth), ax, az, lx}};
      for (const auto& side : sides) {
        Instance kerb;
        const Vec3 a = side.across * kWidth, u = up * kHeight, c = side.along * side.length;
        const Vec3 at = centre + side.offset;
        for (int r = 0; r < 3; ++r) kerb.rows[r] = {a[r], u[r], c[r], at[r]};
        kerb.color = stone;
        kerb.normalScale = {1.0f / (kWidth * kWidth), 1.0f / (kHeight * kHeight), 1.0f / (side.length * side.length), 0.0f};
        batches[kerbs].instances.push_back(kerb);
      }
    }
  }
}

void DrawList::ExtendTerrain() {
  // A hilly field's edge: a flat plane at its lowest point, in its colour, reaches the horizon.
  for (const Batch& b : batches) {
    if (!b.mesh.terrain || b.instances.empty()) continue;
    const platform::TerrainCollider& t = *b.mesh.terrain;
    if (t.heights().empty()) continue;
    const float low = *std::min_element(t.heights().begin(), t.heights().end());
    const Vec3 at = b.instances[0].position() + t.origin();
    const float width = t.cellSize() * static_cast<float>(std::max(t.samplesX(), t.samplesZ()));
    const Vec3 centre = at + Vec3(0.5f * width, low - 0.05f, 0.5f * width);
    const Color color = b.instances[0].color;  // BatchOf below may move the batches
    MeshKey plane;
    plane.primitive = platform::Primitive::Plane;
    Look look;
    look.castShadows = false;
    const std::uint32_t batch = BatchOf(plane, look);
    batches[batch].instances.push_back(InstanceOf(centre, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                  Vec3(width * 40.0f, 1.0f, width * 40.0f), color, false));
    batches[batch].instances.back().normalScale.w = kGround;
    return;
  }
}

void DrawList::AddBlobs(const platform::Engine& engine) {
  for (const Unit* unit : engine.Live<Unit>()) {
    if (!unit->IsCreep() || unit->IsDestroyed()) continue;
    // A flyer carries its own shadow, on the ground far below it.
    // (Only a UnitCreep sets isCreep, so the cast is safe.)
    if (static_cast<const UnitCreep*>(unit)->flying) continue;
    platform::Transform& t = unit->transform();
    // The creep's root stands on the ground (a flyer's too: its body hovers above the root).
    const float size = 1.1f * std::max(t.worldScale().x, t.worldScale().z);
    blobs.push_back(InstanceOf(t.position() + Vec3(0.0f, 0.02f, 0.0f), platform::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                               Vec3(size, 1.0f, size), Color(0.05f, 0.06f, 0.04f, 0.5f), true));
  }
}

float DrawList::GroundUnder(const Vec3& at) const {
  float ground = -std::numeric_limits<float>::infinity();
  for (const platform::TerrainCollider* t : terrains_) {
    const Vec3 local = at - t->transform().position() - t->origin();
    const float width = t->cellSize() * static_cast<float>(t->samplesX() - 1);
    const float depth = t->cellSize() * static_cast<float>(t->samplesZ() - 1);
    if (local.x < 0.0f || local.z < 0.0f || local.x > width || local.z > depth) continue;
    ground = std::max(ground, t->SampleHeight(at));
  }
  return ground;
}

void DrawList::AddRoad(const platform::LineRenderer& line) {
  // Flat across, following the ground: each stretch is cut into pieces under a unit long, each
  // point lifted onto a hill that rises above the line (a route across a platform keeps its height).
  const int count = line.positionCount();
  const float lift = 0.04f;
  Vec3 previous = line.GetWorldPosition(0);
  for (int i = 1; i < count; ++i) {
    const Vec3 next = line.GetWorldPosition(i);
    Vec3 along = next - previous;
    along.y = 0.0f;
    const float length = glm::length(along);
    if (length > 1e-4f) {
      const Vec3 side = Vec3(along.z, 0.0f, -along.x) / length;
      const int pieces = std::max(1, static_cast<int>(std::ceil(length / 0.75f)));
      const float t0 = static_cast<float>(i - 1) / static_cast<float>(count - 1);
      const float t1 = static_cast<float>(i) / static_cast<float>(count - 1);
      auto point = [&](int k) {
        Vec3 p = glm::mix(previous, next, static_cast<float>(k) / static_cast<float>(pieces));
        p.y = std::max(p.y, GroundUnder(p)) + lift;
        return p;
      };
      Vec3 a = point(0);
      for (int k = 1; k <= pieces; ++k) {
        const Vec3 b = point(k);
        const float ta = platform::Lerp(t0, t1, static_cast<float>(k - 1) / static_cast<float>(pieces));
        const float tb = platform::Lerp(t0, t1, static_cast<float>(k) / static_cast<float>(pieces));
        const float wa = 0.5f * platform::Lerp(line.startWidth, line.endWidth, ta);
        const float wb = 0.5f * platform::Lerp(line.startWidth, line.endWidth, tb);
        const Color ca = glm::mix(line.startColor, line.endColor, ta) * line.materialColor;
        const Color cb = glm::mix(line.startColor, line.endColor, tb) * line.materialColor;
        // Across the road v runs 0..1; its wear comes from the world position, so it never stretches.
        roadQuads.push_back({a - side * wa, ca, {0.0f, 0.0f}, -1.0f});
        roadQuads.push_back({a + side * wa, ca, {0.0f, 1.0f}, -1.0f});
        roadQuads.push_back({b + side * wb, cb, {0.0f, 1.0f}, -1.0f});
        roadQuads.push_back({b - side * wb, cb, {0.0f, 0.0f}, -1.0f});
        a = b;
      }
    }
    previous = next;
  }
}

void DrawList::AddLine(const platform::LineRenderer& line, const View& view) {
  const int count = line.positionCount();
  if (count < 2) return;
  if (line.material.path == kRoadTexture) {
    AddRoad(line);
    return;
  }
  // A line with a material shows its texture stretched once along it, as bright bands that move
  // with the texture offset (a beam's flow). Its material's tint counts twice, as a tinted
  // texture's does: half grey (what a fading beam starts at) leaves the line as authored, and
  // the tint's alpha going from 0.5 to 0 fades it from whole to nothing. A line without a
  // material takes the colour as it is.
  const float stripes = line.material.empty() ? 0.0f : kLineStripes;
  const float scroll = line.textureOffset.x;
  const Color tint = line.material.empty() ? line.materialColor : glm::min(line.materialColor * 2.0f, Color(1.0f));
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
  // Sized once before v is taken, because growing the vector later could move its storage and
  // leave v dangling. The loop writes exactly four vertices per particle.
  particleQuads.resize(first + 4 * particles.size());
  EffectVertex* v = particleQuads.data() + first;
  for (const platform::Particle& p : particles) {
    const float half = 0.5f * p.size;
    const float c = std::cos(p.rotation) * half, s = std::sin(p.rotation) * half;
    // u and w are the quad's half axes in the view plane, turned by the rotation in radians. With
    // size 2 and rotation 0, u is right and w is up; after a quarter turn, u is up and w is minus
    // right.
    const Vec3 u = view.right * c + view.up * s;
    const Vec3 w = view.up * c - view.right * s;
    *v++ = {p.position - u - w, p.color, {0.0f, 0.0f}, 0.0f};
    *v++ = {p.position + u - w, p.color, {1.0f, 0.0f}, 0.0f};
    *v++ = {p.position + u + w, p.color, {1.0f, 1.0f}, 0.0f};
    *v++ = {p.position - u + w, p.color, {0.0f, 1.0f}, 0.0f};
  }
}

}  // namespace vessar::frontend
