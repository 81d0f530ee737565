// Hit testing, pointer events and their bubbling, buttons, sliders and authored calls.
#include "UiFixture.h"

#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Slider.h"

namespace vessar::platform::ui_test {
namespace {

// A panel with operations that content may call.
class PanelProbe final : public Component {
  VESSAR_COMPONENT(PanelProbe)

 public:
  // Keeps the argument of each call in order, so a test sees both how often the operation ran and
  // with what.
  std::vector<int> upgrades;
  int closes = 0;
  std::string title;
  float level = 0.0f;

  void OnUpgradeButton(int index) { upgrades.push_back(index); }
  void Close() { ++closes; }
  void Rename(const std::string& t) { title = t; }
  void SetLevel(float l) { level = l; }

  // The order of the Operation lines shows outside this class: the load fault for an unknown
  // method lists the names in this order, and a test below compares that text.
  static void DescribeFields(FieldList<PanelProbe>& f) {
    f.Add("title", &PanelProbe::title);
    f.Operation("OnUpgradeButton", &PanelProbe::OnUpgradeButton);
    f.Operation("Close", &PanelProbe::Close);
    f.Operation("Rename", &PanelProbe::Rename);
    f.Operation("SetLevel", &PanelProbe::SetLevel);
  }
};

class UiEventTest : public UiFixture {
 protected:
  // Templates name PanelProbe by its type string, so it must be registered before one is loaded.
  // The registry is global while SetUp runs before each test, so the same type is registered again
  // every time.
  void SetUp() override { FieldRegistry::Global().RegisterComponent<PanelProbe>(); }
  // Memory files are static state that outlives the test's engine; clearing them keeps one test's
  // templates from being found by the next.
  void TearDown() override { Resources::ClearMemoryFiles(); }
};

TEST_F(UiEventTest, TheTopmostTargetWinsBySortOrderThenDrawOrderThroughOpacityGroups) {
  // Back and Over are children of low, in that order; Front is the child of high.
  struct Scene {
    SceneObject *low, *high, *back, *over, *front;
  };
  struct Case {
    const char* name;
    // Runs on the finished scene, before the refresh and the hit test.
    std::function<void(Scene&)> change;
    const char* expected;  // name of the object hit at the centre, or "" for none
  };
  // Unchanged, Front wins because its canvas has order 5 against 0. Once Front is out of the way,
  // Over wins as the later sibling of Back. With High at -1, Low's 0 is the greater order, so Over
  // wins again.
  const Case cases[] = {
      {"higher sort order on top", [](Scene&) {}, "Front"},
      {"a group of alpha 0 lets the pointer through", [](Scene& s) { s.front->Get<OpacityGroup>()->SetAlpha(0); }, "Over"},
      {"alpha 0 further up counts too", [](Scene& s) { s.high->Add<OpacityGroup>()->SetAlpha(0); }, "Over"},
      {"a group that does not block", [](Scene& s) { s.front->Get<OpacityGroup>()->SetBlocksPointer(false); }, "Over"},
      {"an image that is no pointer target", [](Scene& s) { s.front->Get<Image>()->SetPointerTarget(false); }, "Over"},
      {"sort order below the other canvas", [](Scene& s) { s.high->Get<Canvas>()->sortOrder = -1; }, "Over"},
      {"a later sibling is drawn over an earlier one",
       [](Scene& s) {
         // High has to go first, or Front would win whatever the order of the siblings below it.
         // With Over at index 0, Back is drawn last and takes the hit.
         s.high->SetActive(false);
         s.over->transform().SetIndexInParent(0);
       },
       "Back"},
      {"not interactable still blocks", [](Scene& s) { s.front->Get<OpacityGroup>()->SetInteractable(false); }, "Front"},
      {"an inactive canvas takes nothing", [](Scene& s) {
         // With both canvases off the hit test returns null, which the check below turns into the
         // empty name.
         s.high->SetActive(false);
         s.low->SetActive(false);
       }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case, apart from the fixture's own, so a change made by one case
    // can't reach the next.
    Engine e;
    auto canvas = [&](const char* name, int order) {
      SceneObject* o = e.CreateObject(name);
      o->Add<RectTransform>();
      o->Add<Canvas>()->sortOrder = order;
      return o;
    };
    // No position is given, so the three panels share the centre and differ in size alone: 200, 50
    // and 100 all cover the tested point.
    auto panel = [&](SceneObject* parent, const char* name, float size) {
      SceneObject* o = e.CreateObject(name, &parent->transform());
      o->Add<RectTransform>()->SetSize({size, size});
      o->Add<Image>();
      return o;
    };
    Scene s;
    s.high = canvas("High", 5);  // activated first: sort order, not activation, puts it on top
    s.low = canvas("Low", 0);
    s.back = panel(s.low, "Back", 200);
    s.over = panel(s.low, "Over", 50);
    s.front = panel(s.high, "Front", 100);
    // Added with its defaults, which leave the first case's hit on Front; the cases that change
    // the group rely on Get finding it here.
    s.front->Add<OpacityGroup>();
    c.change(s);
    // No frame runs in this test, so this call is what brings the UI up to date with the change
    // before the hit test.
    e.ui().Refresh();
    SceneObject* hit = e.ui().HitTest({640, 360});
    EXPECT_EQ(hit ? hit->name : std::string(), c.expected);
  }
}

TEST_F(UiEventTest, EventsBubbleToTheNearestParentThatHearsThem) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panel = MakePanel(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0}});
  auto* clicks = panel->Add<Recorder>();
  // The panel hears presses and clicks but no hover, and the label the reverse. The pointer lands
  // on the label, so the press events must climb one level to be heard while the hover stays where
  // it is.
  clicks->kinds = kPointerDown | kPointerUp | kPointerClick;
  SceneObject* label = MakePanel(panel, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {0, 0}});
  auto* hover = label->Add<Recorder>();
  hover->kinds = kPointerHover;

  MouseTo({640, 360});
  MouseButton(true);
  MouseButton(false);
  EXPECT_EQ(hover->Joined(), "enter");
  EXPECT_EQ(clicks->Joined(), "down up click");
  // 640 + 80 = 720. The label ends at 640 + 25 = 665 and the panel at 640 + 100 = 740, so the
  // point has left one but not the other.
  MouseTo({640 + 80, 360});  // still on the panel, off the label
  EXPECT_EQ(hover->Joined(), "enter exit");
  EXPECT_EQ(engine.ui().PointerTarget(Ui::kMouse), panel);
}

