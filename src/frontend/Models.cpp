/*
 * Holds a table of named models, each with its triangle budget, its motion and a function that
 * builds it from ModelKit parts. The lookups scan that table by name: FindModel returns the
 * entry's facts, AllModels a list of them, and BuildModel runs the builder on a new kit and
 * returns the mesh. Nothing is built until BuildModel asks for it. Parts of a model often overlap
 * on purpose, so that no gap shows where they join.
 */
#include "frontend/Models.h"

#include <cmath>
#include <functional>

#include "frontend/ModelKit.h"

namespace vessar::frontend {
namespace {

using platform::Vec2;
using platform::Vec3;

// Paints: tinted by the template's colour, or fixed accents.
const Paint kTint{{1.0f, 1.0f, 1.0f}, 1.0f};
const Paint kShade{{0.72f, 0.72f, 0.72f}, 1.0f};  // the template's colour, darker
// Above 1, so the result is brighter than the template: a channel of 0.6 becomes 0.75.
const Paint kLight{{1.25f, 1.25f, 1.25f}, 1.0f};
// From here on tint is 0: these keep their own colour whatever the template's is.
const Paint kStone{{0.58f, 0.56f, 0.52f}, 0.0f};
const Paint kDarkStone{{0.40f, 0.39f, 0.37f}, 0.0f};
const Paint kSteel{{0.26f, 0.27f, 0.30f}, 0.0f};
const Paint kBrass{{0.85f, 0.66f, 0.28f}, 0.0f};
const Paint kGlow{{1.0f, 0.95f, 0.7f}, 0.0f};
const Paint kEye{{0.08f, 0.08f, 0.1f}, 0.0f};

Place At(float x, float y, float z, float pitch = 0.0f, float yaw = 0.0f, float roll = 0.0f) {
  return {{x, y, z}, {pitch, yaw, roll}};
}

// A stone plinth under every turret tower: footing, shaft and a rim, with four buttresses.
void Plinth(ModelKit& kit, float radius, float top) {
  // The outline runs upwards from the footing at -0.5 to `top`, as Lathe needs for the lower cap
  // to face down and the upper one up.
  kit.Lathe({{0.0f, -0.5f}, {radius, -0.5f}, {radius, -0.3f}, {radius * 0.82f, -0.2f}, {radius * 0.74f, top - 0.15f},
             {radius * 0.86f, top - 0.1f}, {radius * 0.86f, top}, {0.0f, top}},
            8, At(0, 0, 0), kStone);
  // Buttresses stand at 45, 135, 225 and 315 degrees, the yaw repeating the angle used for the
  // position. With them a plinth costs 96 + 4 * 44 = 272 triangles, much of a base's budget of
  // 400.
  for (int i = 0; i < 4; ++i)
    kit.Box({0.22f, 0.5f, 0.34f}, 0.05f,
            At(std::sin(i * 1.5708f + 0.785f) * radius * 0.8f, -0.25f, std::cos(i * 1.5708f + 0.785f) * radius * 0.8f, 0,
               45.0f + 90.0f * static_cast<float>(i)),
            kDarkStone);
}

using Build = std::function<void(ModelKit&)>;

// The name is a string_view, so it has to refer to text that outlives the table, as the literals
// below do.
struct Entry {
  ModelInfo info;
  Build build;
};

// Filled on the first call and not changed afterwards, so pointers to its entries stay valid.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      // --- Towers: base, turret that turns, barrel that pitches (the game turns the parts) ---
      {{"Models/Cannon/Base", 400}, [](ModelKit& k) { Plinth(k, 0.75f, 0.65f); }},
      {{"Models/Cannon/Turret", 300},
       [](ModelKit& k) {
         k.Box({0.95f, 0.42f, 0.95f}, 0.09f, At(0, -0.05f, 0), kTint);
         // This profile starts at a radius of 0.38 without a lower cap: its open end rests on the
         // box's top face, at -0.05 + 0.21 = 0.16.
         k.Lathe({{0.38f, 0.16f}, {0.3f, 0.34f}, {0.0f, 0.4f}}, 8, At(0, 0, -0.05f), kShade);
         k.Box({1.05f, 0.08f, 1.05f}, 0.02f, At(0, -0.28f, 0), kSteel);
       }},
      {{"Models/Cannon/Barrel", 200},
       [](ModelKit& k) {
         // Lathe turns only around y, so a pitch of 90 degrees lays the barrel along z. The other
         // barrels do the same.
         k.Lathe({{0.0f, -0.3f}, {0.2f, -0.3f}, {0.17f, 0.0f}, {0.13f, 0.45f}, {0.17f, 0.5f}, {0.17f, 0.62f},
                  {0.09f, 0.62f}, {0.09f, 0.55f}},
                 8, At(0, 0, 0, 90.0f), kSteel);
       }},
      {{"Models/Laser/Base", 400},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.5f}, {0.7f, -0.5f}, {0.7f, -0.35f}, {0.42f, -0.2f}, {0.3f, 0.55f}, {0.5f, 0.7f}, {0.0f, 0.72f}},
                 6, At(0, 0, 0), kTint);
         // 2.094 radians is 120 degrees, so position and yaw advance together around the column.
         for (int i = 0; i < 3; ++i)
           k.Box({0.12f, 0.9f, 0.3f}, 0.03f,
                 At(std::sin(i * 2.094f) * 0.45f, 0.05f, std::cos(i * 2.094f) * 0.45f, 0, 120.0f * static_cast<float>(i)),
                 kSteel);
       }},
      {{"Models/Laser/Turret", 300},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.42f}, {0.34f, -0.2f}, {0.42f, 0.05f}, {0.28f, 0.3f}, {0.0f, 0.4f}}, 8, At(0, 0, 0), kTint);
         k.Box({0.9f, 0.1f, 0.25f}, 0.03f, At(0, 0.0f, -0.1f), kSteel);
       }},
      {{"Models/Laser/Barrel", 200},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.25f}, {0.1f, -0.25f}, {0.1f, 0.4f}, {0.16f, 0.45f}, {0.16f, 0.55f}, {0.06f, 0.6f}, {0.0f, 0.6f}},
                 6, At(0, 0, 0, 90.0f), kSteel);
         // Starts at 0.56, within the steel that ends at 0.6, so the tip grows out of the barrel
         // without a seam.
         k.Lathe({{0.0f, 0.56f}, {0.07f, 0.6f}, {0.0f, 0.66f}}, 6, At(0, 0, 0, 90.0f), kGlow);
       }},
      {{"Models/MissileLauncher/Base", 400},
       [](ModelKit& k) {
         // The three blocks overlap in height: this one ends at -0.055 where the next starts at
         // -0.125, and that one ends at 0.625 where the rim starts at 0.57.
         k.Box({1.3f, 0.45f, 1.3f}, 0.08f, At(0, -0.28f, 0), kDarkStone);
         k.Box({0.95f, 0.75f, 0.95f}, 0.1f, At(0, 0.25f, 0), kTint);
         k.Box({1.05f, 0.1f, 1.05f}, 0.03f, At(0, 0.62f, 0), kSteel);
       }},
      {{"Models/MissileLauncher/Turret", 300},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.3f}, {0.45f, -0.3f}, {0.45f, -0.15f}, {0.0f, -0.15f}}, 8, At(0, 0, 0), kSteel);
         k.Box({0.22f, 0.5f, 0.3f}, 0.04f, At(0, 0.05f, -0.15f), kTint);
       }},
      {{"Models/MissileLauncher/Barrel", 400},
       [](ModelKit& k) {
         // Two pods of 44 triangles, each with four tips of 10, make 168 of the 400 allowed.
         for (const float side : {-1.0f, 1.0f}) {
           k.Box({0.38f, 0.42f, 0.8f}, 0.05f, At(side * 0.32f, 0, 0.1f), kTint);
           for (const float x : {-0.09f, 0.09f})
             for (const float y : {-0.1f, 0.1f})
               k.Lathe({{0.0f, 0.4f}, {0.07f, 0.46f}, {0.0f, 0.56f}}, 5, At(side * 0.32f + x, y, 0.0f, 90.0f), kBrass);
         }
       }},
      {{"Models/Amplifier/Base", 400},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.5f}, {0.6f, -0.5f}, {0.6f, -0.35f}, {0.3f, -0.2f}, {0.22f, 0.8f}, {0.38f, 1.0f}, {0.0f, 1.02f}},
                 6, At(0, 0, 0), kTint);
         // Each fin's outline starts at the axis, so its inner edge is buried in the column and
         // only the outer part shows.
         for (int i = 0; i < 3; ++i)
           k.Extrude({{-0.05f, 0.0f}, {0.05f, 0.0f}, {0.05f, 0.45f}, {-0.05f, 0.3f}}, 1.1f,
                     At(0, -0.45f, 0, 0, 120.0f * static_cast<float>(i)), kShade);
       }},
      {{"Models/Amplifier/Orb", 200},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.5f}, {0.42f, -0.15f}, {0.5f, 0.1f}, {0.3f, 0.4f}, {0.0f, 0.5f}}, 6, At(0, 0, 0), kLight);
       }},
      {{"Models/Harvester/Base", 400},
       [](ModelKit& k) {
         Plinth(k, 0.7f, 0.5f);
         // Posts run from 0.4 to 1.1, into both the plinth (top 0.5) and the slab (from 1.05).
         // They stay unbevelled for the budget: 272 + 4 * 12 + 44 = 364 of 400, while bevelled
         // posts would bring it to 492.
         for (int i = 0; i < 4; ++i)
           k.Box({0.14f, 0.7f, 0.14f}, 0.0f,
                 At(std::sin(i * 1.5708f) * 0.55f, 0.75f, std::cos(i * 1.5708f) * 0.55f, 0, 0, 0), kTint);
         k.Box({1.25f, 0.1f, 1.25f}, 0.03f, At(0, 1.1f, 0), kTint);
       }},
      {{"Models/Harvester/Drill", 300},
       [](ModelKit& k) {
         // A fluted bit: stacked, alternately turned hexagonal cones.
         for (int i = 0; i < 3; ++i)
           k.Lathe({{0.0f, -0.5f + 0.3f * static_cast<float>(i) + 0.4f}, {0.42f - 0.12f * static_cast<float>(i), -0.5f + 0.3f * static_cast<float>(i)},
                    {0.0f, -0.5f + 0.3f * static_cast<float>(i)}},
                   6, At(0, 0, 0, 0, 30.0f * static_cast<float>(i)), i % 2 ? kShade : kTint);
         k.Lathe({{0.0f, 0.5f}, {0.2f, 0.5f}, {0.2f, 0.62f}, {0.0f, 0.62f}}, 6, At(0, 0, 0), kSteel);
       }},
      {{"Models/Mine/Body", 200},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.02f}, {0.5f, -0.02f}, {0.46f, 0.08f}, {0.25f, 0.16f}, {0.0f, 0.18f}}, 8, At(0, 0, 0), kTint);
         // The glowing tip begins at 0.15, below the body's top at 0.18, so its flat underside is
         // hidden.
         k.Lathe({{0.0f, 0.15f}, {0.08f, 0.15f}, {0.0f, 0.26f}}, 6, At(0, 0, 0), kGlow);
       }},
      {{"Models/PulseTower/Base", 400},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.5f}, {0.75f, -0.5f}, {0.7f, -0.3f}, {0.45f, -0.25f}, {0.32f, 0.35f}, {0.42f, 0.4f},
                  {0.12f, 0.75f}, {0.0f, 0.8f}},
                 8, At(0, 0, 0), kTint);
         k.Lathe({{0.0f, 0.72f}, {0.12f, 0.78f}, {0.0f, 0.92f}}, 6, At(0, 0, 0), kGlow);
       }},
      {{"Models/Wall/Block", 200},
       [](ModelKit& k) {
         k.Box({1.0f, 0.5f, 1.0f}, 0.06f, At(0, -0.25f, 0), kTint);
         // The upper halves span -0.5 to -0.02 and 0.02 to 0.5, leaving a joint of 0.04 between
         // them while the block still fills a unit cube.
         k.Box({0.48f, 0.5f, 1.0f}, 0.06f, At(-0.26f, 0.25f, 0), kShade);
         k.Box({0.48f, 0.5f, 1.0f}, 0.06f, At(0.26f, 0.25f, 0), kTint);
       }},
      // --- Creeps: one body each (its eyes or visor part of it), in its template's colour. A
      // level draws them by the thousand, every vertex worked on the CPU under a software
      // renderer: only the main block is bevelled, the small parts (heads, legs, eyes) are plain
      // boxes, whose bevels would not show at a creep's size anyway. ---
      {{"Models/CreepBasic/Body", 100, Motion::Walk},
       [](ModelKit& k) {
         // 44 triangles here and 12 for each of the three plain parts make 80 of 100; a bevel on
         // just one of those would add 32 and pass the budget.
         k.Box({0.5f, 0.45f, 0.42f}, 0.08f, At(0, 0.12f, 0), kTint);
         k.Box({0.34f, 0.28f, 0.34f}, 0.0f, At(0, 0.45f, 0.02f), kShade);
         for (const float side : {-1.0f, 1.0f}) k.Box({0.14f, 0.4f, 0.16f}, 0.0f, At(side * 0.14f, -0.28f, 0), kShade);
       }},
      {{"Models/CreepBasic/Visor", 12, Motion::Walk},
       [](ModelKit& k) { k.Box({1.0f, 1.0f, 1.0f}, 0.0f, At(0, 0, 0), kEye); }},
      {{"Models/CreepFast/Body", 50, Motion::Walk},
       [](ModelKit& k) {
         // An arrowhead runner, low and long.
         k.Extrude({{0.0f, 0.45f}, {0.28f, -0.2f}, {0.12f, -0.38f}, {-0.12f, -0.38f}, {-0.28f, -0.2f}}, 0.35f,
                   At(0, -0.1f, 0), kTint);
         // Stands on the larger arrowhead, whose top is at -0.1 + 0.35 = 0.25.
         k.Extrude({{0.0f, 0.2f}, {0.14f, -0.15f}, {-0.14f, -0.15f}}, 0.2f, At(0, 0.25f, -0.05f), kShade);
       }},
      {{"Models/CreepShielded/Body", 80, Motion::Walk},
       [](ModelKit& k) {
         k.Box({0.62f, 0.55f, 0.62f}, 0.1f, At(0, 0.0f, 0), kTint);
         k.Box({0.7f, 0.14f, 0.7f}, 0.0f, At(0, 0.18f, 0), kShade);
         // Reaches z = 0.37, past the block's front at 0.31, and ends at y = 0.11, where the band
         // above begins.
         k.Box({0.2f, 0.12f, 0.1f}, 0.0f, At(0, 0.05f, 0.32f), kEye);
       }},
      {{"Models/CreepShielded/Shield", 100, Motion::Walk},
       [](ModelKit& k) {
         // The shield's bubble: a ten-sided ball of six bands, light enough for a crowd of them.
         std::vector<Vec2> ball;
         // Angles go in steps of 30 degrees from the bottom pole to the top: i = 2 gives radius
         // 0.433 at height -0.25. The poles are set to exactly 0, since the sine of a rounded pi
         // is not. Six bands by ten sides make 10 * (1 + 4 * 2 + 1) = 100 triangles, the whole
         // budget, so one more side or band would exceed it.
         for (int i = 0; i <= 6; ++i) {
           const float a = static_cast<float>(i) * platform::kPi / 6.0f;
           ball.push_back({i == 0 || i == 6 ? 0.0f : 0.5f * std::sin(a), -0.5f * std::cos(a)});
         }
         k.Lathe(ball, 10, At(0, 0, 0), kTint);
       }},
      {{"Models/CreepFlying/Body", 60, Motion::Hover},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.5f}, {0.35f, -0.1f}, {0.42f, 0.05f}, {0.2f, 0.35f}, {0.0f, 0.45f}}, 6, At(0, 0, 0), kTint);
         k.Box({0.3f, 0.1f, 0.1f}, 0.0f, At(0, 0.1f, 0.38f), kEye);
       }},
      {{"Models/CreepSplitter/Body", 80, Motion::Walk},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.5f}, {0.38f, -0.35f}, {0.5f, 0.0f}, {0.36f, 0.35f}, {0.0f, 0.5f}}, 7, At(0, 0, 0), kTint);
         for (const float side : {-1.0f, 1.0f}) k.Box({0.1f, 0.14f, 0.08f}, 0.0f, At(side * 0.14f, 0.12f, 0.45f), kEye);
       }},
      {{"Models/CreepSplitling/Body", 50, Motion::Walk},
       [](ModelKit& k) {
         k.Lathe({{0.0f, -0.5f}, {0.42f, -0.2f}, {0.45f, 0.1f}, {0.0f, 0.5f}}, 6, At(0, 0, 0), kTint);
         k.Box({0.22f, 0.1f, 0.08f}, 0.0f, At(0, 0.1f, 0.4f), kEye);
       }},
      // --- Scenery: fits the unit box of the cube it replaces, so a level keeps its transforms ---
      {{"Models/Tree", 260},
       [](ModelKit& k) {
         // A pine: a bark trunk under three tiers of needles, each narrower, in the template's green.
         const Paint bark{{0.42f, 0.3f, 0.2f}, 0.0f};
         k.Lathe({{0.0f, -0.5f}, {0.11f, -0.5f}, {0.08f, -0.15f}, {0.0f, -0.1f}}, 6, At(0, 0, 0), bark);
         // Each row holds a tier's bottom height, its radius and its tip height. Each tier starts
         // below the tip of the one under it, the second at -0.05 against 0.05, so the trunk never
         // shows between them.
         const float tiers[3][3] = {{-0.3f, 0.5f, 0.05f}, {-0.05f, 0.4f, 0.28f}, {0.18f, 0.3f, 0.5f}};
         for (int t = 0; t < 3; ++t) {
           const float base = tiers[t][0], radius = tiers[t][1], top = tiers[t][2];
           // The extra 25 degrees per tier keeps the seven-sided edges from lining up.
           k.Lathe({{0.0f, base}, {radius, base + 0.04f}, {0.0f, top}}, 7, At(0, 0, 0, 0, 25.0f * t),
                   t == 1 ? kShade : kTint);
         }
       }},
      {{"Models/Rock", 160},
       [](ModelKit& k) {
         // A boulder: a rough many-sided lump and a smaller one leaning on it, in the template's colour.
         k.Lathe({{0.0f, -0.5f}, {0.42f, -0.5f}, {0.5f, -0.2f}, {0.44f, 0.18f}, {0.26f, 0.42f}, {0.0f, 0.5f}}, 7,
                 At(-0.05f, 0, 0, 0, 10.0f), kTint);
         // Starts at the same -0.5 as the large lump, so both rest on one ground level.
         k.Lathe({{0.0f, -0.5f}, {0.24f, -0.5f}, {0.26f, -0.3f}, {0.14f, -0.12f}, {0.0f, -0.08f}}, 5,
                 At(0.3f, 0, 0.22f, 0, 40.0f), kShade);
       }},
  };
  return entries;
}

}  // namespace

// The facts are copied out once, in table order; later calls return the same list.
const std::vector<ModelInfo>& AllModels() {
  static const std::vector<ModelInfo> infos = [] {
    std::vector<ModelInfo> all;
    for (const Entry& e : Entries()) all.push_back(e.info);
    return all;
  }();
  return infos;
}

// Names must match exactly. The pointer leads into the static table, so callers may keep it but
// must not free it.
const ModelInfo* FindModel(std::string_view name) {
  for (const Entry& e : Entries())
    if (e.info.name == name) return &e.info;
  return nullptr;
}

// Each call builds the mesh anew in its own kit, so nothing carries over between models; a caller
// that needs it often should keep the result.
MeshData BuildModel(std::string_view name) {
  for (const Entry& e : Entries()) {
    if (e.info.name != name) continue;
    ModelKit kit;
    e.build(kit);
    return kit.Take();
  }
  return {};
}

}  // namespace vessar::frontend
