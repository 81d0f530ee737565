// The build menu, the tower view and the unit and construction bars on the headless interface
// model, on a small level built in code: button and tower indices that stay aligned, refusals,
// pie positions, re-shown panels that stay, the mirrored sub-panel, Escape, the bars' pools and
// points behind the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "TowerFixture.h"
#include "core/GameControl.h"
#include "paths/BuildManager.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/SphereCollider.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/PieLayout.h"
#include "ui/UI.h"
#include "ui/UIBuildButton.h"
#include "ui/UIBuildingOverlay.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"
#include "ui/UITowerView.h"
#include "ui/UIUnitOverlay.h"
#include "ui/UIUnitOverlayManager.h"
#include "units/UnitTower.h"
#include "waves/UnitCreep.h"

namespace vessar::test {
namespace {

using platform::SceneObject;
using platform::Vec3;

// One step of a 60 Hz clock, so RunFor(0.5, kFrame) plays about 30 frames whatever the speed of
// the machine.
constexpr float kFrame = 1.0f / 60.0f;

class UIPanelsTest : public TowerFixture {
 protected:
  SceneObject* Node(const char* name, SceneObject* parent) {
    SceneObject* o = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    o->Add<platform::RectTransform>();
    return o;
  }
  SceneObject* Label(const char* name, SceneObject* parent) {
    SceneObject* o = Node(name, parent);
    o->Add<platform::Text>();
    return o;
  }
  // A resource item: an image with a "Text" child.
  SceneObject* Item(SceneObject* parent) {
    // The name matters: further items are numbered on from it, and the tooltip test expects the
    // second one to be Rsc2.
    SceneObject* o = Node("Rsc1", parent);
    o->Add<platform::Image>();
    Label("Text", o);
    return o;
  }

  // A level with a build manager (its tower list starts empty: the fixture's database has no
  // towers), a camera looking down +z, and the interface: main control, messages, build menu,
  // tower view and both bar pools.
  void MakeInterface(bool touchMode = false, bool pie = false) {
    SceneObject* build = engine.CreateObject("Build");
    build->Add<BuildManager>();
    MakeLevel();
    SceneObject* cam = engine.CreateObject("Camera");
    cam->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    cam->Add<platform::Camera>()->isMain = true;

    SceneObject* ui = engine.CreateTemplate("UI");
    ui->Add<platform::RectTransform>();
    ui->Add<platform::Canvas>();
    auto* main = ui->Add<UIMainControl>();
    main->touchMode = touchMode;
    main->usePieBuildMenu = pie;

    SceneObject* messages = Node("Messages", ui);
    auto* msg = messages->Add<UIMessage>();
    msg->messageObj = Label("TextMessage", messages);

    SceneObject* menu = Node("BuildButtons", ui);
    auto* bb = menu->Add<UIBuildButton>();
    SceneObject* button = Node("BuildButton", menu);
    button->Add<platform::Image>();
    Node("Image", button)->Add<platform::Image>();
    Label("Text", button);
    Node("Highlight", button)->Add<platform::Image>();
    bb->buttonList.emplace_back(button);
    SceneObject* tooltip = Node("Tooltip", menu);
    bb->tooltipObj = tooltip;
    bb->lbTooltipName = Label("Name", tooltip)->Get<platform::Text>();
    bb->lbTooltipDesp = Label("Desp", tooltip)->Get<platform::Text>();
    bb->tooltipRscItemList.emplace_back(Item(Node("Costs", tooltip)));

    SceneObject* view = Node("TowerView", ui);
    auto* tv = view->Add<UITowerView>();
    SceneObject* panel = Node("Panel", view);
    panel->transform().SetLocalPosition(Vec3(400.0f, 20.0f, 0.0f));
    tv->towerPanelRectT = panel->Get<platform::RectTransform>();
    tv->lbTowerName = Label("Name", panel)->Get<platform::Text>();
    tv->lbTowerLevel = Label("Level", panel)->Get<platform::Text>();
    tv->lbTowerDesp1 = Label("Stats", panel)->Get<platform::Text>();
    tv->lbTowerDesp2 = Label("Description", panel)->Get<platform::Text>();
    tv->butUpgradeObj1 = Node("UpgradeButton1", panel);
    tv->butUpgradeObj2 = Node("UpgradeButton2", panel);
    tv->butSellObj = Node("SellButton", panel);
    tv->butFPSObj = Node("FPSButton", panel);
    SceneObject* costs = Node("Costs", panel);
    tv->rscPanelObj = costs;
    tv->rscItemList.emplace_back(Item(costs));

    SceneObject* bars = Node("UnitBars", ui);
    auto* manager = bars->Add<UIUnitOverlayManager>();
    SceneObject* bar = Node("Bar", bars);
    auto* overlay = bar->Add<UIUnitOverlay>();
    overlay->sliderHP = Node("HP", bar)->Add<platform::Image>();
    overlay->sliderShield = Node("Shield", bar)->Add<platform::Image>();
    manager->unitOverlayList.emplace_back(overlay);

    SceneObject* buildingBars = Node("BuildingBars", ui);
    auto* building = buildingBars->Add<UIBuildingOverlay>();
    SceneObject* fill = Node("Bar", buildingBars);
    fill->Add<platform::Image>();
    building->buildingBarList.emplace_back(fill);

    interface = engine.Instantiate(*ui);
    engine.Frame(kFrame);
    menuPanel = UIBuildButton::Instance();
    viewPanel = UITowerView::Instance();
    ASSERT_NE(menuPanel, nullptr);
    ASSERT_NE(viewPanel, nullptr);
  }