TEST_F(UiEventTest, TheMouseHoversAndATouchEntersOnDownAndExitsOnUp) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panel = MakePanel(canvas, "Panel");
  auto* r = panel->Add<Recorder>();
  r->kinds = kPointerHover | kPointerDown | kPointerUp | kPointerClick;

  // Starts off the panel, so that the next move is a real entry.
  MouseTo({10, 10});
  MouseTo({640, 360});
  MouseTo({645, 365});  // moving within it sends nothing
  MouseTo({10, 10});
  EXPECT_EQ(r->Joined(), "enter exit");

  // Drops what the mouse sent, so the lists below hold the touch events alone.
  r->heard.clear();
  r->pointers.clear();
  Finger(3, TouchEvent::Down, {640, 360});
  EXPECT_EQ(r->Joined(), "enter down");
  EXPECT_TRUE(engine.ui().IsPointerOverUI(3));
  // The mouse was left at (10, 10), off the panel; a finger on the panel must not count for it.
  EXPECT_FALSE(engine.ui().IsPointerOverUI(Ui::kMouse));
  Finger(3, TouchEvent::Up, {640, 360});
  EXPECT_EQ(r->Joined(), "enter down up click exit");
  // One id for each of the five events enter, down, up, click and exit, all from finger 3.
  EXPECT_EQ(r->pointers, std::vector<int>(5, 3));
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(engine.ui().IsPointerOverUI(3)) << "a lifted finger is over nothing";
}

TEST_F(UiEventTest, NoMouseIsOverAnythingUntilOneReports) {
  SceneObject* canvas = MakeCanvas();
  // Covers 0 to 100 on both axes, so a mouse wrongly assumed to rest at the origin would be over
  // it.
  MakePanel(canvas, "Corner", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(engine.ui().IsPointerOverUI(Ui::kMouse)) << "a touch screen has no mouse at (0, 0)";
  MouseTo({1, 1});
  EXPECT_TRUE(engine.ui().IsPointerOverUI(Ui::kMouse));
}

TEST_F(UiEventTest, ADragSendsNoClick) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panel = MakePanel(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}});
  auto* r = panel->Add<Recorder>();
  r->kinds = kPointerDown | kPointerUp | kPointerClick | kPointerDrag;
  MouseTo({640, 360});
  MouseButton(true);
  MouseTo({644, 360});  // below the threshold
  // 20 from the press, which starts the drag: this one move sends both dragBegin and the first
  // drag, and the next move sends the second.
  MouseTo({660, 360});
  MouseTo({670, 360});
  MouseButton(false);
  // The release still sends up, ahead of dragEnd, but the drag has cancelled the click.
  EXPECT_EQ(r->Joined(), "down dragBegin drag drag up dragEnd");
}

