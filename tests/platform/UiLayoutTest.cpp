// Rectangles, canvas scaling, layouts, clipping, and laying out only when something changed.
#include "UiFixture.h"

#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/ScrollView.h"

namespace vessar::platform::ui_test {
namespace {

// Checks where rectangles land on screen in pixels, what a pointer hits there, and how many layout
// passes that takes. Tests build a small tree of objects under a canvas, change it, then call
// Refresh or run a frame before reading any result. Expected rectangles are worked out by hand as
// a minimum and a maximum corner, with y growing upwards from the bottom of the screen. The last
// test has no such numbers: it compares the result of a move with that of a forced full pass.
class UiLayoutTest : public UiFixture {};

// Runs a table of screens, scaler settings and rectangle specs. Each spec is in canvas units and
// each expected rectangle in pixels, so a case checks the scale and the anchoring together.
TEST_F(UiLayoutTest, AnchorsAndPivotsPlaceRectanglesAtEveryScreenSizeAndScalerMode) {
  struct Case {
    const char* name;
    int width, height;
    float dpi;
    ScaleMode mode;
    float factor;
    Vec2 reference;
    float match;
    RectSpec spec;
    Rect expected;  // pixels
  };
  // In the second case factor 2 makes the canvas 640 by 360 units. The upper right corner less 10
  // is (630, 350), which is (1260, 700) in pixels. By width the scale is 1920 / 640 = 3, by height
  // 720 / 600 = 1.2, and by physical size 192 / 96 = 2. Where the anchors are apart, the size is
  // added to the distance between them: the last stretched case spans 400 - 40 = 360 units, 720
  // pixels.
  const Case cases[] = {
      {"centred, 1:1", 1280, 720, 96, ScaleMode::ConstantPixelSize, 1, {800, 600}, 0, {}, {{590, 310}, {690, 410}}},
      {"upper right corner, factor 2", 1280, 720, 96, ScaleMode::ConstantPixelSize, 2, {800, 600}, 0,
       {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}}, {{1060, 600}, {1260, 700}}},
      {"lower left, screen size by width", 1920, 1080, 96, ScaleMode::ScaleWithScreenSize, 1, {640, 360}, 0,
       {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {20, 10}}, {{60, 30}, {660, 330}}},
      {"bottom strip, screen size by height", 1280, 720, 96, ScaleMode::ScaleWithScreenSize, 1, {800, 600}, 1,
       {{0, 0}, {1, 0}, {0.5f, 0}, {-20, 50}, {0, 0}}, {{12, 0}, {1268, 60}}},
      {"stretched, physical size", 800, 600, 192, ScaleMode::ConstantPhysicalSize, 1, {800, 600}, 0,
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}}, {{40, 40}, {760, 560}}},
      {"moved off screen", 1280, 720, 96, ScaleMode::ConstantPixelSize, 1, {800, 600}, 0,
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 99999}}, {{590, 100309}, {690, 100409}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case, in place of the fixture's, so that no screen size or canvas
    // carries over to the next one.
    Engine e;
    e.screen() = {c.width, c.height, c.dpi};
    SceneObject* canvas = e.CreateObject("Canvas");
    canvas->Add<RectTransform>();
    canvas->Add<Canvas>();
    auto* scaler = canvas->Add<CanvasScaler>();
    scaler->mode = c.mode;
    scaler->scaleFactor = c.factor;
    scaler->referenceResolution = c.reference;
    scaler->matchWidthOrHeight = c.match;
    SceneObject* o = e.CreateObject("Widget", &canvas->transform());
    auto* r = o->Add<RectTransform>();
    r->SetAnchors(c.spec.anchorMin, c.spec.anchorMax);
    r->SetPivot(c.spec.pivot);
    r->SetSize(c.spec.size);
    r->SetAnchoredPosition(c.spec.position);
    o->Add<Image>();
    e.ui().Refresh();
    ExpectRect(r->screenRect(), c.expected);
    const Vec2 centre = (c.expected.min + c.expected.max) * 0.5f;
    // The last case lies wholly above the screen, so its centre must hit nothing; the other
    // centres must hit the widget itself.
    EXPECT_EQ(e.ui().HitTest(centre), c.expected.min.y > static_cast<float>(c.height) ? nullptr : o);
  }
}