  // A buildable type with a one-entry price (the level has two resource kinds).
  UnitTower* AddBuildable(const char* name, int cost = 30) {
    SceneObject* t = MakeTowerTemplate(TowerType::Turret);
    auto* tower = t->Get<UnitTower>();
    tower->unitName = name;
    tower->iconSprite = platform::AssetPath{std::string("Icons/") + name};
    tower->prefabID = static_cast<int>(BuildManager::GetTowerListCount()) + 10;
    tower->levels.stats[0].cost = {cost};
    BuildManager::AddNewTower(tower);
    return tower;
  }
  std::string ItemText(const platform::Ref<SceneObject>& item) {
    return UI::ChildPart<platform::Text>(item.get(), "Text")->text();
  }
  std::vector<std::string> ShownMessages() {
    std::vector<std::string> out;
    for (const UIMsgItem& m : UIMessage::Instance()->msgList)
      if (m.rootObj->active()) out.push_back(m.label->text());
    return out;
  }
  BuildInfo Offer(std::vector<int> towers, Vec3 at = Vec3(0.0f)) {
    BuildInfo info;
    info.position = at;
    info.availableTowerIDList = std::move(towers);
    return info;
  }

  // Set by MakeInterface and null until then; the engine owns the objects.
  SceneObject* interface = nullptr;
  UIBuildButton* menuPanel = nullptr;
  UITowerView* viewPanel = nullptr;
};

// A level whose tower list starts empty: the first tower added in play takes the scene's
// button itself, so button i stays tower i; an index without a button is refused with a warning.
TEST_F(UIPanelsTest, ButtonsStayAlignedWithTowerIndicesWhenTheListStartsEmpty) {
  MakeInterface();
  // If the scene's button stayed in the list while there are no towers, later buttons would shift
  // by one and Alpha, at index 0, would get button 1.
  ASSERT_TRUE(menuPanel->buttonList.empty());
  SceneObject* sceneButton = UI::Child(UI::Child(interface, "BuildButtons"), "BuildButton");
  EXPECT_FALSE(sceneButton->active());

  AddBuildable("Alpha");
  AddBuildable("Beta");
  ASSERT_EQ(menuPanel->buttonList.size(), 2u);
  EXPECT_EQ(menuPanel->buttonList[0].get(), sceneButton);
  EXPECT_EQ(menuPanel->buttonList[1]->name, "BuildButton2");
  EXPECT_EQ(UI::ChildPart<platform::Text>(menuPanel->buttonList[1].get(), "Text")->text(), "Beta");
  EXPECT_EQ(UI::ChildPart<platform::Image>(menuPanel->buttonList[1].get(), "Image")->sprite.path, "Icons/Beta");

  // Index 1 is Beta and is shown. Index 5 lies outside a list of two buttons, so it is skipped and
  // activeButtonList ends up with one element rather than two.
  UIBuildButton::Show(Offer({1, 5}));
  ASSERT_EQ(menuPanel->activeButtonList.size(), 1u);
  EXPECT_EQ(menuPanel->activeButtonList[0].get(), menuPanel->buttonList[1].get());
  EXPECT_FALSE(menuPanel->buttonList[0]->active());
  EXPECT_TRUE(menuPanel->buttonList[1]->active());
  EXPECT_TRUE(UIBuildButton::IsOn());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("tower index 5 has no build button"), std::string::npos) << warnings[0];

