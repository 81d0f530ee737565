// Scenes: loading at the end of the frame, replacing the running scene, instances with
// overrides, and scenes with faults that must replace nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/FieldRegistry.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"

namespace vessar::platform::scene_test {

// Records its lifecycle, and what it could see when it was created.
class SceneProbe final : public Component {
  VESSAR_COMPONENT(SceneProbe)

 public:
  // These defaults are what a probe keeps when the file leaves a field out: Sleeping lists no
  // fields at all, and the template's Turret sets no label and so reads "default".
  int value = 0;
  float speed = 1.0f;
  std::string label = "default";
  // Both kinds of reference are written as "#path" in a scene file. This one resolves to the
  // object at that path, peer to the probe component on it, and an unset one tests false.
  Ref<SceneObject> other;
  Ref<SceneProbe> peer;

  // The strings are the keys accepted under "fields" and "overrides". A key not added here is
  // reported as an unknown field, as "valeu" is further down.
  static void DescribeFields(FieldList<SceneProbe>& f) {
    f.Add("value", &SceneProbe::value);
    f.Add("speed", &SceneProbe::speed);
    f.Add("label", &SceneProbe::label);
    f.Add("other", &SceneProbe::other);
    f.Add("peer", &SceneProbe::peer);
  }

  // One list is shared by all probes and outlives each test's engine, so a test has to clear it
  // before the steps whose order it checks.
  static std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
  }

  void OnCreate() override {
    // All of the scene exists, fields read, before anything of it is created.
    const auto all = engine().All<SceneProbe>(/*includeInactive=*/true);
    // The count includes inactive probes, so it tells how much of the scene was in place at that
    // moment, not how much had been created.
    events().push_back("create " + object().name + " value=" + std::to_string(value) +
                       " other=" + (other ? other->name : "none") + " seen=" + std::to_string(all.size()));
  }
  void OnDestroy() override { events().push_back("destroy " + object().name); }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  // The probe type must be registered before a load, because scene files name components by
  // string.
  void SetUp() override {
    FieldRegistry::Global().RegisterComponent<SceneProbe>();
    SceneProbe::events().clear();
    // Load("First") reads the resource "Scenes/First". Level is listed before Later, so its
    // "#Later/Child" points forward to an object further down the file.
    Resources::SetMemoryFile("Scenes/First", R"({"objects": [
        {"name": "Keeper", "keepOnLoad": true, "components": [{"type": "SceneProbe", "fields": {"value": 1}}]},
        {"name": "Level", "components": [{"type": "SceneProbe", "fields": {"value": 2, "other": "#Later/Child"}}]},
        {"name": "Later", "children": [{"name": "Child", "components": [{"type": "SceneProbe", "fields": {"value": 3}}]}]}
      ]})");
    Resources::SetMemoryFile("Scenes/Second", R"({"objects": [
        {"name": "Fresh", "components": [{"type": "SceneProbe", "fields": {"value": 4}}]},
        {"name": "Sleeping", "active": false, "components": [{"type": "SceneProbe"}]}
      ]})");
  }
  // Memory files are static state, so without this a scene or template set by one test would still
  // be found by the next.
  void TearDown() override { Resources::ClearMemoryFiles(); }

  // Templates are left out because a loaded one can stand among the engine's roots without being
  // part of the scene.
  std::vector<std::string> RootNames() const {
    std::vector<std::string> names;
    for (SceneObject* root : engine.RootObjects())
      if (!root->isTemplate()) names.push_back(root->name);
    return names;
  }

  // The order of these members matters: the manager holds a reference to the engine, so it is
  // built after it and destroyed before it.
  Engine engine;
  SceneManager scenes{engine};
  LogCapture log;
};