// The panel of 100 by 100 is centred on (640, 360) and doubles about that point, giving 540 to 740
// across. The child's offset doubles as well as its size: it starts 5 * 2 = 10 pixels in from the
// panel's corner and is 20 wide.
TEST_F(UiLayoutTest, ScaleActsAboutThePivotAndCarriesToChildren) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panel = MakeRect(canvas, "Panel");
  panel->transform().SetLocalScale({2, 2, 1});
  SceneObject* child = MakeRect(panel, "Child", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 5}});
  engine.ui().Refresh();
  ExpectRect(ScreenOf(panel), {{540, 260}, {740, 460}});
  ExpectRect(ScreenOf(child), {{550, 270}, {570, 290}});
  // Scale changes the screen rectangle only; the size in the rectangle's own units stays as set.
  EXPECT_EQ(child->Get<RectTransform>()->rectSize(), Vec2(10, 10));
}

// Cells fill from the top left. The first row's top is 200 - 20 = 180 and the second's is 180 - 40
// - 5 = 135; columns start at 10, 65 and 120.
TEST_F(UiLayoutTest, GridPlacesActiveChildrenInRowsOfTheColumnCount) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* grid = MakeRect(canvas, "Grid", {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0}});
  auto* layout = grid->Add<GridLayout>();
  layout->SetCellSize({50, 40});
  layout->SetSpacing({5, 5});
  layout->SetPadding({10, 10, 20, 20});
  layout->SetColumnCount(3);
  std::vector<SceneObject*> items;
  // The anchors, size and position given here differ from any cell's on purpose: the grid must
  // override all of them.
  for (int i = 0; i < 5; ++i) items.push_back(MakeRect(grid, "Item", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 7}, {99, 99}}));
  items[1]->SetActive(false);  // takes no cell
  engine.ui().Refresh();
  ExpectRect(ScreenOf(items[0]), {{10, 140}, {60, 180}});
  ExpectRect(ScreenOf(items[2]), {{65, 140}, {115, 180}});
  ExpectRect(ScreenOf(items[3]), {{120, 140}, {170, 180}});
  ExpectRect(ScreenOf(items[4]), {{10, 95}, {60, 135}});
  // An inactive child is skipped altogether, so it is not marked as laid out either.
  EXPECT_FALSE(items[1]->Get<RectTransform>()->laidOut());

  layout->SetColumnCount(0);  // read as one column
  engine.ui().Refresh();
  ExpectRect(ScreenOf(items[4]), {{10, 5}, {60, 45}});  // the fourth cell of one column
}

// The row's content is 30 + 40 + 50 wide plus two gaps of 10, 140 in all, so centring starts it at
// (300 - 140) / 2 = 80. Each child keeps its own height and is centred on y = 50.
TEST_F(UiLayoutTest, HorizontalLayoutRowsChildrenAtTheirSizesWhereTheAlignmentSays) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* row = MakeRect(canvas, "Row", {{0, 0}, {0, 0}, {0, 0}, {300, 100}, {0, 0}});
  auto* layout = row->Add<HorizontalLayout>();
  layout->SetSpacing(10);
  layout->SetChildAlignment(TextAlignment::MiddleCenter);
  SceneObject* a = MakeRect(row, "A", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 20}, {0, 0}});
  // Wider than the row itself, so counting it by mistake would shift every other child visibly.
  SceneObject* hidden = MakeRect(row, "Hidden", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 20}, {0, 0}});
  SceneObject* b = MakeRect(row, "B", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {40, 30}, {0, 0}});
  SceneObject* c = MakeRect(row, "C", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 40}, {0, 0}});
  hidden->SetActive(false);
  engine.ui().Refresh();
  ExpectRect(ScreenOf(a), {{80, 40}, {110, 60}});
  ExpectRect(ScreenOf(b), {{120, 35}, {160, 65}});
  ExpectRect(ScreenOf(c), {{170, 30}, {220, 70}});

  // Now the row starts at x = 0 and the tops line up at y = 100, whatever each child's height.
  layout->SetChildAlignment(TextAlignment::UpperLeft);
  engine.ui().Refresh();
  ExpectRect(ScreenOf(a), {{0, 80}, {30, 100}});
  ExpectRect(ScreenOf(c), {{90, 60}, {140, 100}});
}

