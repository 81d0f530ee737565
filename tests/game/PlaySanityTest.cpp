// Play sanity: content that loads but cannot play as meant is named with its file, pointer and
// a fix. Values are warnings at load; duplicate database ids and a level whose every route is
// blocked are faults for the content tools and warnings when the level starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "TestPath.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "waves/PlayCheck.h"

namespace vessar::test {
namespace {

using platform::LogLevel;
using platform::Resources;
using platform::SceneLoader;

// A small level with nothing to complain about. The expected pointers count on its order:
// objects/0 is Control and components/1 its SpawnManager. The cases replace pieces of this text
// literally, so a change in spacing or in a value breaks their match.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Control", "components": [
    {"type": "GameControl", "fields": {"playerLife": 10}},
    {"type": "SpawnManager", "fields": {"defaultPath": "#Path", "waveList": [
      {"subWaveList": [{"unit": "@Check/Creep", "count": 3, "interval": 1}], "duration": 8}
    ]}}
  ]},
  {"name": "Path", "components": [{"type": "PathTD", "fields": {"wpList": ["#Path/A", "#Path/B"]}}],
   "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [10, 0, 0]}]}
]})";
constexpr const char* kCreep =
    R"({"components": [{"type": "UnitCreep", "fields": {"moveSpeed": 3, "defaultHP": 20, "stats": [{"cooldown": 1}]}}]})";

// Loads a level and a creep from memory and gathers what the log says about them. The log sink and
// the memory files are shared by the whole process, so TearDown puts both back for the tests that
// follow.
class PlaySanityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    // The sink points into this fixture and must be gone before the fixture is, which is why the
    // earlier one is kept. Info lines are dropped, so an empty list really means no complaint.
    previous_ = platform::Log::SetSink([this](LogLevel level, std::string_view text) {
      if (level != LogLevel::Info) (level == LogLevel::Error ? errors : warnings).emplace_back(text);
    });
  }
  void TearDown() override {
    platform::Log::SetSink(std::move(previous_));
    Resources::ClearMemoryFiles();
  }
  bool Load(const std::string& level, const std::string& creep) {
    Resources::SetMemoryFile("Scenes/Check", level);
    Resources::SetMemoryFile("Check/Creep", creep);
    std::optional<SceneLoader::Built> built = SceneLoader::Build(engine, "Check");
    // The test wants the messages and not the objects. Discarding them lets a test load again and
    // again on one engine without levels piling up.
    if (built) SceneLoader::Discard(engine, *built);
    return built.has_value();
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    // Searches for a part of a line, so an expected text may stop before the end of the message,
    // as several of the cases do.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::string All() const {
    std::string text;
    for (const auto& l : errors) text += "error: " + l + "\n";
    for (const auto& l : warnings) text += "warning: " + l + "\n";
    return text;
  }

  platform::Engine engine;
  std::vector<std::string> errors, warnings;
  platform::Log::Sink previous_;
};

// Replaces the first match. A text that isn't found is a failure, since the case would otherwise
// test the unchanged level. It's an EXPECT and not an ASSERT because an ASSERT can't leave a
// function that returns a value.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(PlaySanityTest, ValuesNoLevelCanMeanAreWarningsAtTheirPointerThatSayHowToFixThem) {
  ASSERT_TRUE(Load(kLevel, kCreep)) << All();
  // The unchanged level must be silent first, so that a warning in the cases below can be put down
  // to the one value replaced.
  ASSERT_TRUE(errors.empty() && warnings.empty()) << All();

  const std::string wave = "Scenes/Check.json: /objects/0/components/1/fields/waveList/0";
  const std::string creep = "Check/Creep.json: /components/0/fields";
  struct Case {
    const char* from;
    const char* to;
    bool inCreep;
    std::string line;
  };
  // The limit for large values is 1000000, passed here by 1e30, 5e6 and 2e6. Messages print the
  // number as parsed, so 5e6 is expected as 5000000 and 1e30 as 1e+30. The pointer has to lead to
  // the single field, down to the index in stats or subWaveList.
  const Case cases[] = {
      {"\"cooldown\": 1", "\"cooldown\": 0", true,
       creep + "/stats/0/cooldown: cooldown 0 is not above 0: the unit attacks every step; write the seconds between"},
      {"\"count\": 3", "\"count\": 0", false,
       wave + "/subWaveList/0/count: count 0 is not above 0: the sub-wave spawns nothing; give it 1 or more"},
      {"[{\"unit\": \"@Check/Creep\", \"count\": 3, \"interval\": 1}]", "[]", false,
       wave + "/subWaveList: subWaveList has 0 entries: the wave spawns nothing: it starts and clears at once and pays"},
      {"\"defaultHP\": 20", "\"defaultHP\": 1e30", true,
       creep + "/defaultHP: defaultHP 1e+30 is beyond what a level can mean (more than 1000000): no tower can wear"},
      {"\"moveSpeed\": 3", "\"moveSpeed\": 1e30", true,
       creep + "/moveSpeed: moveSpeed 1e+30 is beyond what a level can mean (more than 1000000): the creep reaches the "
               "end at once (a travel time of 0)"},
      {"\"interval\": 1", "\"interval\": 1, \"overrideMoveSpd\": 5e6", false,
       wave + "/subWaveList/0/overrideMoveSpd: overrideMoveSpd 5000000 is beyond what a level can mean"},
      {"\"cooldown\": 1", "\"cooldown\": 1, \"damageMax\": 2e6", true,
       creep + "/stats/0/damageMax: damageMax 2000000 is beyond what a level can mean (more than 1000000): one hit"},
      {"\"moveSpeed\": 3", "\"moveSpeed\": 3, \"armorType\": 9", true,
       creep + "/armorType: armorType 9 is outside the table: the table of armour types is empty; hits on it take a "
               "modifier of 1"},
      {"\"moveSpeed\": 3", "\"moveSpeed\": 3, \"damageType\": 9", true,
       creep + "/damageType: damageType 9 is outside the table: the table of damage types is empty; its hits take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // The lists grow with every load, so a warning left from the case before could satisfy this
    // one.
    errors.clear();
    warnings.clear();
    const std::string level = c.inCreep ? std::string(kLevel) : Replaced(kLevel, c.from, c.to);
    const std::string creepText = c.inCreep ? Replaced(kCreep, c.from, c.to) : std::string(kCreep);
    EXPECT_TRUE(Load(level, creepText)) << All();  // a warning never stops the level
    EXPECT_TRUE(errors.empty()) << All();
    EXPECT_TRUE(Has(warnings, c.line)) << "expected: " << c.line << "\n" << All();
  }
}

