// Level content as a designer writes it: values that would make a level unplayable are load
// faults at their JSON pointer, lists of the wrong length and unknown scenes are warnings that
// say what the game will do, misspellings get a suggestion, and every field explains itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/FieldRegistry.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "units/ObjectPoolManager.h"

namespace vessar::test {
namespace {

using platform::LogLevel;
using platform::Resources;
using platform::SceneLoader;

// A small level that loads clean; each case below spoils one value of it.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Control", "components": [
    {"type": "GameControl", "fields": {"playerLife": 10, "nextScene": "Infinite"}},
    {"type": "ResourceManager", "fields": {"startingValueList": [100, 5]}},
    {"type": "SpawnManager", "fields": {"defaultPath": "#Path", "waveList": [
      {"subWaveList": [{"unit": "@Check/Creep", "count": 3, "interval": 1, "delay": 0}],
       "rscGainList": [10, 0], "duration": 8}
    ]}}
  ]},
  {"name": "Path", "components": [{"type": "PathTD", "fields": {"wpList": ["#Path/A", "#Path/B"]}}],
   "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [10, 0, 0]}]}
]})";
// Load stores this as Check/Creep, the template that the level's "@Check/Creep" names. The cases
// search it for the exact text "moveSpeed": 3, so a change of spacing or value here has to be made
// in them too.
constexpr const char* kCreep = R"({"components": [{"type": "UnitCreep", "fields": {"moveSpeed": 3}}]})";

// Sorts what is logged into one list per level and builds levels from in-memory files, so a case
// can compare the whole text of a message. Load only builds and discards; a test that needs the
// level alive activates it itself.
class LevelContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VESSAR_ASSETS);  // the shipped resource database: Gold, then Crystal
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    // Installed last, so the lists hold nothing logged by the registration above. The sink writes
    // into this fixture's members and must not stay installed after them. Each text is copied into
    // a string, because a string_view does not own its characters.
    previous_ = platform::Log::SetSink([this](LogLevel level, std::string_view text) {
      (level == LogLevel::Error ? errors : level == LogLevel::Warning ? warnings : infos).emplace_back(text);
    });
  }
  void TearDown() override {
    // The engine is the first member declared and so the last destroyed. With the former sink back
    // in place, anything logged while it goes down no longer reaches lists that are already gone.
    platform::Log::SetSink(std::move(previous_));
    Resources::ClearMemoryFiles();
  }

  // Builds the level with `from` replaced by `to` in the scene (or in the creep when asked).
  bool Load(const std::string& from = {}, const std::string& to = {}, bool inCreep = false) {
    // Copies, so each call starts from the clean texts and spoils only one value.
    std::string level = kLevel;
    std::string creep = kCreep;
    std::string& text = inCreep ? creep : level;
    // An empty search text would be found at position 0, so the plain Load() skips the
    // replacement.
    if (!from.empty()) {
      const std::size_t at = text.find(from);
      // The fatal ASSERT macros need a function returning void, so this check only records the
      // failure. The condition below it then keeps replace from throwing on npos.
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    // Both files are written on every call, so a creep spoilt by one call is whole again when the
    // next one spoils the scene.
    Resources::SetMemoryFile("Scenes/Check", level);
    Resources::SetMemoryFile("Check/Creep", creep);
    std::optional<SceneLoader::Built> built = SceneLoader::Build(engine, "Check");
    // Discarding at once lets one test build many levels on the same engine.
    if (built) SceneLoader::Discard(engine, *built);
    return built.has_value();
  }

  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    // A substring match, so an expected text may leave out the part of a message that varies.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  static std::size_t CountOf(const std::vector<std::string>& lines, const std::string& text) {
    // Counts matching lines, not matches: a line that holds the text twice counts once.
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // The text shown when a check fails: errors first, then warnings, so the order between the two
  // kinds is lost. Infos are left out.
  std::string All() const {
    std::string text;
    for (const auto& l : errors) text += "error: " + l + "\n";
    for (const auto& l : warnings) text += "warning: " + l + "\n";
    return text;
  }

  platform::Engine engine;
  std::vector<std::string> errors, warnings, infos;
  platform::Log::Sink previous_;
};