TEST_F(UiEventTest, ButtonsTintByStateAndDoNothingWhenNotInteractable) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* o = MakePanel(canvas, "Button");
  auto* button = o->Add<Button>();
  int clicks = 0;
  button->clickHandler = [&] { ++clicks; };
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(button->state(), ButtonState::Normal);
  MouseTo({640, 360});
  EXPECT_EQ(button->state(), ButtonState::Hover);
  MouseButton(true);
  EXPECT_EQ(button->state(), ButtonState::Pressed);
  EXPECT_EQ(button->tint(), button->pressedColor);
  MouseButton(false);
  EXPECT_EQ(clicks, 1);

  // The group sits on the canvas, above the button, so the button has to look up its ancestors to
  // learn that it is disabled. The mouse is still over it from before.
  canvas->Add<OpacityGroup>()->SetInteractable(false);
  MouseButton(true);
  MouseButton(false);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->state(), ButtonState::Disabled);
  EXPECT_EQ(engine.ui().PointerTarget(), o) << "a disabled button still takes the pointer";
}

TEST_F(UiEventTest, SliderDragsAndRunsItsCallsButSettingFromCodeDoesNot) {
  SceneObject* canvas = MakeCanvas();
  // Anchored and pivoted at the corner, it spans x 100 to 300 and y 100 to 120 on the screen, so a
  // pointer's value is (x - 100) / 200.
  SceneObject* o = MakePanel(canvas, "Slider", {{0, 0}, {0, 0}, {0, 0}, {200, 20}, {100, 100}});
  // Stretched over the whole slider at first; the slider then sets its anchorMax.x to show the
  // value.
  SceneObject* fill = MakeRect(o, "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* slider = o->Add<Slider>();
  slider->fillRect = fill->Get<RectTransform>();
  std::vector<float> heard;
  slider->changeHandler = [&](float v) { heard.push_back(v); };

  slider->SetValue(0.5f);
  // Setting from code moves the fill without running changeHandler; otherwise a handler that
  // writes the value back would call itself.
  EXPECT_TRUE(heard.empty());
  EXPECT_FLOAT_EQ(fill->Get<RectTransform>()->anchorMax().x, 0.5f);
  slider->SetValue(7.0f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped to the range";

  MouseTo({150, 110});
  MouseButton(true);
  // (150 - 100) / 200 = 0.25, taken on the press itself, before any drag.
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  MouseTo({250, 110});
  // (400 - 100) / 200 = 1.5, which is clamped to 1.
  MouseTo({400, 110});  // past the end
  MouseButton(false);
  // One call for the press and one for each move; the release adds none.
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  engine.ui().Refresh();
  ExpectRect(ScreenOf(fill), {{100, 100}, {300, 120}});

  slider->interactable = false;
  MouseTo({150, 110});
  MouseButton(true);
  MouseButton(false);
  // The press at x 150 would have set 0.25, so the kept 1 shows that it was ignored.
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

// The %s stands for the list of calls. The fault pointers expected below depend on this layout:
// Button is child 1, and its Button component is component 2.
const char* const kPanelTemplate = R"({
  "name": "Root",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [
    {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "PanelProbe"}]},
    {"name": "Button", "components": [
      {"type": "RectTransform", "fields": {"size": [100, 40]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [%s]}}
    ]}
  ]
})";

// Puts the calls in by plain text replacement, not by formatting, so a percent sign inside them
// would need no escaping. The calls must be valid JSON items separated by commas.
std::string PanelWith(const std::string& calls) {
  std::string text = kPanelTemplate;
  text.replace(text.find("%s"), 2, calls);
  return text;
}