// The view covers y 100 to 200 and the content hangs from its top edge, 300 high, down to -100.
// Only a third of the content is in view at a time.
TEST_F(UiLayoutTest, ScrollViewClipsItsContentAndKeepsItOverTheViewport) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* view = MakePanel(canvas, "View", {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 100}});
  auto* scroll = view->Add<ScrollView>();
  SceneObject* content = MakeRect(view, "Content", {{0, 1}, {0, 1}, {0, 1}, {200, 300}, {0, 0}});
  scroll->content = content->Get<RectTransform>();
  SceneObject* top = MakePanel(content, "Top", {{0, 1}, {0, 1}, {0, 1}, {200, 50}, {0, 0}});
  SceneObject* bottom = MakePanel(content, "Bottom", {{0, 1}, {0, 1}, {0, 1}, {200, 50}, {0, -250}});
  engine.ui().Refresh();
  EXPECT_EQ(engine.ui().HitTest({150, 175}), top);
  ExpectRect(ScreenOf(bottom), {{100, -100}, {300, -50}});
  // The point is inside Bottom's rectangle, so it is the clip that has to reject it.
  EXPECT_EQ(engine.ui().HitTest({150, -75}), nullptr) << "outside the viewport nothing is hit";
  ExpectRect(bottom->Get<RectTransform>()->clipRect(), {{100, 100}, {300, 200}});

  scroll->SetOffset({0, 1000});  // past the end: held where the content's bottom meets the view's
  engine.ui().Refresh();
  // The furthest offset is content height less view height, 300 - 100 = 200. Bottom then moves up
  // from -100 to 100 and fills the lower half of the view.
  EXPECT_FLOAT_EQ(scroll->offset().y, 200.0f);
  EXPECT_EQ(engine.ui().HitTest({150, 125}), bottom);

  // The pointer has to be over the view for the wheel to be meant for it. One notch takes 30 off
  // the offset, 200 to 170.
  MouseTo({150, 150});
  engine.input().QueueScroll(1);  // a notch away from the player scrolls back up
  engine.Frame(1.0f / 60.0f);
  engine.ui().Refresh();
  EXPECT_FLOAT_EQ(scroll->offset().y, 170.0f);
}

// Counts passes rather than looking at rectangles. An idle half second must add none, and each
// change in the table exactly one.
TEST_F(UiLayoutTest, LaysOutOnlyWhenSomethingChanged) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* panel = MakePanel(canvas, "Panel");
  auto* group = panel->Add<OpacityGroup>();
  // Lets the layout caused by building the tree finish, so that it is not counted below.
  engine.RunFor(0.1);
  const long long passes = engine.ui().layoutPasses();
  engine.RunFor(0.5);
  EXPECT_EQ(engine.ui().layoutPasses(), passes) << "clean frames do no layout";

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The order matters, as the changes add up on one panel: activation undoes the deactivation
  // before it, and the sibling change needs the child made just above it. Screen width and sort
  // order are assigned directly, and the next frame still has to notice them.
  const Change changes[] = {
      {"local position", [&] { panel->transform().SetLocalPosition({0, 99999, 0}); }},
      {"size", [&] { panel->Get<RectTransform>()->SetSize({5, 5}); }},
      {"opacity", [&] { group->SetAlpha(0.5f); }},
      {"deactivation", [&] { panel->SetActive(false); }},
      {"activation", [&] { panel->SetActive(true); }},
      {"new child", [&] { MakePanel(panel, "Child"); }},
      {"sibling order", [&] { panel->transform().child(0)->SetIndexInParent(0); }},
      {"screen size", [&] { engine.screen().width = 1024; }},
      {"sort order", [&] { canvas->Get<Canvas>()->sortOrder = 3; }},
  };
  long long before = engine.ui().layoutPasses();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.ui().layoutPasses(), before + 1);
    // A second frame without a change shows that the first one left nothing marked as dirty.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.ui().layoutPasses(), before + 1);
    // Read afresh, so that one failing change does not make the ones after it fail too.
    before = engine.ui().layoutPasses();
  }
}