// The baseline for the cases below: as the unspoilt level gives no error or warning, whatever they
// find comes from the value they changed.
TEST_F(LevelContentTest, TheLevelInRangeLoadsWithoutAWord) {
  EXPECT_TRUE(Load()) << All();
  EXPECT_TRUE(errors.empty() && warnings.empty()) << All();
}

TEST_F(LevelContentTest, UnplayableValuesAreFaultsAtTheirPointer) {
  struct Case {
    const char* from;
    const char* to;
    bool inCreep;
    const char* line;  // "file: /pointer: message"
  };
  // The numbers in the pointers follow the order in kLevel: object 0 is Control, its component 2
  // is the SpawnManager, and wave 0 is the only one. Reordering the level means changing these
  // prefixes.
  const std::string wave = "Scenes/Check.json: /objects/0/components/2/fields/waveList/0";
  const std::string sub = wave + "/subWaveList/0";
  const std::string path = "Scenes/Check.json: /objects/1/components/0/fields";
  const std::string control = "Scenes/Check.json: /objects/0/components/0/fields";
  // Zero is allowed where the message says "at least 0", as the clean level's delay of 0 shows,
  // but not where it says "above 0", hence the extra cases with 0. A null entry does not count:
  // two entries with one null are "found 1". A list that is not written has no pointer of its own,
  // so that fault stands at the fields object.
  const std::vector<std::pair<Case, std::string>> cases = {
      {{"\"interval\": 1", "\"interval\": -0.8", false, ""}, sub + "/interval: must be at least 0, found -0.8"},
      {{"\"count\": 3", "\"count\": -8", false, ""}, sub + "/count: must be at least 0, found -8"},
      {{"\"delay\": 0", "\"delay\": -2", false, ""}, sub + "/delay: must be at least 0, found -2"},
      {{"\"duration\": 8", "\"duration\": -1", false, ""}, wave + "/duration: must be at least 0, found -1"},
      {{"\"moveSpeed\": 3", "\"moveSpeed\": -7", true, ""},
       "Check/Creep.json: /components/0/fields/moveSpeed: must be above 0, found -7"},
      {{"\"moveSpeed\": 3", "\"moveSpeed\": 0", true, ""},
       "Check/Creep.json: /components/0/fields/moveSpeed: must be above 0, found 0"},
      {{"[\"#Path/A\", \"#Path/B\"]", "[\"#Path/A\"]", false, ""}, path + "/wpList: needs at least 2 entries, found 1"},
      {{"[\"#Path/A\", \"#Path/B\"]", "[]", false, ""}, path + "/wpList: needs at least 2 entries, found 0"},
      {{"[\"#Path/A\", \"#Path/B\"]", "[\"#Path/A\", null]", false, ""},
       path + "/wpList: needs at least 2 entries, found 1"},
      {{"{\"wpList\": [\"#Path/A\", \"#Path/B\"]}", "{}", false, ""},
       path + ": 'wpList' needs at least 2 entries, found 0 (it is not written)"},
      {{"\"playerLife\": 10", "\"playerLife\": -5", false, ""}, control + "/playerLife: must be above 0, found -5"},
      {{"\"playerLife\": 10", "\"playerLife\": 0", false, ""}, control + "/playerLife: must be above 0, found 0"},
      {{"\"unit\": \"@Check/Creep\"", "\"unit\": \"#Path\"", false, ""}, sub + "/unit: 'Path' has no UnitCreep"},
  };
  for (const auto& [c, line] : cases) {
    SCOPED_TRACE(std::string(c.to));
    // Without this a case could pass on an earlier one's message: the path with one waypoint and
    // the path with a null entry expect the very same line.
    errors.clear();
    warnings.clear();
    EXPECT_FALSE(Load(c.from, c.to, c.inCreep));
    EXPECT_TRUE(Has(errors, line)) << "expected: " << line << "\n" << All();
  }
}