TEST_F(SceneManagerTest, LoadHappensAtTheEndOfTheFrameWithTheWholeSceneInPlace) {
  SceneManager::Load("First");
  // Load only files the request: until the frame runs there are no roots and the loaded name is
  // still empty.
  EXPECT_TRUE(RootNames().empty());
  EXPECT_EQ(SceneManager::LoadedSceneName(), "");
  engine.Frame(1.0f / 60.0f);

  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Level", "Later"}));
  EXPECT_EQ(SceneManager::LoadedSceneName(), "First");
  // Creation in file order; a reference into a later root is already resolved.
  EXPECT_EQ(SceneProbe::events(), (std::vector<std::string>{"create Keeper value=1 other=none seen=3",
                                                            "create Level value=2 other=Child seen=3",
                                                            "create Child value=3 other=none seen=3"}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SceneManagerTest, ASecondLoadReplacesTheFirstButKeepsWhatSurvivesLoads) {
  // LoadNow loads at once, without waiting for a frame, and returns whether it worked.
  ASSERT_TRUE(scenes.LoadNow("First"));
  SceneProbe::events().clear();
  ASSERT_TRUE(scenes.LoadNow("Second"));
  // Keeper is neither destroyed nor created again, so it appears in no event. Fresh sees 3 probes:
  // Keeper, itself and the inactive Sleeping. Level and Child are already gone by then, or it
  // would see 5.
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Fresh", "Sleeping"}));
  EXPECT_EQ(scenes.loadedSceneName(), "Second");
  // The old scene goes before the new one comes alive; an inactive object is not created.
  EXPECT_EQ(SceneProbe::events(), (std::vector<std::string>{"destroy Level", "destroy Child",
                                                            "create Fresh value=4 other=none seen=3"}));
}

TEST_F(SceneManagerTest, OnlyTheLastRequestOfAFrameIsCarriedOut) {
  std::vector<std::string> loads;
  // The callback gets the scene's name and the outcome, for failed loads as well as good ones.
  scenes.onLoad = [&](const std::string& name, bool loaded) { loads.push_back(name + (loaded ? " ok" : " failed")); };
  SceneManager::Load("First");
  SceneManager::Load("Second");
  engine.Frame(1.0f / 60.0f);
  // The replaced request for First is dropped silently: it is not reported as failed either.
  EXPECT_EQ(loads, (std::vector<std::string>{"Second ok"}));
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Fresh", "Sleeping"}));
}

TEST_F(SceneManagerTest, AFaultyScenePutsNothingInPlaceAndTheRunningSceneGoesOn) {
  ASSERT_TRUE(scenes.LoadNow("First"));
  // Five separate faults, two of them in one component. Reading has to go on past the first so
  // that one load reports them all, and the sound object "Fine" must not be put in place either.
  Resources::SetMemoryFile("Scenes/Broken", R"({"objects": [
      {"name": "Fine", "components": [{"type": "SceneProbe"}]},
      {"name": "Bad", "components": [{"type": "SceneProbe", "fields": {"value": "high", "peer": "#Nobody"}}]},
      {"instance": "@Templates/Absent"},
      {"instance": "Templates/NoAt"}
    ], "lights": []})");
  SceneProbe::events().clear();
  std::vector<std::string> loads;
  scenes.onLoad = [&](const std::string& name, bool loaded) { loads.push_back(name + (loaded ? " ok" : " failed")); };
  SceneManager::Load("Broken");
  engine.Frame(1.0f / 60.0f);

  EXPECT_EQ(loads, (std::vector<std::string>{"Broken failed"}));
  EXPECT_EQ(scenes.loadedSceneName(), "First");
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Level", "Later"}));
  EXPECT_TRUE(SceneProbe::events().empty());  // nothing of it ran, nothing of the old scene went
  // Each message gives the file and then the path inside it, with indices from zero, so /objects/1
  // is "Bad", the second object.
  for (const char* fault : {"Scenes/Broken.json: /objects/1/components/0/fields/value: expected a whole number",
                            "Scenes/Broken.json: /objects/1/components/0/fields/peer: no object 'Nobody'",
                            "Scenes/Broken.json: /objects/2/instance: missing resource 'Templates/Absent'",
                            "Scenes/Broken.json: /objects/3/instance: expected a template reference \"@path\"",
                            "Scenes/Broken.json: /lights: unknown key 'lights'",
                            "SceneManager: scene 'Broken' could not be loaded"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, fault)) << fault;
  // Five faults and one closing line from the manager make 6, so a fault reported twice or a
  // follow-on error would fail here.
  EXPECT_EQ(log.lines().size(), 6u);

  // These two loads come after the count because they log further lines.
  EXPECT_FALSE(scenes.LoadNow("Nowhere"));
  EXPECT_TRUE(log.Contains("Scenes/Nowhere.json: no such file"));
  EXPECT_FALSE(scenes.LoadNow("../First"));
  EXPECT_TRUE(log.Contains("'..' segment"));
}