// A move places the moved rectangles and those below them again, alone where it can: the draw
// list, the rectangles and what a pointer hits are then exactly what a full pass gives.
TEST_F(UiLayoutTest, MovedRectanglesArePlacedAsAFullPassPlacesThem) {
  SceneObject* canvas = MakeCanvas();
  // A factor other than 1 makes a move that forgets the canvas scale show up as a difference.
  canvas->Add<CanvasScaler>()->scaleFactor = 1.5f;
  SceneObject* holder = MakeRect(canvas, "Bars", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  std::vector<SceneObject*> bars;
  for (int i = 0; i < 3; ++i) {
    SceneObject* bar = MakePanel(holder, "Bar", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {40, 8}, {100.0f + 60.0f * i, 50}});
    bar->Get<Image>()->SetPointerTarget(true);
    // Stretched over its bar less 2 units each way, 38 by 6 in a bar of 40 by 8, so the fill has
    // to follow whenever its bar moves or scales.
    MakePanel(bar, "Fill", {{0, 0}, {1, 1}, {0, 0.5f}, {-2, -2}, {0, 0}});
    bars.push_back(bar);
  }
  SceneObject* faded = MakeRect(canvas, "Faded");
  faded->Add<OpacityGroup>()->SetAlpha(0.5f);
  SceneObject* fadedBar = MakePanel(faded, "FadedBar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 6}, {0, 0}});
  SceneObject* row = MakeRect(canvas, "Row", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 40}, {0, 20}});
  row->Add<HorizontalLayout>();
  SceneObject* first = MakePanel(row, "First");
  MakePanel(row, "Second");
  SceneObject* others = MakeRect(canvas, "Others", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0}});
  engine.RunFor(0.1);

  struct Move {
    const char* what;
    std::function<void()> apply;
  };
  // Moves are applied one after another to the same tree and never undone, so each starts from the
  // state the last one left. The final one needs the bar to be under the other holder already.
  const Move moves[] = {
      {"one bar", [&] { bars[0]->transform().SetLocalPosition({400, 300, 0}); }},
      {"a bar and then its fill", [&] {
         bars[1]->transform().SetLocalPosition({30, 300, 0});
         bars[1]->transform().child(0)->SetLocalPosition({3, 1, 0});
       }},
      {"a fill alone", [&] { bars[2]->transform().child(0)->SetLocalPosition({-5, 0, 0}); }},
      {"a bar scaled", [&] { bars[2]->transform().SetLocalScale({2, 0.5f, 1}); }},
      {"a bar moved off the screen", [&] { bars[0]->transform().SetLocalPosition({0, 99999, 0}); }},
      {"a bar under an opacity group", [&] { fadedBar->transform().SetLocalPosition({-80, 40, 0}); }},
      {"a panel in a row", [&] { first->transform().SetLocalScale({1.5f, 1, 1}); }},
      {"the holder of the bars", [&] { holder->transform().SetLocalPosition({25, -15, 0}); }},
      {"a bar put under another holder", [&] { bars[0]->transform().SetParent(&others->transform(), false); }},
      {"a bar put back, keeping its place", [&] { bars[0]->transform().SetParent(&holder->transform()); }},
  };
  // The lambda returns by value, so each snapshot is a copy that the next pass cannot overwrite.
  auto snapshot = [this] { return engine.ui().drawList(); };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    const long long passes = engine.ui().layoutPasses();
    m.apply();
    engine.ui().Refresh();
    // One pass even where a move touches two rectangles, as with a bar and then its fill.
    EXPECT_EQ(engine.ui().layoutPasses(), passes + 1);
    const std::vector<UiEntry> moved = snapshot();
    const Rect bar = ScreenOf(bars[1]);
    // Taken before the full pass, so that it tests the state the move alone produced.
    SceneObject* hit = engine.ui().HitTest((bar.min + bar.max) * 0.5f);
    // Forces the full pass that serves as the reference; without it the second Refresh would have
    // nothing to do.
    engine.ui().MarkDirty();
    engine.ui().Refresh();
    const std::vector<UiEntry> full = snapshot();
    // Stops the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(moved.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
      SCOPED_TRACE(full[i].object->name);
      EXPECT_EQ(moved[i].rect, full[i].rect);
      EXPECT_EQ(moved[i].screen.min, full[i].screen.min);
      EXPECT_EQ(moved[i].screen.max, full[i].screen.max);
      EXPECT_EQ(moved[i].clip.min, full[i].clip.min);
      EXPECT_EQ(moved[i].clip.max, full[i].clip.max);
      EXPECT_EQ(moved[i].alpha, full[i].alpha);
      EXPECT_EQ(moved[i].hittable, full[i].hittable);
    }
    // Without this, two misses would agree with each other and the comparison below would pass for
    // nothing.
    EXPECT_NE(hit, nullptr);
    EXPECT_EQ(hit, engine.ui().HitTest((bar.min + bar.max) * 0.5f));
  }
}

}  // namespace
}  // namespace vessar::platform::ui_test
