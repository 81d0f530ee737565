// Templates, databases and the field registry read from content files.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/FieldRegistry.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"

namespace vessar::platform::content_test {

// Content gives a Stance by name, as in "stance": "Charge". A name outside the three, such as
// "Sleep", is a fault whose message lists the valid ones.
enum class Stance { Idle, Guard, Charge };

}  // namespace vessar::platform::content_test

// The names stand in the order of the enumerators, so a new Stance value needs its name at the
// same position here. The macro takes the fully qualified type outside the namespace, which is why
// the namespace is closed and opened again around it.
VESSAR_ENUM_NAMES(vessar::platform::content_test::Stance, "Idle", "Guard", "Charge")

namespace vessar::platform::content_test {

// Serves in two roles: as a record nested in a component's fields (`reward`, `rewards`) and as the
// entry type of a database read by LoadRecords. A key left out of a record keeps the initialiser
// below, so {"amount": 2, "list": [3]} has stance Idle.
struct Reward {
  int amount = 0;
  float chance = 0.0f;
  Stance stance = Stance::Idle;
  std::vector<int> list;

  // Ties each content key to a member. Faults inside the record extend the pointer of the field
  // that holds it, as in /components/0/fields/reward/amount.
  static void DescribeFields(FieldList<Reward>& f) {
    f.Add("amount", &Reward::amount);
    f.Add("chance", &Reward::chance);
    f.Add("stance", &Reward::stance);
    f.Add("list", &Reward::list);
  }
};

// A field of every kind.
class ContentProbe final : public Component {
  VESSAR_COMPONENT(ContentProbe)

 public:
  bool flag = false;
  int count = 0;
  // The narrow type sets the accepted range: 255 loads, while -1 is a fault ("out of range 0 to
  // 255") instead of wrapping round.
  std::uint8_t small = 0;
  // Wide enough for whole numbers that a double can't hold, so the reader has to keep integers as
  // integers on the way here.
  long long big = 0;
  float speed = 1.0f;
  double precise = 0.0;
  std::string label;
  Vec2 size{1.0f};
  Vec3 offset{0.0f};
  Color tint{1.0f};
  // Held as a quaternion but written in content as three Euler angles in degrees, for example [30,
  // 45, 10].
  Quat turn = Identity();
  // Keeps the path as text. The tower names "Sprites/Tower" with no such file supplied, and its
  // load still has to log nothing.
  AssetPath icon;
  Stance stance = Stance::Idle;
  std::vector<int> amounts;
  std::vector<std::string> names;
  // std::vector<bool> packs its elements and hands out proxies instead of bool references, so a
  // reader that fills elements through a plain reference can't serve it; hence a field of its own.
  std::vector<bool> switches;
  Reward reward;
  std::vector<Reward> rewards;
  // The three single references share one syntax in content, and the Ref's type decides what is
  // taken from the named object: the object itself, its Transform or its ContentProbe. "#A" for
  // `peer` is a fault when A carries no ContentProbe.
  Ref<SceneObject> target;
  Ref<Transform> anchor;
  Ref<ContentProbe> peer;
  // Entries are "@name" for another template or null, and a null keeps its place in the list as an
  // empty Ref.
  std::vector<Ref<SceneObject>> templates;

  // A member becomes settable from content by being added here; a key that matches no added name,
  // such as "sped", is reported as an unknown field. A new field kind needs its member, a line
  // here, a value in kTower and a check in the first test, since the round trip compares against
  // kTower.
  static void DescribeFields(FieldList<ContentProbe>& f) {
    f.Add("flag", &ContentProbe::flag);
    f.Add("count", &ContentProbe::count);
    f.Add("small", &ContentProbe::small);
    f.Add("big", &ContentProbe::big);
    f.Add("speed", &ContentProbe::speed);
    f.Add("precise", &ContentProbe::precise);
    f.Add("label", &ContentProbe::label);
    f.Add("size", &ContentProbe::size);
    f.Add("offset", &ContentProbe::offset);
    f.Add("tint", &ContentProbe::tint);
    f.Add("turn", &ContentProbe::turn);
    f.Add("icon", &ContentProbe::icon);
    f.Add("stance", &ContentProbe::stance);
    f.Add("amounts", &ContentProbe::amounts);
    f.Add("names", &ContentProbe::names);
    f.Add("switches", &ContentProbe::switches);
    f.Add("reward", &ContentProbe::reward);
    f.Add("rewards", &ContentProbe::rewards);
    f.Add("target", &ContentProbe::target);
    f.Add("anchor", &ContentProbe::anchor);
    f.Add("peer", &ContentProbe::peer);
    f.Add("templates", &ContentProbe::templates);
  }
};

// Names a scene, as a level names its next one.
class SceneNameProbe final : public Component {
  VESSAR_COMPONENT(SceneNameProbe)

 public:
  std::string nextScene;
  static void DescribeFields(FieldList<SceneNameProbe>& f) {
    // The text given to SceneName is the consequence that ends the logged line: a missing scene
    // gives a warning closing with "): the next scene is never loaded".
    f.Add("nextScene", &SceneNameProbe::nextScene).SceneName("the next scene is never loaded");
  }
};

// Keeps part of its fields in a record held by value, as a unit keeps its targeting settings:
// content names them as the component's own.
class HeldRecordProbe final : public Component {
  VESSAR_COMPONENT(HeldRecordProbe)