TEST_F(SceneManagerTest, InstancesTakeTheirOverridesBeforeTheyRun) {
  // References in a template are relative to its root: "#Turret" is the child and "#" alone is the
  // root itself.
  Resources::SetMemoryFile("Templates/Tower", R"({
      "name": "Tower", "position": [9, 9, 9],
      "components": [{"type": "SceneProbe", "fields": {"value": 10, "speed": 2.5, "label": "tower", "other": "#Turret"}}],
      "children": [{"name": "Turret", "components": [{"type": "SceneProbe", "fields": {"value": 11, "peer": "#"}}]}]
    })");
  // Name, position, rotation and active are set directly on the instance, while component fields
  // go through "overrides", keyed by path below the instance: "" is its root and "Turret" the
  // child. East's "#West" is looked up in the scene, not in the template.
  Resources::SetMemoryFile("Scenes/Towers", R"({"objects": [
      {"instance": "@Templates/Tower", "name": "West", "position": [-5, 0, 0], "rotation": [0, 90, 0]},
      {"instance": "@Templates/Tower", "name": "East",
       "overrides": {"": {"SceneProbe": {"value": 20, "other": "#West"}}, "Turret": {"SceneProbe": {"label": "east turret"}}}},
      {"instance": "@Templates/Tower", "name": "Off", "active": false}
    ]})");
  // On failure the first captured log line is printed, which names the fault in the scene text.
  ASSERT_TRUE(scenes.LoadNow("Towers")) << (log.lines().empty() ? "" : log.lines()[0].text);
  // Three instances with two probes each give seen=6. Off's two are counted but, being inactive,
  // write no create event. East already shows 20 and West, so its overrides were applied before
  // OnCreate.
  EXPECT_EQ(SceneProbe::events(), (std::vector<std::string>{"create West value=10 other=Turret seen=6",
                                                            "create Turret value=11 other=none seen=6",
                                                            "create East value=20 other=West seen=6",
                                                            "create Turret value=11 other=none seen=6"}));
  std::vector<SceneObject*> roots;
  for (SceneObject* root : engine.RootObjects())
    if (!root->isTemplate()) roots.push_back(root);
  // Stops the test here if an instance is missing, since roots[0] to roots[2] are indexed below.
  ASSERT_EQ(roots.size(), 3u);
  SceneObject* west = roots[0];
  SceneObject* east = roots[1];
  EXPECT_EQ(west->name, "West");
  EXPECT_EQ(west->transform().position(), Vec3(-5, 0, 0));
  // Rotations are compared by the angle between them, with a small tolerance for rounding.
  EXPECT_LT(Angle(west->transform().rotation(), Euler(0, 90, 0)), 1e-3f);
  EXPECT_EQ(east->transform().position(), Vec3(9, 9, 9));  // the template's own position
  const SceneProbe* eastProbe = east->Get<SceneProbe>();
  EXPECT_EQ(eastProbe->value, 20);
  EXPECT_EQ(eastProbe->speed, 2.5f);  // not overridden: the template's value
  EXPECT_EQ(eastProbe->label, "tower");
  EXPECT_EQ(eastProbe->other.get(), west);
  // The search starts from East, because West has a child of the same name.
  const SceneProbe* eastTurret = east->transform().Find("Turret")->object().Get<SceneProbe>();
  EXPECT_EQ(eastTurret->label, "east turret");
  EXPECT_EQ(eastTurret->peer.get(), eastProbe);  // remapped into this instance
  EXPECT_FALSE(roots[2]->active());

  // The template itself is untouched by the overrides.
  SceneObject* tower = Resources::LoadTemplate(engine, "Templates/Tower");
  EXPECT_EQ(tower->Get<SceneProbe>()->value, 10);
  // The template never sets Turret's label, so the probe's own default must still be there and not
  // "east turret".
  EXPECT_EQ(tower->transform().Find("Turret")->object().Get<SceneProbe>()->label, "default");
  EXPECT_TRUE(tower->active());
}

TEST_F(SceneManagerTest, OverrideFaultsNameTheirPlace) {
  Resources::SetMemoryFile("Templates/Plain", R"({"components": [{"type": "SceneProbe"}]})");
  // One fault of each kind: an unknown key on the instance, a path with no object, a misspelt
  // field and an unregistered component type.
  Resources::SetMemoryFile("Scenes/BadOverrides", R"({"objects": [
      {"instance": "@Templates/Plain", "colour": 1, "overrides": {
        "Missing": {"SceneProbe": {"value": 1}},
        "": {"SceneProbe": {"valeu": 1}, "NoType": {}}
      }}
    ]})");
  EXPECT_FALSE(scenes.LoadNow("BadOverrides"));
  // The root's key is the empty string, so its place in the path is an empty segment, seen as the
  // double slash in "overrides//SceneProbe".
  for (const char* fault : {"/objects/0/colour: unknown key 'colour'",
                            "/objects/0/overrides/Missing: no object 'Missing' in this instance",
                            "/objects/0/overrides//SceneProbe/valeu: unknown field 'valeu' of SceneProbe",
                            "/objects/0/overrides//NoType: unknown component type 'NoType'"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, fault)) << fault;
  EXPECT_TRUE(RootNames().empty());
}

// Uses no fixture, so no manager exists. Run after the fixture's tests, it also relies on a
// destroyed manager no longer being the one that the static calls reach.
TEST(SceneManagerStaticTest, WithoutAManagerNothingHappens) {
  LogCapture log;
  SceneManager::Load("Anything");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene manager"));
  EXPECT_EQ(SceneManager::LoadedSceneName(), "");
}

}  // namespace vessar::platform::scene_test