TEST_F(PlaySanityTest, AnArmourTypePastTheTableNamesTheTypesThereAre) {
  Resources::SetMemoryFile("DB_Vessar/DamageTableDB", R"({"components": [{"type": "DamageTableDB", "fields":
    {"armorTypeList": [{"name": "Light"}, {"name": "Heavy"}]}}]})");
  // Two armour types have the indices 0 and 1, so 1 is the last valid value and must stay silent.
  // 2 is the first one outside.
  EXPECT_TRUE(Load(kLevel, Replaced(kCreep, "\"moveSpeed\": 3", "\"moveSpeed\": 3, \"armorType\": 1"))) << All();
  EXPECT_TRUE(warnings.empty()) << All();
  EXPECT_TRUE(Load(kLevel, Replaced(kCreep, "\"moveSpeed\": 3", "\"moveSpeed\": 3, \"armorType\": 2"))) << All();
  EXPECT_TRUE(Has(warnings, "/armorType: armorType 2 is outside the table: the armour types are 0 to 1 (Light, Heavy)"))
      << All();
}

TEST_F(PlaySanityTest, TwoTowersWithOneIdAreAFaultNamingTheSecondEntry) {
  Resources::SetMemoryFile("DB_Vessar/TowerDB", R"({"name": "TowerDB", "components": [{"type": "TowerDB", "fields":
    {"towerList": ["@Check/Gun", "@Check/Copy", "@Check/Other"]}}]})");
  Resources::SetMemoryFile("Check/Gun", R"({"components": [{"type": "UnitTower", "fields": {"prefabID": 3}}]})");
  Resources::SetMemoryFile("Check/Copy", R"({"components": [{"type": "UnitTower", "fields": {"prefabID": 3}}]})");
  Resources::SetMemoryFile("Check/Other", R"({"components": [{"type": "UnitTower", "fields": {"prefabID": 4}}]})");
  // No level is loaded here, so the finding comes from the tower database alone. Entries 0 and 1
  // share prefabID 3 and make one finding, reported at the later entry; entry 2 with prefabID 4
  // adds none.
  const std::vector<PlayFinding> findings = PlayCheck::Run(engine);
  ASSERT_EQ(findings.size(), 1u) << All();
  EXPECT_TRUE(findings[0].fault);
  // Searching backwards from position 0 can match at the start only, so this checks that the text
  // begins with the file and pointer, whatever follows. The files give no name, so 'Copy' and
  // 'Gun' come from their paths.
  EXPECT_EQ(findings[0].text.rfind("DB_Vessar/TowerDB.json: /components/0/fields/towerList/1: prefabID 3 of 'Copy' is "
                                   "also the prefabID of entry 0 ('Gun'): lookups by id take the first",
                                   0),
            0u)
      << findings[0].text;
  // At level start the same finding is a warning in the log.
  PlayCheck::LogWarnings(engine);
  EXPECT_TRUE(Has(warnings, "towerList/1: prefabID 3 of 'Copy'")) << All();
  EXPECT_TRUE(errors.empty()) << All();
}

// Uses a PlatformLevel with its own engine instead of the fixture. A walled route gives one
// finding in either case; whether it's a fault depends on another route being open, since creeps
// can then still cross the level.
TEST(PlayCheckTest, ARouteThatCannotCrossItsPlatformIsNamedAndEveryRouteBlockedIsAFault) {
  struct Case {
    const char* name;
    bool wall;  // obstacles across every row of the platform
    bool secondPath;  // a plain path that stays open
    std::size_t findings;
    bool fault;
  };
  for (const Case& c : {Case{"open platform", false, false, 0, false}, Case{"the only route walled", true, false, 1, true},
                        Case{"one of two routes walled", true, true, 1, false}}) {
    SCOPED_TRACE(c.name);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    PlatformLevel level(6, 3);
    // Column 3 is closed in all three rows, so no detour is left between the entry and the exit.
    // This has to happen before Start, which builds the grid.
    if (c.wall)
      for (int row = 0; row < 3; ++row) level.AddObstacle(3, row);
    // The second path runs at z = 20, away from the platform, so the wall can't touch it and it
    // adds no finding of its own.
    if (c.secondPath) MakeTestPath(level.engine, {{0, 0, 20}, {10, 0, 20}})->Init();
    level.Start();
    const std::vector<PlayFinding> findings = PlayCheck::Run(level.engine);
    ASSERT_EQ(findings.size(), c.findings);
    // The open platform has nothing to report, and reading findings[0] of an empty list would be
    // out of range.
    if (findings.empty()) continue;
    EXPECT_EQ(findings[0].fault, c.fault);
    EXPECT_NE(findings[0].text.find("path 'Path' cannot cross platform 'Platform': no walkable cells join its "
                                    "waypoints"),
              std::string::npos)
        << findings[0].text;
  }
}

}  // namespace
}  // namespace vessar::test
