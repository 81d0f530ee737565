// Every JSON example in docs/ is content the game accepts, so the docs cannot drift from the
// code. A fenced block is written ```json NAME: a resource name ("Creeps/Runner",
// "Scenes/Meadow") makes it that file, loaded as a scene, a template or a template list; a type
// name ("SubWave", "ObjectPoolManager") reads it as that record's or component's fields. Every
// block must load with no fault and no warning. A fragment is read on its own, so its "#"
// references cannot resolve: show those in a whole scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameControl.h"
#include "game/GameComponents.h"
#include "platform/ContentReader.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/FieldRegistry.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "ui/UIBuildButton.h"

namespace vessar::test {
namespace {

using platform::Resources;

struct Example {
  std::string doc;
  int line = 0;
  std::string name;
  std::string text;
};

// The ```json blocks of a Markdown file, indented ones (inside list items) included.
std::vector<Example> ExamplesOf(const std::filesystem::path& doc) {
  std::vector<Example> examples;
  std::ifstream in(doc);
  std::string line;
  int number = 0;
  Example* open = nullptr;
  std::size_t indent = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::size_t start = line.find_first_not_of(' ');
    const std::string trimmed = start == std::string::npos ? "" : line.substr(start);
    if (!open && trimmed.rfind("```json", 0) == 0) {
      examples.push_back({doc.filename().string(), number, trimmed.substr(7), {}});
      open = &examples.back();
      const std::size_t first = open->name.find_first_not_of(' ');
      open->name = first == std::string::npos ? "" : open->name.substr(first);
      indent = start;
    } else if (open && trimmed.rfind("```", 0) == 0) {
      open = nullptr;
    } else if (open) {
      open->text += (line.size() >= indent ? line.substr(indent) : trimmed) + "\n";
    }
  }
  return examples;
}

class DocsExamplesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previous_ = platform::Log::SetSink([this](platform::LogLevel level, std::string_view text) {
      if (level != platform::LogLevel::Info) problems.push_back(std::string(text));
    });
    for (const auto& entry : std::filesystem::directory_iterator(VESSAR_DOCS))
      if (entry.path().extension() == ".md")
        for (Example& example : ExamplesOf(entry.path())) examples.push_back(std::move(example));
    // Named examples become files first, so that examples may name each other.
    for (const Example& example : examples)
      if (example.name.find('/') != std::string::npos) Resources::SetMemoryFile(example.name, example.text);
  }
  void TearDown() override {
    platform::Log::SetSink(std::move(previous_));
    Resources::ClearMemoryFiles();
  }

  // Loads one example; its faults and warnings land in `problems`.
  void Load(const Example& example, platform::Engine& engine) {
    const platform::FieldRegistry& registry = platform::FieldRegistry::Global();
    if (example.name.rfind("Scenes/", 0) == 0) {
      if (auto built = platform::SceneLoader::Build(engine, example.name.substr(7)))
        platform::SceneLoader::Discard(engine, *built);
      return;
    }
    if (example.name.find('/') != std::string::npos) {
      const std::optional<platform::Json> json = Resources::LoadJson(example.name);
      if (json && json->is_array()) {
        Resources::LoadTemplateList(example.name);
      } else if (json) {
        Resources::LoadTemplate(engine, example.name);
      }
      return;
    }
    platform::ContentReader reader(&engine, example.doc + ":" + std::to_string(example.line));
    const std::optional<platform::Json> json = reader.Parse(example.text);
    if (json) {
      if (const platform::ComponentType* component = registry.FindComponent(example.name)) {
        std::unique_ptr<platform::Component> instance = component->create();
        platform::FieldRegistry::ReadComponent(*component, *instance, *json, reader, "");
      } else {
        bool found = false;
        for (const auto& record : registry.records()) {
          if (record.name != example.name) continue;
          found = true;
          void* value = record.type->create();
          platform::ReadValue(*record.type, value, *json, reader, "");
          record.type->destroy(value);
        }
        if (!found) problems.push_back("'" + example.name + "' is no resource name, component or record type");
      }
    }
    reader.LogWarnings();
    reader.LogFaults();
  }

  std::vector<Example> examples;
  std::vector<std::string> problems;
  platform::Log::Sink previous_;
};

TEST_F(DocsExamplesTest, EveryJsonExampleInTheDocsLoadsCleanly) {
  ASSERT_GT(examples.size(), 5u);
  for (const Example& example : examples) {
    SCOPED_TRACE(example.doc + ":" + std::to_string(example.line) + " (" + example.name + ")");
    ASSERT_FALSE(example.name.empty()) << "write ```json NAME: a resource name or a type name";
    platform::Engine engine;
    problems.clear();
    Load(example, engine);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
  }
}

// The guide's files that ship in the resource folder are the guide's blocks, value for value:
// what a designer copies from the page is what the game plays.
TEST_F(DocsExamplesTest, TheGuidesShippedFilesAreItsExamples) {
  const std::vector<std::string> shipped = {"Creeps/Runner", "Scenes/Meadow", "Scenes/Fen"};
  for (const std::string& name : shipped) {
    SCOPED_TRACE(name);
    const Example* example = nullptr;
    for (const Example& e : examples)
      if (e.name == name) example = &e;
    ASSERT_NE(example, nullptr) << "no block ```json " << name << " in the docs";
    std::ifstream in(std::string(VESSAR_ASSETS) + "/" + name + ".json");
    ASSERT_TRUE(in) << "not shipped";
    std::ostringstream text;
    text << in.rdbuf();
    platform::ContentReader fileReader(nullptr, name), docReader(nullptr, example->doc);
    const std::optional<platform::Json> file = fileReader.Parse(text.str());
    const std::optional<platform::Json> doc = docReader.Parse(example->text);
    ASSERT_TRUE(file && doc);
    EXPECT_EQ(*file, *doc);
  }
}

// The guide's levels are not only accepted but play as the guide says. Meadow: without towers
// every creep reaches the end, and the level is cleared with lives to spare; a level without a
// build manager shows no build menu. Fen: its own cannon alone holds it, with 5 lives left.
TEST_F(DocsExamplesTest, TheGuidesLevelsPlayToAWin) {
  struct Case {
    const char* scene;
    int life;
    bool buildMenu;
  };
  const Case cases[] = {{"Meadow", 30 - 12 + 1, false},  // twelve creeps, one life back
                        {"Fen", 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    problems.clear();
    platform::Engine engine;
    platform::SceneManager scenes(engine);
    ASSERT_TRUE(scenes.LoadNow(c.scene));
    for (int frame = 0; frame < 60 * 180 && !GameControl::IsGameOver(); ++frame)
      engine.Frame(platform::Engine::kDefaultFrameDelta);
    EXPECT_TRUE(GameControl::IsGameOver());
    EXPECT_TRUE(GameControl::HasPlayerWon());
    EXPECT_EQ(GameControl::GetPlayerLife(), c.life);
    const std::vector<UIBuildButton*> buildMenus = engine.All<UIBuildButton>(true);
    ASSERT_EQ(buildMenus.size(), 1u);
    EXPECT_EQ(buildMenus.front()->object().active(), c.buildMenu);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
  }
}

}  // namespace
}  // namespace vessar::test