 public:
  // Has no DescribeFields of its own: the component describes these members for it, which lets
  // content name them without a nested "aim" object.
  struct Aim {
    float tolerance = 5.0f;
    std::vector<int> steps;
    Ref<Transform> pivot;
  };
  int count = 0;
  Aim aim;

  static void DescribeFields(FieldList<HeldRecordProbe>& f) {
    f.Add("count", &HeldRecordProbe::count);
    // Two member pointers lead to the value, first to the record and then to the member inside it.
    // AtLeast(0) makes a lower number a fault at load, so -1 is refused.
    f.Add("tolerance", &HeldRecordProbe::aim, &Aim::tolerance).AtLeast(0);
    f.Add("steps", &HeldRecordProbe::aim, &Aim::steps);
    f.Add("pivot", &HeldRecordProbe::aim, &Aim::pivot);
  }
};

// Names objects as a template file would: "#path" inside `root`'s tree, "@name" for a loaded
// template elsewhere.
class TreeNames final : public FieldWriteContext {
 public:
  // Keeps a reference, so the root must outlive this writer.
  explicit TreeNames(const SceneObject& root) : root_(root) {}
  // Builds the path from the object upwards, putting each parent's name in front: for the barrel
  // it is "Barrel", then "Turret/Barrel", giving "#Turret/Barrel". The walk stops at the root,
  // whose own name stays out because references are relative to it. An object outside the tree
  // with no resource name gives an empty string.
  std::string NameOf(const SceneObject& object) override {
    if (object.transform().IsChildOf(root_.transform())) {
      std::string path;
      for (const Transform* t = &object.transform(); t != &root_.transform(); t = t->parent())
        path = t->object().name + (path.empty() ? "" : "/" + path);
      return "#" + path;
    }
    const std::string resource = Resources::NameOf(object);
    return resource.empty() ? "" : "@" + resource;
  }

 private:
  const SceneObject& root_;
};

class ContentTest : public ::testing::Test {
 protected:
  // The registry is global to the process while the fixture is made anew for each test, so the
  // same type is registered again and again and that has to be harmless. Probes needed by a single
  // test are registered in that test.
  void SetUp() override { FieldRegistry::Global().RegisterComponent<ContentProbe>(); }
  // Memory files are static state as well. Clearing them keeps a name set by one test from
  // resolving in the next, where it could turn an expected "missing resource" into a hit.
  void TearDown() override { Resources::ClearMemoryFiles(); }

  // Live template objects of the engine (what a failed load must not leave behind).
  int TemplateCount() const {
    int count = 0;
    // Being listed by the engine isn't enough: the IsAlive check leaves out templates that have
    // been destroyed but are still among its objects.
    for (const auto& o : engine.objects())
      if (o->isTemplate() && o->IsAlive()) ++count;
    return count;
  }

  // LoadTemplate called without an engine uses the bound one, which is this engine during a test.
  Engine engine;
  // Collects what the code under test logs. Many tests count its lines or search them, so a stray
  // message can fail a test; call Clear between steps that must be judged apart.
  LogCapture log;
};

const char* const kTower = R"({
  // Fields refer forward ("#Turret/Barrel" is built after the root) and to another resource.
  "name": "Tower",
  "layer": 29,
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "scale": [2, 2, 2],
  "components": [
    {"type": "ContentProbe", "fields": {
      "flag": true, "count": -7, "small": 255, "big": 9007199254740993, "speed": 2.5, "precise": 0.1,
      "label": "h\u00e9llo \"quoted\"", "size": [1.5, 2], "offset": [1, 2, 3], "tint": [0.25, 0.5, 0.75, 1],
      "turn": [30, 45, 10], "icon": "Sprites/Tower", "stance": "Charge",
      "amounts": [1, 2, 3], "names": ["a", "b"], "switches": [true, false, true],
      "reward": {"amount": 5, "chance": 0.25, "stance": "Guard", "list": [4]},
      "rewards": [{"amount": 1, "chance": 0.5, "stance": "Idle", "list": []},
                  {"amount": 2, "chance": 0.75, "stance": "Charge", "list": [7, 8]}],
      "target": "#Turret/Barrel", "anchor": "#Turret", "peer": "#Turret",
      "templates": ["@Content/Shell", null]
    }}
  ],
  "children": [
    {"name": "Turret", "active": false,
     "components": [{"type": "ContentProbe", "enabled": false, "fields": {"count": 2, "target": "#"}}],
     "children": [{"name": "Barrel", "position": [0, 0, 1]}]}
  ]
})";

// The target of "@Content/Shell". A test that loads the tower has to supply this file too, or the
// reference is a fault and the whole load fails.
const char* const kShell = R"({"components": [{"type": "ContentProbe", "fields": {"label": "shell"}}]})";