TEST_F(UiEventTest, AuthoredClicksCallNamedOperationsWithTheirArguments) {
  // One click runs all four calls, covering a whole number, a string, a whole number given to a
  // float parameter, and no argument.
  Resources::SetMemoryFile("Ui/Panel", PanelWith(R"(
      {"target": "#Panel", "component": "PanelProbe", "method": "OnUpgradeButton", "arg": 1},
      {"target": "#Panel", "component": "PanelProbe", "method": "Rename", "arg": "Cannon"},
      {"target": "#Panel", "component": "PanelProbe", "method": "SetLevel", "arg": 2},
      {"target": "#Panel", "component": "PanelProbe", "method": "Close"})"));
  SceneObject* templ = Resources::LoadTemplate(engine, "Ui/Panel");
  ASSERT_NE(templ, nullptr);
  SceneObject* copy = engine.Instantiate(*templ);
  // Taken from the copy, not the template, so the checks below pass only if the cloned calls were
  // turned to the copy's own panel.
  auto* probe = copy->transform().Find("Panel")->object().Get<PanelProbe>();
  MouseTo({640, 360});
  MouseButton(true);
  MouseButton(false);
  EXPECT_EQ(probe->upgrades, std::vector<int>{1});
  EXPECT_EQ(probe->title, "Cannon");
  EXPECT_FLOAT_EQ(probe->level, 2.0f);
  EXPECT_EQ(probe->closes, 1);

  // The copy's calls point at the copy's panel, and a panel gone is an error line, not a crash.
  engine.Destroy(&copy->transform().Find("Panel")->object());
  // Clicks directly, without a pointer. The log check looks for the first call's error line.
  copy->transform().Find("Button")->object().Get<Button>()->Click();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the target of PanelProbe.OnUpgradeButton is gone"));
}

TEST_F(UiEventTest, AnUnknownNameInACallIsALoadFaultWithItsPointer) {
  // A pointer into kPanelTemplate: child 1, component 2, first call in onClick. Most cases add the
  // faulty key to it; a missing argument has no key to point at, so that fault names the call
  // itself.
  const std::string at = "/children/1/components/2/fields/onClick/0";
  struct Case {
    const char* call;
    std::string fault;
  };
  const Case cases[] = {
      {R"({"target": "#Panel", "component": "Nope", "method": "Close"})",
       at + "/component: unknown component type 'Nope'"},
      {R"({"target": "#Panel", "component": "PanelProbe", "method": "Fly"})",
       at + "/method: PanelProbe has no operation 'Fly' (operations: OnUpgradeButton, Close, Rename, SetLevel)"},
      {R"({"target": "#Panel", "component": "PanelProbe", "method": "OnUpgradeButton"})",
       at + ": PanelProbe.OnUpgradeButton takes a whole number: give \"arg\""},
      {R"({"target": "#Panel", "component": "PanelProbe", "method": "OnUpgradeButton", "arg": "x"})",
       at + "/arg: PanelProbe.OnUpgradeButton takes a whole number, found \"x\""},
      {R"({"target": "#Panel", "component": "PanelProbe", "method": "Close", "arg": 1})",
       at + "/arg: PanelProbe.Close takes no argument"},
      {R"({"target": "#Nowhere", "component": "PanelProbe", "method": "Close"})",
       at + "/target: no object 'Nowhere' in this tree"},
      {R"({"target": "#Panel", "component": "PanelProbe", "method": "Close", "when": 1})",
       at + "/when: unknown field 'when' of a call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Without this, a line left by an earlier case could satisfy the check.
    log.Clear();
    // Every case writes over the same path, so each load must see the new text and not an earlier
    // result.
    Resources::SetMemoryFile("Ui/Bad", PanelWith(c.call));
    // One bad call fails the whole template rather than being left out of it.
    EXPECT_EQ(Resources::LoadTemplate(engine, "Ui/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault)) << (log.lines().empty() ? "" : log.lines()[0].text);
  }
}

}  // namespace
}  // namespace vessar::platform::ui_test

namespace vessar::platform::ui_test {
namespace {

TEST_F(UiEventTest, ACloneOfAHoveredWidgetIsLaidOutAndHitOnItsOwn) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* o = MakePanel(canvas, "Button");
  auto* button = o->Add<Button>();
  MouseTo({640, 360});
  // The original must be hovered when it is cloned, or a Normal clone would prove nothing.
  ASSERT_EQ(button->state(), ButtonState::Hover);
  SceneObject* copy = engine.Instantiate(*o, &canvas->transform());
  // Moves the clone 300 to the right of the centre: 640 + 300 = 940, and half its width of 100 on
  // either side gives 890 to 990.
  copy->transform().SetLocalPosition({300, 0, 0});
  auto* copied = copy->Get<Button>();
  // Read before any frame has run, so the state must already be reset by the cloning and not by a
  // later pointer update.
  EXPECT_EQ(copied->state(), ButtonState::Normal) << "no pointer is over the clone";
  engine.Frame(1.0f / 60.0f);
  ExpectRect(ScreenOf(copy), {{890, 310}, {990, 410}});
  EXPECT_EQ(engine.ui().HitTest({940, 360}), copy);
  EXPECT_EQ(engine.ui().HitTest({640, 360}), o);
}

}  // namespace
}  // namespace vessar::platform::ui_test
