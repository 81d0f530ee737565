// Feeds arbitrary bytes to the content loaders as a template file, a scene file, a template list
// and a record list, all through in-memory files, then instances what loaded and runs two frames.
// Any crash, sanitizer report or exception that escapes a loader is a bug.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/AssetPath.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/FieldRegistry.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"

namespace fuzz {

enum class Mode { Calm, Angry, Gone };

}  // namespace fuzz

VESSAR_ENUM_NAMES(fuzz::Mode, "Calm", "Angry", "Gone")

namespace fuzz {

using namespace vessar::platform;

struct Stat {
  float damage = 0.0f;
  int level = 1;
  std::vector<float> steps;
  Mode mode = Mode::Calm;
  Ref<SceneObject> effect;

  static void DescribeFields(FieldList<Stat>& f) {
    f.Add("damage", &Stat::damage);
    f.Add("level", &Stat::level);
    f.Add("steps", &Stat::steps);
    f.Add("mode", &Stat::mode);
    f.Add("effect", &Stat::effect);
  }
};

// One field of every kind the registry reads.
class FuzzUnit final : public Component {
  VESSAR_COMPONENT(FuzzUnit)

 public:
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  long long big = 0;
  float speed = 1.0f;
  double precise = 0.0;
  std::string label;
  Vec2 size{1.0f};
  Vec3 offset{0.0f};
  Color tint{1.0f};
  Quat turn = Identity();
  AssetPath icon;
  Mode mode = Mode::Calm;
  std::vector<int> amounts;
  std::vector<bool> switches;
  std::vector<Stat> stats;
  Stat stat;
  Ref<SceneObject> target;
  Ref<Transform> anchor;
  Ref<FuzzUnit> peer;
  std::vector<Ref<SceneObject>> templates;

  static void DescribeFields(FieldList<FuzzUnit>& f) {
    f.Add("flag", &FuzzUnit::flag);
    f.Add("count", &FuzzUnit::count);
    f.Add("small", &FuzzUnit::small);
    f.Add("big", &FuzzUnit::big);
    f.Add("speed", &FuzzUnit::speed);
    f.Add("precise", &FuzzUnit::precise);
    f.Add("label", &FuzzUnit::label);
    f.Add("size", &FuzzUnit::size);
    f.Add("offset", &FuzzUnit::offset);
    f.Add("tint", &FuzzUnit::tint);
    f.Add("turn", &FuzzUnit::turn);
    f.Add("icon", &FuzzUnit::icon);
    f.Add("mode", &FuzzUnit::mode);
    f.Add("amounts", &FuzzUnit::amounts);
    f.Add("switches", &FuzzUnit::switches);
    f.Add("stats", &FuzzUnit::stats);
    f.Add("stat", &FuzzUnit::stat);
    f.Add("target", &FuzzUnit::target);
    f.Add("anchor", &FuzzUnit::anchor);
    f.Add("peer", &FuzzUnit::peer);
    f.Add("templates", &FuzzUnit::templates);
  }

  // Touches what it refers to, so a dangling reference shows up under the sanitizers.
  void OnCreate() override {
    if (target) label += target->name;
    if (peer) count += peer->count;
    for (const auto& t : templates)
      if (t) label += t->name;
  }
};

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace vessar::platform;
  RegisterEngineComponents();
  FieldRegistry::Global().RegisterComponent<fuzz::FuzzUnit>();
  Resources::SetRoot("/nonexistent/vessar-fuzz");  // only in-memory files exist
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vessar::platform;
  const std::string text(reinterpret_cast<const char*>(data), size);
  LogCapture quiet;
  {
    Engine engine;
    // Input may refer to itself ("@Fuzz/Input"), to a plain template ("@Fuzz/Other"), or to a
    // template that refers back to it ("@Fuzz/Loop"), which makes a cycle.
    Resources::SetMemoryFile("Fuzz/Other",
                             R"({"name": "Other", "children": [{"name": "Child"}],
                                 "components": [{"type": "FuzzUnit", "fields": {"count": 3}}]})");
    Resources::SetMemoryFile("Fuzz/Loop",
                             R"({"components": [{"type": "FuzzUnit", "fields": {"target": "@Fuzz/Input"}}]})");
    Resources::SetMemoryFile("Fuzz/Input", text);
    Resources::SetMemoryFile("Scenes/Fuzz", text);

    if (SceneObject* loaded = Resources::LoadTemplate(engine, "Fuzz/Input")) {
      engine.Instantiate(*loaded);
      engine.Instantiate(*loaded, Vec3(1.0f, 2.0f, 3.0f), Euler(10.0f, 20.0f, 30.0f));
    }
    SceneManager scenes(engine);
    scenes.LoadNow("Fuzz");
    engine.Frame(Engine::kDefaultFrameDelta);
    scenes.RequestLoad("Fuzz");
    engine.Frame(Engine::kDefaultFrameDelta);

    std::vector<fuzz::Stat> records;
    Resources::LoadRecords("Fuzz/Input", records);
    Resources::LoadTemplateList("Fuzz/Input");
    Resources::LoadJson("Fuzz/Input");
  }
  // The parser's backstop catches exceptions only to keep a game alive; here one is a bug.
  for (const LogLine& line : quiet.lines())
    if (line.text.rfind("Fuzz/Input.json: unreadable: ", 0) == 0 || line.text.rfind("Scenes/Fuzz.json: unreadable: ", 0) == 0)
      std::abort();
  return 0;
}