// Goes through the tower value by value, from the object's own keys and its children to the fields
// of both probes, so a broken field kind shows up by name here before the round trip reports a
// mere difference.
TEST_F(ContentTest, TemplateBuildsTheTreeWithEveryFieldKind) {
  Resources::SetMemoryFile("Content/Tower", kTower);
  Resources::SetMemoryFile("Content/Shell", kShell);
  SceneObject* tower = Resources::LoadTemplate(engine, "Content/Tower");
  // The first logged fault is added to the failure message, since a null result alone doesn't tell
  // which value was refused.
  ASSERT_NE(tower, nullptr) << (log.lines().empty() ? "" : log.lines()[0].text);
  EXPECT_TRUE(log.lines().empty());

  EXPECT_TRUE(tower->isTemplate());
  EXPECT_EQ(tower->name, "Tower");
  EXPECT_EQ(tower->layer(), 29);
  EXPECT_EQ(tower->transform().localPosition(), Vec3(1, 2, 3));
  // Rotations pass through quaternions and pick up rounding, so they are compared by the angle
  // between them, not for equality.
  EXPECT_LT(Angle(tower->transform().localRotation(), Euler(0, 90, 0)), 1e-3f);
  EXPECT_EQ(tower->transform().localScale(), Vec3(2, 2, 2));
  Transform* turret = tower->transform().Find("Turret");
  Transform* barrel = tower->transform().Find("Turret/Barrel");
  ASSERT_TRUE(turret && barrel);
  EXPECT_FALSE(turret->object().active());
  EXPECT_EQ(barrel->localPosition(), Vec3(0, 0, 1));

  auto* probe = tower->Get<ContentProbe>();
  auto* turretProbe = turret->object().Get<ContentProbe>();
  ASSERT_TRUE(probe && turretProbe);
  EXPECT_FALSE(turretProbe->enabled());
  EXPECT_EQ(turretProbe->count, 2);
  // A bare "#" is the empty path and stands for the root of the tree, here seen from a component
  // on a child.
  EXPECT_EQ(turretProbe->target.get(), tower);

  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->count, -7);
  EXPECT_EQ(probe->small, 255);
  EXPECT_EQ(probe->big, 9007199254740993LL);  // not rounded through a double
  EXPECT_EQ(probe->speed, 2.5f);
  // Exact equality holds because the double is read straight from the text; a detour through float
  // would give 0.100000001...
  EXPECT_EQ(probe->precise, 0.1);
  EXPECT_EQ(probe->label, "h\xc3\xa9llo \"quoted\"");
  EXPECT_EQ(probe->size, Vec2(1.5f, 2.0f));
  EXPECT_EQ(probe->offset, Vec3(1, 2, 3));
  EXPECT_EQ(probe->tint, Color(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_LT(Angle(probe->turn, Euler(30, 45, 10)), 1e-3f);
  EXPECT_EQ(probe->icon.path, "Sprites/Tower");
  EXPECT_EQ(probe->stance, Stance::Charge);
  EXPECT_EQ(probe->amounts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(probe->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(probe->switches, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(probe->reward.amount, 5);
  EXPECT_EQ(probe->reward.stance, Stance::Guard);
  ASSERT_EQ(probe->rewards.size(), 2u);
  EXPECT_EQ(probe->rewards[1].list, (std::vector<int>{7, 8}));
  // The barrel is built after the root's components are described, so this holds only if inner
  // references are resolved once the tree is complete.
  EXPECT_EQ(probe->target.get(), &barrel->object());
  EXPECT_EQ(probe->anchor.get(), turret);
  EXPECT_EQ(probe->peer.get(), turretProbe);
  ASSERT_EQ(probe->templates.size(), 2u);
  // Loading the shell by name gives the very object the tower refers to, not a second copy.
  EXPECT_EQ(probe->templates[0].get(), Resources::LoadTemplate(engine, "Content/Shell"));
  EXPECT_EQ(probe->templates[1].get(), nullptr);
}

// Writes the loaded probe back to JSON, compares that with the authored text, then loads the
// written form under another name and writes it once more. The first comparison catches a writer
// that differs from the file format, the second a reader that loses something the writer produced.
TEST_F(ContentTest, EveryFieldKindRoundTrips) {
  Resources::SetMemoryFile("Content/Tower", kTower);
  Resources::SetMemoryFile("Content/Shell", kShell);
  SceneObject* tower = Resources::LoadTemplate(engine, "Content/Tower");
  ASSERT_NE(tower, nullptr);
  const ComponentType* type = FieldRegistry::Global().FindComponent("ContentProbe");
  ASSERT_NE(type, nullptr);

  // Names are made relative to this tower; the copy below needs a TreeNames of its own, because
  // its references point into its own tree.
  TreeNames names(*tower);
  Json written = FieldRegistry::WriteComponent(*type, *tower->Get<ContentProbe>(), names);
  const Json authored = Json::parse(kTower, nullptr, true, /*ignore_comments=*/true)["components"][0]["fields"];
  // JSON numbers compare by value, so an authored 2 equals a written 2.0. There is no tolerance,
  // though: even `turn`, held as a quaternion, has to come back as exactly 30, 45, 10.
  EXPECT_EQ(written, authored) << written.dump(1);

  // Reading what was written gives the same values again, references included.
  Json file = Json::parse(kTower, nullptr, true, true);
  file["components"][0]["fields"] = written;
  // A fresh name is needed, because loading "Content/Tower" again would return the template that
  // already exists instead of reading the written fields.
  Resources::SetMemoryFile("Content/Copy", file.dump());
  Resources::SetMemoryFile("Content/Shell", kShell);
  SceneObject* copy = Resources::LoadTemplate(engine, "Content/Copy");
  ASSERT_NE(copy, nullptr);
  TreeNames copyNames(*copy);
  Json rewritten = FieldRegistry::WriteComponent(*type, *copy->Get<ContentProbe>(), copyNames);
  EXPECT_EQ(rewritten, written);
}

TEST_F(ContentTest, DefaultsAreWhatAnUnwrittenFieldKeeps) {
  Resources::SetMemoryFile("Content/Plain", R"({"components": [{"type": "ContentProbe"}]})");
  SceneObject* plain = Resources::LoadTemplate(engine, "Content/Plain");
  ASSERT_NE(plain, nullptr);
  // The default is the last segment of the resource name: "Content/Plain" gives "Plain".
  EXPECT_EQ(plain->name, "Plain");  // a template root is named after its file by default
  const ContentProbe* probe = plain->Get<ContentProbe>();
  EXPECT_EQ(probe->speed, 1.0f);
  EXPECT_EQ(probe->tint, Color(1.0f));
  const ComponentType* type = FieldRegistry::Global().FindComponent("ContentProbe");
  // The registry's idea of a default has to agree with the member initialiser checked above; an
  // unset reference has null as its default.
  EXPECT_EQ(FieldRegistry::DefaultOf(*type, *type->Find("speed")), Json(1.0));
  EXPECT_EQ(FieldRegistry::DefaultOf(*type, *type->Find("target")), Json(nullptr));
}

// For each registered type it writes a newly created component, reads that into a second one and
// writes again. Comparing the two JSON forms avoids needing equality on the components. Since the
// components are fresh, this covers default values; authored ones are covered by the round trip
// above.
TEST_F(ContentTest, EveryRegisteredTypeReadsBackWhatItWrites) {
  // A field whose written form cannot be read again would break tools that save content.
  RegisterEngineComponents();
  // Stands in for a file's naming rules where there is no tree: no object gets a name.
  struct NoNames final : FieldWriteContext {
    std::string NameOf(const SceneObject&) override { return {}; }
  } noNames;
  // Resolves nothing and collects errors, so a default that is written as a reference or refused
  // by the field's own limits shows up as a line here.
  struct Faults final : FieldReadContext {
    SceneObject* ResolveInner(std::string_view) override { return nullptr; }
    SceneObject* ResolveResource(std::string_view) override { return nullptr; }
    void Error(const std::string& pointer, const std::string& message) override { lines.push_back(pointer + ": " + message); }
    std::vector<std::string> lines;
  } faults;
  // Guards against an empty pass: with few or no types registered, the loop below would succeed
  // without having checked much.
  ASSERT_GE(FieldRegistry::Global().components().size(), 7u);
  for (const auto& [name, type] : FieldRegistry::Global().components()) {
    std::unique_ptr<Component> original = type.create();
    const Json written = FieldRegistry::WriteComponent(type, *original, noNames);
    std::unique_ptr<Component> copy = type.create();
    FieldRegistry::ReadComponent(type, *copy, written, faults, "");
    EXPECT_TRUE(faults.lines.empty()) << name << ": " << (faults.lines.empty() ? "" : faults.lines[0]);
    EXPECT_EQ(FieldRegistry::WriteComponent(type, *copy, noNames), written) << name;
    // Also ties DefaultOf to what a fresh component writes, field by field.
    for (const FieldInfo& field : type.fields) EXPECT_EQ(written[field.name], FieldRegistry::DefaultOf(type, field)) << name << "." << field.name;
    // The collector outlives the iteration; without this, one type's faults would be blamed on the
    // types after it.
    faults.lines.clear();
  }
}

// Follows a member of `aim` through each service a direct field gets: the field list, defaults,
// loading, writing, cloning and fault reporting. In all of them the name is the flat one,
// "tolerance", with no trace of the record.
TEST_F(ContentTest, FieldsOfAHeldRecordReadWriteAndCloneAsTheComponentsOwn) {
  FieldRegistry::Global().RegisterComponent<HeldRecordProbe>();
  const ComponentType* type = FieldRegistry::Global().FindComponent("HeldRecordProbe");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& field : type->fields) names.push_back(field.name);
  // Fields are listed in the order DescribeFields added them.
  EXPECT_EQ(names, (std::vector<std::string>{"count", "tolerance", "steps", "pivot"}));
  EXPECT_EQ(FieldRegistry::DefaultOf(*type, *type->Find("tolerance")), Json(5.0));

  const char* const held = R"({"components": [{"type": "HeldRecordProbe",
      "fields": {"count": 3, "tolerance": 2.5, "steps": [1, 2], "pivot": "#Pivot"}}],
    "children": [{"name": "Pivot"}]})";
  Resources::SetMemoryFile("Content/Held", held);
  SceneObject* root = Resources::LoadTemplate(engine, "Content/Held");
  ASSERT_NE(root, nullptr);
  const auto* probe = root->Get<HeldRecordProbe>();
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->aim.tolerance, 2.5f);
  EXPECT_EQ(probe->aim.steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(probe->aim.pivot.get(), root->transform().Find("Pivot"));

  TreeNames treeNames(*root);
  EXPECT_EQ(FieldRegistry::WriteComponent(*type, *probe, treeNames),
            Json::parse(held)["components"][0]["fields"]);

  // An instance's record points into the instance's own tree.
  SceneObject* copy = engine.Instantiate(*root);
  // Remapping on Instantiate has to reach a Ref inside the held record; a plain copy of the record
  // would leave the pivot pointing at the template's child.
  EXPECT_EQ(copy->Get<HeldRecordProbe>()->aim.pivot.get(), copy->transform().Find("Pivot"));

  // A fault names the field as content writes it.
  Resources::SetMemoryFile("Content/BadHeld",
                           R"({"components": [{"type": "HeldRecordProbe", "fields": {"tolerance": -1}}]})");
  EXPECT_EQ(Resources::LoadTemplate(engine, "Content/BadHeld"), nullptr);
  EXPECT_TRUE(log.Contains("Content/BadHeld.json: /components/0/fields/tolerance"));
}