  // An occupied or blocked point offers nothing: the menu closes.
  UIBuildButton::Show(Offer({}));
  EXPECT_FALSE(UIBuildButton::IsOn());
}

// The price {30} has one entry, but the level has two resource kinds and the tooltip has a row for
// each. Row 0 reads 30; row 1 is past the end of the price and must read 0, not a leftover text or
// a value from outside the list.
TEST_F(UIPanelsTest, TooltipShowsZeroWhereThePriceListIsShorterThanTheResources) {
  MakeInterface();
  AddBuildable("Alpha", 30);
  ASSERT_EQ(menuPanel->tooltipRscItemList.size(), 2u);
  EXPECT_EQ(menuPanel->tooltipRscItemList[1]->name, "Rsc2");
  UIBuildButton::Show(Offer({0}));
  menuPanel->OnHoverButton(menuPanel->buttonList[0].get());
  EXPECT_TRUE(menuPanel->tooltipObj->active());
  EXPECT_EQ(menuPanel->lbTooltipName->text(), "Alpha");
  EXPECT_EQ(ItemText(menuPanel->tooltipRscItemList[0]), "30");
  EXPECT_EQ(ItemText(menuPanel->tooltipRscItemList[1]), "0");
  menuPanel->OnExitButton(menuPanel->buttonList[0].get());
  EXPECT_FALSE(menuPanel->tooltipObj->active());
}

// A refused build leaves the menu open with the message shown; in touch mode the first tap only
// selects (highlight, tooltip) and the second on the same button builds.
TEST_F(UIPanelsTest, TouchModeSelectsFirstAndARefusedBuildKeepsTheMenuOpen) {
  MakeInterface(/*touchMode=*/true);
  AddBuildable("Alpha");
  AddBuildable("Beta");
  UIBuildButton::Show(Offer({0, 1}));
  SceneObject* alpha = menuPanel->buttonList[0].get();
  SceneObject* beta = menuPanel->buttonList[1].get();
  // The first tap moves the selection from none to 0 and tries no build, so no message appears
  // although the tower is too dear.
  menuPanel->OnTowerButton(alpha);
  EXPECT_EQ(menuPanel->currentButtonID, 0);
  EXPECT_TRUE(UI::Child(alpha, "Highlight")->active());
  EXPECT_EQ(menuPanel->lbTooltipName->text(), "Alpha");
  menuPanel->OnTowerButton(beta);  // moves the selection
  EXPECT_EQ(menuPanel->currentButtonID, 1);
  EXPECT_FALSE(UI::Child(alpha, "Highlight")->active());
  EXPECT_TRUE(ShownMessages().empty());
  menuPanel->OnTowerButton(beta);  // confirms: 30 gold asked, 5 held
  // -1 means that no button is selected. The confirming tap clears the selection even when the
  // build is refused, so the next tap selects again.
  EXPECT_EQ(menuPanel->currentButtonID, -1);
  EXPECT_EQ(ShownMessages(), std::vector<std::string>{"Insufficient Resource"});
  EXPECT_TRUE(UIBuildButton::IsOn());
}

TEST_F(UIPanelsTest, PieOfThreeAroundTheBuildPoint) {
  MakeInterface(false, /*pie=*/true);
  for (const char* name : {"A", "B", "C"}) AddBuildable(name);
  const Vec3 point(2.0f, 1.0f, 5.0f);
  UIBuildButton::Show(Offer({0, 1, 2}, point));
  engine.Frame(kFrame);
  const Vec3 c = platform::Camera::Main(engine)->WorldToScreen(point);
  const float r = 52.5f;
  // Three buttons stand 120 degrees apart, starting half a step from straight down. At 60 degrees
  // the offset is about (45.5, -26.25), at 180 it is (0, 52.5), directly above the point, and at
  // 300 it is (-45.5, -26.25), the mirror image of the first.
  const float angles[] = {60.0f, 180.0f, 300.0f};  // from straight down, counter-clockwise
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float a = angles[i] * 3.14159265f / 180.0f;
    const Vec3 p = menuPanel->activeButtonList[static_cast<std::size_t>(i)]->transform().localPosition();
    EXPECT_NEAR(p.x, c.x + r * std::sin(a), 1e-3f);
    EXPECT_NEAR(p.y, c.y - r * std::cos(a), 1e-3f);
  }
}