TEST_F(LevelContentTest, WrongLengthListsAndUnknownScenesAreWarningsThatSayWhatHappens) {
  // The component number completes the prefix: 0 is the GameControl, 1 the ResourceManager, 2 the
  // SpawnManager.
  const std::string fields = "Scenes/Check.json: /objects/0/components/";
  // Two kinds come from the shipped database, so one entry is too few and three are too many. The
  // scene's expected text stops before the file path, which is not compared.
  const std::vector<std::pair<std::pair<const char*, const char*>, std::string>> cases = {
      {{"[100, 5]", "[150]"},
       fields + "1/fields/startingValueList: startingValueList has 1 entry for 2 resource kinds (Gold, Crystal): "
                "a missing entry starts at the database amount"},
      {{"[10, 0]", "[20, 0, 7]"},
       fields + "2/fields/waveList/0/rscGainList: rscGainList has 3 entries for 2 resource kinds (Gold, Crystal): "
                "the wave's reward is not paid"},
      {{"\"Infinite\"", "\"NoSuchScene\""},
       fields + "0/fields/nextScene: no scene 'NoSuchScene' (no file "},
  };
  for (const auto& [change, line] : cases) {
    SCOPED_TRACE(std::string(change.second));
    errors.clear();
    warnings.clear();
    // Unlike a fault, a warning must leave the level loadable, so the build has to succeed with no
    // errors at all.
    EXPECT_TRUE(Load(change.first, change.second)) << All();
    EXPECT_TRUE(errors.empty()) << All();
    EXPECT_TRUE(Has(warnings, line)) << "expected: " << line << "\n" << All();
  }
}

TEST_F(LevelContentTest, MisspellingsGetADidYouMean) {
  EXPECT_FALSE(Load("\"moveSpeed\": 3", "\"moveSped\": 3", true));
  EXPECT_TRUE(Has(errors, "/components/0/fields/moveSped: unknown field 'moveSped' of UnitCreep (did you mean 'moveSpeed'?)"))
      << All();
  errors.clear();
  // The replacement ends with the text it replaces, so this inserts a field in front of
  // defaultPath instead of spoiling one.
  EXPECT_FALSE(Load("\"defaultPath\"", "\"spawnMode\": \"Continuous\", \"defaultPath\""));
  EXPECT_TRUE(Has(errors, "unknown value 'Continuous' (did you mean 'Continous'?)")) << All();
  // Needed for the last check, which wants no suggestion in any error: the two loads above both
  // left one.
  errors.clear();
  // A word that is not near any field gets no guess.
  EXPECT_FALSE(Load("\"moveSpeed\": 3", "\"wings\": 3", true));
  EXPECT_TRUE(Has(errors, "unknown field 'wings' of UnitCreep")) << All();
  EXPECT_FALSE(Has(errors, "did you mean")) << All();
}

TEST_F(LevelContentTest, AMisspeltTypeIsReportedBeforeTheFaultsItCauses) {
  EXPECT_FALSE(Load("\"type\": \"PathTD\"", "\"type\": \"PathTd\""));
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(errors.empty());
  // The order matters here: defaultPath is in object 0 and the misspelt type in object 1, so
  // reporting in document order would put the consequence before its cause.
  EXPECT_NE(errors.front().find("/objects/1/components/0/type: unknown component type 'PathTd' (did you mean 'PathTD'?)"),
            std::string::npos)
      << All();
  EXPECT_TRUE(Has(errors, "/defaultPath: '#Path' has no PathTD (its component at /objects/1/components/0 did not load)"))
      << All();
}

TEST_F(LevelContentTest, AFaultInATemplateIsReportedOnceHoweverOftenItIsNamed) {
  // Three sub-waves of one faulty creep.
  const std::string three = "{\"unit\": \"@Check/Creep\"}, {\"unit\": \"@Check/Creep\"}, {\"unit\": \"@Check/Creep\"";
  Resources::SetMemoryFile("Check/Creep", R"({"components": [{"type": "UnitCreep", "fields": {"moveSpeed": -1}}]})");
  std::string level = kLevel;
  // The replaced piece stops before the count, so the third entry is left open and takes over the
  // original's count, interval, delay and closing brace. The first two carry a unit only.
  level.replace(level.find("{\"unit\": \"@Check/Creep\""), std::string("{\"unit\": \"@Check/Creep\"").size(), three);
  Resources::SetMemoryFile("Scenes/Check", level);
  EXPECT_FALSE(SceneLoader::Build(engine, "Check").has_value());
  // The fault inside the creep appears once although three sub-waves name it; only the failed
  // reference is repeated.
  EXPECT_EQ(CountOf(errors, "Check/Creep.json: /components/0/fields/moveSpeed: must be above 0"), 1u) << All();
  EXPECT_EQ(CountOf(errors, "resource 'Check/Creep' could not be loaded"), 3u) << All();  // at each reference
}