// The cache goes by engine and name, and it must not hand out a destroyed object or one belonging
// to another engine.
TEST_F(ContentTest, SameNameGivesTheSameTemplatePerEngine) {
  Resources::SetMemoryFile("Content/Shell", kShell);
  SceneObject* first = Resources::LoadTemplate(engine, "Content/Shell");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Resources::LoadTemplate("Content/Shell"), first);  // Engine::Bound() is `engine`
  EXPECT_EQ(Resources::NameOf(*first), "Content/Shell");

  // A destroyed template is loaded afresh.
  engine.Destroy(first);
  SceneObject* second = Resources::LoadTemplate(engine, "Content/Shell");
  ASSERT_NE(second, nullptr);
  // After Destroy, `first` serves as an address to compare with and is not dereferenced.
  EXPECT_NE(second, first);

  {
    // A second engine alive at the same time, so it is passed to LoadTemplate explicitly. It ends
    // with the block, and the check after it shows that its end leaves the first engine's cached
    // template in place.
    Engine other;
    SceneObject* elsewhere = Resources::LoadTemplate(other, "Content/Shell");
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_NE(elsewhere, second);
    EXPECT_EQ(&elsewhere->engine(), &other);
  }
  EXPECT_EQ(Resources::LoadTemplate(engine, "Content/Shell"), second);
}

