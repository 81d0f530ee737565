#include "StressLevel.h"

#include <nlohmann/json.hpp>

#include "platform/Resources.h"

namespace vessar::bench {
namespace {

using Json = nlohmann::json;

constexpr float kPathSpacing = 24.0f;  // between neighbouring paths, wider than two ranges
constexpr float kPathLength = 2000.0f;  // no creep reaches the end in a minute of play
constexpr int kSubWavesPerPath = 10;
constexpr const char* kCreepKinds[] = {"@Creeps/CreepBasic", "@Creeps/CreepFast", "@Creeps/CreepShielded",
                                       "@Creeps/CreepFlying"};
constexpr const char* kTowerKinds[] = {"@Towers/Cannon", "@Towers/Laser", "@Towers/MissileLauncher",
                                       "@Towers/PulseTower"};

std::string PathName(int path) { return "P" + std::to_string(path); }

Json Paths() {
  Json children = Json::array();
  for (int p = 0; p < StressLevel::kPaths; ++p) {
    const float z = static_cast<float>(p) * kPathSpacing;
    const std::string name = PathName(p);
    children.push_back({{"name", name},
                        {"components",
                         {{{"type", "PathTD"},
                           {"fields",
                            {{"wpList", {"#Paths/" + name + "/WP0", "#Paths/" + name + "/WP1"}},
                             {"dynamicOffset", 0.5},
                             {"createPathLine", false}}}}}},
                        {"children",
                         {{{"name", "WP0"}, {"position", {0.0f, 0.0f, z}}},
                          {{"name", "WP1"}, {"position", {kPathLength, 0.0f, z}}}}}});
  }
  return {{"name", "Paths"}, {"children", children}};
}

// One wave: every path gets its share of sub-waves, all starting at once, one creep a frame
// each, so that the 20,000 are in play after a little over three seconds. Their hit points are
// far beyond what the towers deal in a minute: the count stays while every tower fires.
Json GameControl() {
  constexpr int kSubWaves = StressLevel::kPaths * kSubWavesPerPath;
  Json subWaves = Json::array();
  for (int s = 0; s < kSubWaves; ++s) {
    subWaves.push_back({{"unit", kCreepKinds[s % 4]},
                        {"count", StressLevel::kCreeps / kSubWaves},
                        {"interval", 1.0 / 60.0},
                        {"path", "#Paths/" + PathName(s / kSubWavesPerPath)},
                        {"overrideHP", 1000000}});
  }
  return {{"name", "GameControl"},
          {"components",
           {{{"type", "GameControl"}, {"fields", {{"levelID", 99}, {"playerLife", 1000000}}}},
            {{"type", "ResourceManager"}, {"fields", {{"startingValueList", {0, 0}}}}},
            {{"type", "SpawnManager"},
             {"fields",
              {{"spawnMode", "Continous"},
               {"autoStart", true},
               {"autoStartDelay", 0},
               {"defaultPath", "#Paths/P0"},
               {"waveList", {{{"subWaveList", subWaves}, {"rscGainList", {0, 0}}, {"duration", 100000}}}}}}}}}};
}

// Fifty towers on each side of each path, a metre and a little apart along the stretch the
// creeps walk in the first half minute, the four kinds in turn.
void AddTowers(Json& objects) {
  constexpr int kPerSide = StressLevel::kTowers / StressLevel::kPaths / 2;
  int serial = 0;
  for (int p = 0; p < StressLevel::kPaths; ++p) {
    const float z = static_cast<float>(p) * kPathSpacing;
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < kPerSide; ++i) {
        const float x = 4.0f + 1.2f * static_cast<float>(i);
        objects.push_back({{"instance", kTowerKinds[serial++ % 4]},
                           {"position", {x, 0.0f, z + (side == 0 ? -3.0f : 3.0f)}}});
      }
    }
  }
}

Json Pools() {
  Json pools = Json::array();
  for (const char* creep : kCreepKinds)
    pools.push_back({{"prefab", creep}, {"count", StressLevel::kCreeps / 4}, {"cap", StressLevel::kCreeps / 4}});
  // The cannon balls' hit flashes too, as a level that fires this much would pool them.
  for (const char* shot : {"@ShootObjects/CannonBall", "@ShootObjects/LaserBeam", "@ShootObjects/Missile",
                           "@ShootObjects/PulseBolt", "@Effects/CannonHit"})
    pools.push_back({{"prefab", shot}, {"count", 400}, {"cap", 1000}});
  return {{"name", "ObjectPoolManager"}, {"components", {{{"type", "ObjectPoolManager"}, {"fields", {{"poolList", pools}}}}}}};
}

}  // namespace

std::string StressLevel::SceneText(bool withInterface) {
  Json objects = Json::array();
  objects.push_back(GameControl());
  objects.push_back(Paths());
  objects.push_back({{"name", "Building"}, {"components", {{{"type", "BuildManager"}}}}});
  if (withInterface) objects.push_back({{"instance", "@UI/LevelInterface"}});
  objects.push_back(Pools());
  objects.push_back({{"name", "Main Camera"},
                     {"position", {60.0f, 80.0f, 100.0f}},
                     {"components", {{{"type", "Camera"}, {"fields", {{"isMain", true}}}}}}});
  AddTowers(objects);
  return Json{{"objects", objects}}.dump();
}

void StressLevel::Register(bool withInterface) {
  platform::Resources::SetMemoryFile("Scenes/" + std::string(kSceneName), SceneText(withInterface));
}

}  // namespace vessar::bench