TEST_F(LevelContentTest, PoolsWrittenInTheSceneAreFilledAndSpawnWithoutAWarning) {
  std::string level = kLevel;
  // The last bracket of the level closes its objects list, so the text goes in as a third object,
  // after Path; hence its leading comma.
  level.insert(level.rfind(']'), R"(, {"name": "Pools", "components": [{"type": "ObjectPoolManager", "fields":
    {"poolList": [{"prefab": "@Check/Creep", "count": 3}]}}]})");
  Resources::SetMemoryFile("Scenes/Check", level);
  Resources::SetMemoryFile("Check/Creep", kCreep);
  std::optional<SceneLoader::Built> built = SceneLoader::Build(engine, "Check");
  ASSERT_TRUE(built) << All();
  // Load would not do here: it discards the level without activating it, and the checks below need
  // a live pool manager.
  SceneLoader::Activate(*built);
  ASSERT_NE(ObjectPoolManager::Instance(), nullptr);
  // The game control came first and found the written manager rather than making its own.
  EXPECT_EQ(ObjectPoolManager::Instance()->object().name, "Pools");
  ASSERT_EQ(ObjectPoolManager::Instance()->poolList.size(), 1u);
  EXPECT_EQ(ObjectPoolManager::Instance()->poolList[0].TotalCount(), 3);
  platform::SceneObject* creep = Resources::LoadTemplate(engine, "Check/Creep");
  EXPECT_NE(ObjectPoolManager::Spawn(creep), nullptr);
  EXPECT_FALSE(Has(warnings, "uninitiated")) << All();
  SceneLoader::Discard(engine, *built);
}

// Every field a designer can write explains itself, so --list-components and the schema never
// show a blank; and every record a component holds is listed under its own name.
TEST_F(LevelContentTest, EveryFieldOfEveryTypeHasAMeaning) {
  const platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  // Records already walked, by address. This ends the recursion for a record that contains itself
  // and saves walking a shared one again.
  std::set<const platform::ValueType*> seen;
  // The two functions call each other, so walk is declared first and captured by reference; it
  // must be assigned before the loops at the end make the first call.
  std::function<void(const std::string&, const std::vector<platform::FieldInfo>&)> walk;
  std::function<void(const std::string&, const platform::ValueType&)> visit =
      [&](const std::string& where, const platform::ValueType& type) {
        // A list is judged by what it holds; lists of lists are unwrapped one level per call.
        if (type.kind == platform::FieldKind::List) return visit(where, type.element());
        // Plain values have no fields to walk, and records with a readJson of their own are passed
        // over. The insert stands last, so only a record that is really walked is marked as seen.
        if (type.kind != platform::FieldKind::Record || type.readJson || !seen.insert(&type).second) return;
        EXPECT_FALSE(registry.RecordName(type).empty()) << "a record at " << where << " is not registered";
        walk(registry.RecordName(type), type.fields());
      };
  walk = [&](const std::string& owner, const std::vector<platform::FieldInfo>& fields) {
    for (const platform::FieldInfo& field : fields) {
      EXPECT_FALSE(field.meaning.empty()) << owner << "." << field.name << " has no meaning";
      visit(owner + "." + field.name, *field.type);
    }
  };
  for (const auto& [name, type] : registry.components()) walk(name, type.fields);
  // Covers registered records that no component's fields lead to.
  for (const auto& record : registry.records()) walk(record.name, record.type->fields());
}

}  // namespace
}  // namespace vessar::test