TEST_F(ContentTest, InstancesCopyTheTreeAndRemapInnerReferences) {
  Resources::SetMemoryFile("Content/Tower", kTower);
  Resources::SetMemoryFile("Content/Shell", kShell);
  SceneObject* tower = Resources::LoadTemplate(engine, "Content/Tower");
  ASSERT_NE(tower, nullptr);
  SceneObject* copy = engine.Instantiate(*tower);
  const auto* probe = copy->Get<ContentProbe>();
  EXPECT_FALSE(copy->isTemplate());
  // In the template this reference leads to the template's own barrel; in the instance it has to
  // lead to the copied one. A reference out of the tree has no counterpart in the copy and stays
  // on the shared shell.
  EXPECT_EQ(probe->target.get(), &copy->transform().Find("Turret/Barrel")->object());
  EXPECT_EQ(probe->templates[0].get(), Resources::LoadTemplate(engine, "Content/Shell"));  // kept
}

// While Level1 is being loaded, Level2 asks for Level1 again. The loader has to answer with the
// object already under construction: starting afresh would recurse without end, and a second copy
// would fail the last check.
TEST_F(ContentTest, TemplatesMayReferToEachOtherInACycle) {
  // A tower names its upgrade and the upgrade names the tower back.
  Resources::SetMemoryFile("Content/Level1", R"({"components": [{"type": "ContentProbe", "fields": {"target": "@Content/Level2"}}]})");
  Resources::SetMemoryFile("Content/Level2", R"({"components": [{"type": "ContentProbe", "fields": {"target": "@Content/Level1"}}]})");
  SceneObject* level1 = Resources::LoadTemplate(engine, "Content/Level1");
  ASSERT_NE(level1, nullptr);
  SceneObject* level2 = level1->Get<ContentProbe>()->target.get();
  ASSERT_NE(level2, nullptr);
  EXPECT_EQ(level2, Resources::LoadTemplate(engine, "Content/Level2"));
  EXPECT_EQ(level2->Get<ContentProbe>()->target.get(), level1);
}

// Top needs Good and Broken, and Good points back to Top. Broken's bad count is logged at its own
// place, and the failure is logged again in Top at the entry that asked for it, so the log shows
// the chain from cause to outcome.
TEST_F(ContentTest, AFaultInAReferencedTemplateFailsTheWholeChainAndLeavesNothing) {
  Resources::SetMemoryFile("Content/Top", R"({"components": [{"type": "ContentProbe", "fields": {
      "templates": ["@Content/Good", "@Content/Broken"]}}]})");
  Resources::SetMemoryFile("Content/Good", R"({"components": [{"type": "ContentProbe", "fields": {"target": "@Content/Top"}}]})");
  Resources::SetMemoryFile("Content/Broken", R"({"components": [{"type": "ContentProbe", "fields": {"count": "many"}}]})");
  EXPECT_EQ(Resources::LoadTemplate(engine, "Content/Top"), nullptr);
  EXPECT_TRUE(log.Contains("Content/Broken.json: /components/0/fields/count: expected a whole number, found a string"));
  EXPECT_TRUE(log.Contains("Content/Top.json: /components/0/fields/templates/1: resource 'Content/Broken' could not be loaded"));
  // Good refers back into the failed Top, so it goes too: no template of the attempt is alive.
  EXPECT_EQ(TemplateCount(), 0);

  // Replacing the broken file is enough for the next load to succeed, so a failure must not be
  // remembered under the name. Good is rebuilt too, and points to the new Top.
  Resources::SetMemoryFile("Content/Broken", R"({"components": []})");
  SceneObject* top = Resources::LoadTemplate(engine, "Content/Top");
  ASSERT_NE(top, nullptr);
  SceneObject* good = top->Get<ContentProbe>()->templates[0].get();
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->Get<ContentProbe>()->target.get(), top);
}