// Hidden and shown again before the hide parked it: the menu stays, at the origin and opaque.
TEST_F(UIPanelsTest, PanelsShownAgainWithinTheirHideStay) {
  MakeInterface();
  AddBuildable("Alpha");
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::Turret), Vec3(0.0f));
  UIBuildButton::Show(Offer({0}));
  UITowerView::Show(tower);
  engine.RunFor(0.5, kFrame);
  UIBuildButton::Hide();
  UITowerView::Hide();
  engine.RunFor(0.1, kFrame);
  UIBuildButton::Show(Offer({0}));
  UITowerView::Show(tower);
  engine.RunFor(0.5, kFrame);
  EXPECT_TRUE(UIBuildButton::IsOn());
  EXPECT_EQ(menuPanel->transform().localPosition(), Vec3(0.0f));
  EXPECT_FLOAT_EQ(menuPanel->canvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(UITowerView::IsOn());
  EXPECT_EQ(viewPanel->transform().localPosition(), Vec3(0.0f));
  EXPECT_FLOAT_EQ(viewPanel->canvasGroup->alpha(), 1.0f);
}

TEST_F(UIPanelsTest, TowerViewShowsLevelUpgradesAndCosts) {
  MakeInterface();
  SceneObject* t = MakeTowerTemplate(TowerType::Turret);
  auto* tmpl = t->Get<UnitTower>();
  tmpl->unitName = "Cannon";
  tmpl->levels.stats = {MakeStat(), MakeStat()};
  tmpl->levels.stats[1].cost = {40, 2};
  UnitTower* tower = Place(t, Vec3(0.0f));
  UITowerView::Show(tower);
  EXPECT_EQ(viewPanel->lbTowerName->text(), "Cannon");
  EXPECT_EQ(viewPanel->lbTowerLevel->text(), "lvl1");
  EXPECT_FLOAT_EQ(viewPanel->butUpgrade1Canvas->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(viewPanel->butUpgrade2Canvas->alpha(), 0.0f);
  EXPECT_FALSE(viewPanel->butFPSObj->active());  // no first-person mode in the level

  viewPanel->OnHoverUpgradeButton(1);  // no second branch: no cost
  EXPECT_FALSE(viewPanel->rscPanelObj->active());
  viewPanel->OnHoverUpgradeButton(0);
  EXPECT_TRUE(viewPanel->rscPanelObj->active());
  EXPECT_EQ(ItemText(viewPanel->rscItemList[0]), "40");
  EXPECT_EQ(ItemText(viewPanel->rscItemList[1]), "2");
  viewPanel->OnExitUpgradeButton();
  EXPECT_FALSE(viewPanel->rscPanelObj->active());

  resources->rscList[0].value = 100;
  resources->rscList[1].value = 10;
  viewPanel->OnUpgradeButton(0);
  EXPECT_EQ(viewPanel->lbTowerLevel->text(), "lvl2");  // refreshed by the upgrading event
  viewPanel->OnUpgradeButton(0);
  EXPECT_EQ(ShownMessages(), std::vector<std::string>{"Tower is at maximum level!"});
}

TEST_F(UIPanelsTest, SubPanelSitsAwayFromTheTowerAndEscapeClosesTheViewWithoutPausing) {
  MakeInterface();
  SceneObject* t = MakeTowerTemplate(TowerType::Turret);
  UnitTower* left = Place(t, Vec3(-3.0f, 0.0f, 0.0f), 1);
  UnitTower* right = Place(t, Vec3(3.0f, 0.0f, 0.0f), 2);
  UITowerView::Show(right);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(viewPanel->towerPanelRectT->transform().localPosition().x, -400.0f);
  EXPECT_FLOAT_EQ(viewPanel->towerPanelRectT->transform().localPosition().y, 20.0f);
  engine.RunFor(0.5, kFrame);
  UITowerView::Show(left);  // switching towers does not fade again
  EXPECT_FLOAT_EQ(viewPanel->canvasGroup->alpha(), 1.0f);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(viewPanel->canvasGroup->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(viewPanel->towerPanelRectT->transform().localPosition().x, 400.0f);

  engine.input().QueueKey(platform::Key::Escape, true);
  engine.Frame(kFrame);
  EXPECT_FALSE(UITowerView::IsOn());
  EXPECT_TRUE(GameControl::IsGamePlaying());
}

TEST_F(UIPanelsTest, SellingTheShownTowerHidesTheViewAnotherTowerSoldDoesNot) {
  MakeInterface();
  SceneObject* t = MakeTowerTemplate(TowerType::Turret);
  UnitTower* shown = Place(t, Vec3(0.0f), 1);
  UnitTower* other = Place(t, Vec3(2.0f, 0.0f, 0.0f), 2);
  UITowerView::Show(shown);
  other->Sell();
  EXPECT_TRUE(UITowerView::IsOn());
  viewPanel->OnSellButton();
  EXPECT_FALSE(UITowerView::IsOn());
}

// A tower that leaves without an event (here: destroyed outright) does not leave the view open.
TEST_F(UIPanelsTest, TowerViewClosesWhenItsTowerIsGone) {
  MakeInterface();
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::Turret), Vec3(0.0f));
  UITowerView::Show(tower);
  engine.RunFor(0.5, kFrame);
  engine.Destroy(&tower->object());
  engine.RunFor(0.5, kFrame);
  EXPECT_FALSE(UITowerView::IsOn());
  EXPECT_FLOAT_EQ(viewPanel->canvasGroup->alpha(), 0.0f);
  EXPECT_EQ(viewPanel->transform().localPosition().y, UITowerView::kHiddenY);
}