// One bad file and the faults expected from it. `what` goes into the failure messages, to tell the
// cases apart.
struct FaultCase {
  const char* what;
  std::string text;
  std::vector<const char*> faults;  // each a fragment of one logged line
};

class ContentFaultTest : public ContentTest, public ::testing::WithParamInterface<FaultCase> {};

// The fragments show that each expected fault is logged, and the count shows that nothing else is,
// such as a follow-up error caused by an earlier one. Each fragment must therefore match a line of
// its own when a case is added.
TEST_P(ContentFaultTest, EveryFaultIsListedWithItsPlaceAndNothingIsBuilt) {
  const FaultCase& c = GetParam();
  Resources::SetMemoryFile("Bad/Thing", c.text);
  EXPECT_EQ(Resources::LoadTemplate(engine, "Bad/Thing"), nullptr);
  for (const char* fault : c.faults) EXPECT_TRUE(log.Contains(LogLevel::Error, fault)) << c.what << ": no line with: " << fault;
  EXPECT_EQ(log.lines().size(), c.faults.size()) << c.what;
  // rfind with position 0 can match at the start alone, so this asks whether the line begins with
  // the file's name.
  for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.rfind("Bad/Thing.json: ", 0), 0u) << line.text;
  EXPECT_EQ(TemplateCount(), 0) << c.what;
}

// Faults of content are gathered over the whole file, so "wrong types" expects six lines from one
// load, while a syntax error stops at the first. Positions count from 1 and sit at the offending
// character: in `  "position": [0, 1e400, 0]` the number starts at column 19, and in `  "layer":
// 3,,` the second comma is column 14. In the unterminated case the text has 38 characters and the
// error is at column 39, just past its end. The pointer before a position names the last key or
// element reached. The too-deep case nests 70 arrays against a limit of 64.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentFaultTest,
    ::testing::Values(
        FaultCase{"unknown type", R"({"components": [{"type": "NoSuchThing"}]})",
                  {"Bad/Thing.json: /components/0/type: unknown component type 'NoSuchThing'"}},
        FaultCase{"unknown field", R"({"components": [{"type": "ContentProbe", "fields": {"sped": 1}}]})",
                  {"Bad/Thing.json: /components/0/fields/sped: unknown field 'sped' of ContentProbe"}},
        FaultCase{"wrong types",
                  R"({"components": [{"type": "ContentProbe", "fields": {"flag": 1, "offset": [1, 2], "label": 3,
                      "stance": "Sleep", "reward": {"amount": 1.5}, "amounts": [1, "2"]}}]})",
                  {"/components/0/fields/flag: expected true or false, found a whole number",
                   "/components/0/fields/offset: expected an array of 3 numbers, found an array of 2 values",
                   "/components/0/fields/label: expected a string, found a whole number",
                   "/components/0/fields/stance: unknown value 'Sleep' (one of: Idle, Guard, Charge)",
                   "/components/0/fields/reward/amount: expected a whole number, found a number",
                   "/components/0/fields/amounts/1: expected a whole number, found a string"}},
        FaultCase{"numbers out of range",
                  R"({"layer": 40, "components": [{"type": "ContentProbe", "fields": {"count": 3000000000,
                      "small": -1, "speed": 1e300, "big": 1e19}}]})",
                  {"Bad/Thing.json: /layer: layer 40 is out of range 0 to 31",
                   "/components/0/fields/count: 3000000000 is out of range -2147483648 to 2147483647",
                   "/components/0/fields/small: -1 is out of range 0 to 255",
                   "/components/0/fields/speed: 1e+300 is out of range for a number",
                   "/components/0/fields/big: 1e+19 is out of range"}},
        FaultCase{"numbers beyond any number",
                  "{\n  \"layer\": 1,\n  \"position\": [0, 1e400, 0]\n}",
                  {"Bad/Thing.json: /position/1: line 3, column 19: the number 1e400 is out of range: a number in a "
                   "content file lies within about -1.8e308 and 1.8e308; write a smaller one"}},
        FaultCase{"a negative one, in a field",
                  R"({"components": [{"type": "ContentProbe", "fields": {"speed": -2.5e999}}]})",
                  {"Bad/Thing.json: /components/0/fields/speed: line 1, column 62: the number -2.5e999 is out of range"}},
        FaultCase{"bad references",
                  R"({"children": [{"name": "A"}], "components": [{"type": "ContentProbe", "fields": {
                      "target": "#B", "anchor": "A", "peer": "#A", "templates": ["@../Secret", "@Nowhere/Here"]}}]})",
                  {"/components/0/fields/target: no object 'B' in this tree",
                   "/components/0/fields/anchor: a reference starts with '#' (inside this tree) or '@' (a resource): 'A'",
                   "/components/0/fields/peer: '#A' has no ContentProbe",
                   "/components/0/fields/templates/0: resource name '../Secret' is refused: the name has a '..' segment",
                   "/components/0/fields/templates/1: missing resource 'Nowhere/Here'"}},
        FaultCase{"structure",
                  R"({"name": 5, "colour": "red", "children": {}, "components": [7, {"fields": {}},
                      {"type": "Transform"}, {"type": "ContentProbe", "fields": [], "extra": 1}]})",
                  {"/name: expected a string, found a whole number",
                   "/colour: unknown key 'colour'",
                   "/children: expected an array of objects, found an object",
                   "/components/0: expected {\"type\": ..., \"fields\": {...}}, found a whole number",
                   "/components/1: a component needs a \"type\"",
                   "/components/2/type: the Transform is set by the object's position, rotation and scale",
                   "/components/3/extra: unknown key 'extra'",
                   "/components/3/fields: expected an object, found an array"}},
        FaultCase{"syntax error", "{\n  \"name\": \"A\",\n  \"layer\": 3,,\n}",
                  {"Bad/Thing.json: /layer: line 3, column 14: syntax error"}},
        FaultCase{"unterminated", "{\"children\": [{\"name\": \"A\"}, {\"name\": ",
                  {"Bad/Thing.json: /children/1/name: line 1, column 39: syntax error"}},
        FaultCase{"empty file", "", {"Bad/Thing.json: line 1, column 1: syntax error"}},
        FaultCase{"duplicate key", R"({"name": "A", "layer": 1, "name": "B"})",
                  {"Bad/Thing.json: /name: duplicate key 'name'"}},
        FaultCase{"too deep", std::string(70, '[') + std::string(70, ']'),
                  {"nested deeper than 64 levels"}},
        FaultCase{"not an object", "[1, 2]", {"Bad/Thing.json: expected an object"}}));

// Each bad name is put to CheckName, which returns the reason or an empty string for a good name,
// and then to LoadTemplate, to show that loading applies the same check and reports a refusal.
TEST_F(ContentTest, ResourceNamesStayInsideTheFolder) {
  struct Case {
    std::string name;
    const char* why;
  };
  // The name with the NUL is built with its length, 13, because a plain literal would end at the
  // NUL and leave the valid name "Towers". The 600 letters exceed the limit of 512.
  // "Towers/Cannon.json" is refused because names are given without the extension, which the
  // loader adds.
  const std::vector<Case> refused = {
      {"", "empty"},
      {"/etc/passwd", "absolute path"},
      {"../outside", "'..' segment"},
      {"Towers/../../outside", "'..' segment"},
      {"Towers/./Cannon", "'.' segment"},
      {"Towers//Cannon", "empty segment"},
      {"Towers/", "empty segment"},
      {"Towers\\Cannon", "backslash"},
      {std::string("Towers\0Cannon", 13), "control character"},
      {"Towers/Cannon\n", "control character"},
      {"C:/Towers/Cannon", "':'"},
      {"Towers/Cannon.json", "'.json'"},
      {std::string(600, 'a'), "longer than 512"},
  };
  for (const Case& c : refused) {
    EXPECT_NE(Resources::CheckName(c.name).find(c.why), std::string::npos) << c.name << ": " << Resources::CheckName(c.name);
    // Each refusal logs a similar line, so without clearing, the line of an earlier name would
    // satisfy the check for a later one.
    log.Clear();
    EXPECT_EQ(Resources::LoadTemplate(engine, c.name), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is refused")) << c.name;
  }
  EXPECT_EQ(Resources::CheckName("DB_Vessar/TowerDB"), "");
  EXPECT_EQ(Resources::CheckName("Towers/Cannon..Mk2"), "");  // dots inside a name are fine
}

// A name with no file is answered with the existing name a slip of the keyboard away, wherever a
// name is resolved: a template reference, a scene to load, a scene named by a field.
TEST_F(ContentTest, AMissingNameIsAnsweredWithTheNearestExistingOne) {
  Resources::SetMemoryFile("Towers/Spike", R"({"name": "Spike"})");
  Resources::SetMemoryFile("Scenes/Vessar_Menu", R"({"objects": []})");
  // `resolve` is a function because the cases reach name resolution by different routes; each
  // leaves its result in the log, where `line` is looked for at `level`.
  struct Case {
    const char* what;
    std::function<void()> resolve;
    const char* line;  // a fragment of the logged line
    LogLevel level;
  };
  FieldRegistry::Global().RegisterComponent<SceneNameProbe>();
  // Puts one component with the given fields into a file and loads it. The returned template is
  // ignored, as the logged line is what counts. For "SceneNameProbe" and {"nextScene":
  // "Vesar_Menu"} the text is {"components": [{"type": "SceneNameProbe", "fields": {"nextScene":
  // "Vesar_Menu"}}]}.
  auto probe = [this](const char* type, const char* fields) {
    Resources::SetMemoryFile("Bad/Probe", std::string(R"({"components": [{"type": ")") + type + R"(", "fields": )" + fields + "}]}");
    Resources::LoadTemplate(engine, "Bad/Probe");
  };
  // The misspelt template appears twice to check both ends of one line, leaving out the folder
  // path in the middle, which depends on the resource root. The scene field expects a warning
  // where the others expect an error. The lambdas hold `probe` by reference, so they must run
  // within this test.
  const Case cases[] = {
      {"a misspelt template", [&] { probe("ContentProbe", R"({"templates": ["@Towers/Spyke"]})"); },
       "/components/0/fields/templates/0: missing resource 'Towers/Spyke' (no file ", LogLevel::Error},
      {"the same, its guess", [&] { probe("ContentProbe", R"({"templates": ["@Towers/Spyke"]})"); },
       "Spyke.json) (did you mean 'Towers/Spike'?)", LogLevel::Error},
      {"a letter of the folder's name", [&] { probe("ContentProbe", R"({"templates": ["@towers/Spike"]})"); },
       "(did you mean 'Towers/Spike'?)", LogLevel::Error},
      {"a scene to load", [&] { SceneLoader::Build(engine, "Vesar_Menu"); },
       "Scenes/Vesar_Menu.json: no such file; did you mean 'Vessar_Menu'?", LogLevel::Error},
      {"a scene named by a field", [&] { probe("SceneNameProbe", R"({"nextScene": "Vesar_Menu"})"); },
       "Vesar_Menu.json; did you mean 'Vessar_Menu'?): the next scene is never loaded", LogLevel::Warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    c.resolve();
    EXPECT_TRUE(log.Contains(c.level, c.line)) << (log.lines().empty() ? "no line" : log.lines().front().text);
  }
  // Far from every name: no guess.
  log.Clear();
  // Towers/Spike still exists here, so the lack of a guess comes from the distance between the
  // names and not from having nothing to offer.
  probe("ContentProbe", R"({"templates": ["@Towers/Obelisk"]})");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing resource 'Towers/Obelisk'"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "did you mean"));
}

TEST_F(ContentTest, FilesAreFoundUnderTheRoot) {
  // The root is static state shared with other tests, so the old value is kept and put back at the
  // end.
  const std::string previous = Resources::Root();
  Resources::SetRoot(VESSAR_TEST_DATA);
  SceneObject* crate = Resources::LoadTemplate(engine, "Content/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name, "Crate");
  EXPECT_EQ(crate->Get<ContentProbe>()->label, "on disk");

  EXPECT_EQ(Resources::LoadTemplate(engine, "Content/Missing"), nullptr);
  // The message gives the full path that was tried, made of the root, the name and ".json", so the
  // reader can see where the file was expected.
  EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("missing resource 'Content/Missing' (no file ") +
                                                VESSAR_TEST_DATA + "/Content/Missing.json)"));
  Resources::SetRoot(previous);
}

// Covers the three ways to read a database: LoadRecords fills a vector of described records,
// LoadTemplateList resolves references to templates, and LoadJson hands back the parsed value.
// Each reports failure in its result and gives the details in the log.
TEST_F(ContentTest, DatabasesAsRecordListsAndTemplateLists) {
  Resources::SetMemoryFile("DB/Rewards", R"([{"amount": 1, "stance": "Guard"}, {"amount": 2, "list": [3]}])");
  std::vector<Reward> rewards;
  ASSERT_TRUE(Resources::LoadRecords("DB/Rewards", rewards));
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].stance, Stance::Guard);
  EXPECT_EQ(rewards[1].list, (std::vector<int>{3}));

  Resources::SetMemoryFile("DB/BadRewards", R"([{"amount": 1}, {"amount": "x"}, 3])");
  // Starts with two records so a partial read would show: the bad file has three entries, the
  // first of them valid, and none may reach the vector. Reading goes on after the first fault, so
  // entries 1 and 2 are both reported.
  std::vector<Reward> kept = rewards;
  EXPECT_FALSE(Resources::LoadRecords("DB/BadRewards", kept));
  EXPECT_EQ(kept.size(), 2u);  // untouched on faults
  EXPECT_TRUE(log.Contains("DB/BadRewards.json: /1/amount: expected a whole number"));
  EXPECT_TRUE(log.Contains("DB/BadRewards.json: /2: expected an object"));

  Resources::SetMemoryFile("Content/Shell", kShell);
  Resources::SetMemoryFile("DB/Towers", R"(["@Content/Shell", null, "@Content/Shell"])");
  // The optional separates a failed list from a list with empty entries: a fault gives no list,
  // whereas null in the file gives a null pointer at that index, so positions keep their meaning.
  std::optional<std::vector<SceneObject*>> towers = Resources::LoadTemplateList("DB/Towers");
  ASSERT_TRUE(towers);
  ASSERT_EQ(towers->size(), 3u);
  EXPECT_NE((*towers)[0], nullptr);
  EXPECT_EQ((*towers)[1], nullptr);  // an empty entry stays empty; its users skip it
  // Naming a template twice gives the same object twice, as the second lookup finds the one
  // already loaded.
  EXPECT_EQ((*towers)[2], (*towers)[0]);

  Resources::SetMemoryFile("DB/BadTowers", R"(["@Content/Shell", "Content/Shell", 4])");
  EXPECT_FALSE(Resources::LoadTemplateList("DB/BadTowers"));
  EXPECT_TRUE(log.Contains("DB/BadTowers.json: /1: a reference starts with '#'"));
  EXPECT_TRUE(log.Contains("DB/BadTowers.json: /2: expected a reference"));

  // The comment after the value ends with the text, without a line break, and still has to be
  // accepted.
  Resources::SetMemoryFile("DB/Table", R"({"armor": [1, 2]} // the rest is authored later)");
  std::optional<Json> table = Resources::LoadJson("DB/Table");
  ASSERT_TRUE(table);
  EXPECT_EQ((*table)["armor"], Json::array({1, 2}));
  EXPECT_FALSE(Resources::LoadJson("DB/Absent"));
  EXPECT_TRUE(log.Contains("DB/Absent.json: no such file"));
}

}  // namespace vessar::platform::content_test