TEST_F(UIPanelsTest, UnitBarsOnePerDamagedUnitGrowingPastTwentyAndHiddenBehindTheCamera) {
  MakeInterface();
  auto* manager = UIUnitOverlayManager::Instance();
  ASSERT_EQ(manager->unitOverlayList.size(), 20u);
  std::vector<UnitCreep*> creeps;
  for (int i = 0; i < 21; ++i) creeps.push_back(StandingCreep(Vec3(static_cast<float>(i % 7), 0.0f, 5.0f), 100.0f, i));
  for (UnitCreep* c : creeps) c->DamageHP(10.0f);
  creeps[0]->DamageHP(10.0f);  // already has a bar
  ASSERT_EQ(manager->unitOverlayList.size(), 21u);
  EXPECT_EQ(manager->unitOverlayList[20]->object().name, "Bar");
  EXPECT_EQ(manager->unitList.size(), 21u);
  engine.Frame(kFrame);
  UIUnitOverlay* bar = manager->unitOverlayList[0].get();
  EXPECT_EQ(bar->unit.get(), creeps[0]);
  EXPECT_FLOAT_EQ(bar->sliderHP->fillAmount(), 0.8f);
  EXPECT_FALSE(bar->sliderShield->object().active());  // no shield, no shield bar
  const Vec3 screen = platform::Camera::Main(engine)->WorldToScreen(creeps[0]->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(bar->transform().localPosition().x, screen.x, 1e-3f);

  creeps[0]->transform().SetPosition(Vec3(0.0f, 0.0f, -20.0f));  // behind the camera
  engine.Frame(kFrame);
  EXPECT_EQ(bar->transform().localPosition().y, UIUnitOverlay::kHiddenY);

  creeps[1]->RestoreHP(100.0f);  // healed: the bar goes back to the pool
  engine.Frame(kFrame);
  EXPECT_FALSE(manager->unitOverlayList[1]->object().active());
  EXPECT_EQ(manager->unitList.size(), 20u);
}

// A bar over a unit out of view (further off the screen than the bar's size) is hidden and
// stays put while the unit walks on out there, then follows it again once it can be seen.
TEST_F(UIPanelsTest, AUnitBarOutOfViewIsHiddenAndStaysPutUntilItsUnitComesBack) {
  MakeInterface();
  UnitCreep* creep = StandingCreep(Vec3(0.0f, 0.0f, 5.0f), 100.0f, 0);
  creep->DamageHP(10.0f);
  engine.Frame(kFrame);
  UIUnitOverlay* bar = UIUnitOverlayManager::Instance()->unitOverlayList[0].get();
  ASSERT_EQ(bar->unit.get(), creep);
  const platform::Camera* camera = platform::Camera::Main(engine);
  auto screenOf = [&] { return camera->WorldToScreen(creep->transform().position() + Vec3(0.0f, 1.0f, 0.0f)); };
  EXPECT_NEAR(bar->transform().localPosition().x, screenOf().x, 1e-3f);

  creep->transform().SetPosition(Vec3(400.0f, 0.0f, 5.0f));
  ASSERT_GT(screenOf().x, static_cast<float>(engine.screen().width) + 200.0f);
  engine.Frame(kFrame);
  EXPECT_EQ(bar->transform().localPosition().y, UIUnitOverlay::kHiddenY);
  const std::uint32_t version = bar->transform().version();
  creep->transform().SetPosition(Vec3(420.0f, 0.0f, 5.0f));
  engine.Frame(kFrame);
  EXPECT_EQ(bar->transform().version(), version);

  creep->transform().SetPosition(Vec3(1.0f, 0.0f, 5.0f));
  engine.Frame(kFrame);
  EXPECT_NEAR(bar->transform().localPosition().x, screenOf().x, 1e-3f);
  EXPECT_NEAR(bar->transform().localPosition().y, screenOf().y, 1e-3f);
}

// A unit damaged again keeps its bar; a new one takes the lowest idle bar, also one just given
// back; a unit whose old bar went to another takes a bar of its own.
TEST_F(UIPanelsTest, UnitBarsAreFoundAgainAndTheLowestIdleBarIsTakenFirst) {
  MakeInterface();
  auto* manager = UIUnitOverlayManager::Instance();
  std::vector<UnitCreep*> creeps;
  for (int i = 0; i < 4; ++i) creeps.push_back(StandingCreep(Vec3(static_cast<float>(i), 0.0f, 5.0f), 100.0f, i));
  auto barOf = [manager](const Unit* unit) {
    for (std::size_t i = 0; i < manager->unitOverlayList.size(); ++i)
      if (manager->unitOverlayList[i]->unit.get() == unit) return static_cast<int>(i);
    return -1;
  };
  for (int i = 0; i < 3; ++i) creeps[static_cast<std::size_t>(i)]->DamageHP(10.0f);
  EXPECT_EQ(barOf(creeps[0]), 0);
  EXPECT_EQ(barOf(creeps[2]), 2);
  creeps[1]->RestoreHP(100.0f);
  engine.Frame(kFrame);  // bar 1 goes back
  EXPECT_EQ(barOf(creeps[1]), -1);

  creeps[0]->DamageHP(10.0f);
  EXPECT_EQ(barOf(creeps[0]), 0);
  creeps[3]->DamageHP(10.0f);
  EXPECT_EQ(barOf(creeps[3]), 1);
  creeps[1]->DamageHP(10.0f);  // its note names bar 1, which now shows creep 3
  EXPECT_EQ(barOf(creeps[1]), 3);
  EXPECT_EQ(barOf(creeps[3]), 1);
  EXPECT_EQ(manager->unitList.size(), 4u);
  EXPECT_EQ(manager->unitOverlayList.size(), 20u);
}

TEST_F(UIPanelsTest, ConstructionBarFollowsTheBuildAndGoesWhenDone) {
  MakeInterface();
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::Turret), Vec3(0.0f, 0.0f, 5.0f));
  tower->Build();
  engine.Frame(kFrame);
  SceneObject* bar = UIBuildingOverlay::Instance()->buildingBarList[0].get();
  EXPECT_TRUE(bar->active());
  engine.RunFor(0.25, kFrame);
  const float fill = bar->Get<platform::Image>()->fillAmount();
  EXPECT_GT(fill, 0.3f);
  EXPECT_LT(fill, 0.7f);
  engine.RunFor(0.5, kFrame);
  EXPECT_FALSE(bar->active());
}

}  // namespace
}  // namespace vessar::test
