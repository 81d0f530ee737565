// The ability bar and the perk menu on the shipped scenes, played headless: buttons per ability,
// cooldown countdowns, a last use spent, a confirming click that opens no build menu, purchases
// in the menu with their marks, a level without perks, the research screen between levels and
// the sounds the real managers' events play.
#include <gtest/gtest.h>

#include <string>

#include "abilities/AbilityManager.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "game/GameComponents.h"
#include "paths/BuildManager.h"
#include "perks/PerkManager.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "ui/DemoMenu.h"
#include "ui/UI.h"
#include "ui/UIAbilityButton.h"
#include "ui/UIBuildButton.h"
#include "ui/UIHUD.h"
#include "ui/UIMainControl.h"
#include "ui/UIPerkMenu.h"
#include "ui/UITowerView.h"


namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

constexpr float kFrame = 1.0f / 60.0f;

class ResearchInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetRoot(VESSAR_ASSETS);
  }
  void TearDown() override { platform::Resources::ClearMemoryFiles(); }
  void Load(const char* scene) {
    ASSERT_TRUE(scenes.LoadNow(scene));
    engine.Frame(kFrame);
  }
  void RunFor(double seconds) { engine.RunFor(seconds, kFrame); }
  std::string Label(int button) {
    const auto* text = UI::ChildPart<platform::Text>(bar()->buttonList[static_cast<std::size_t>(button)].get(), "Text");
    return text ? text->text() : "<no label>";
  }
  bool Interactable(int button) {
    return bar()->IsButtonUsable(button);
  }
  UIAbilityButton* bar() { return UIAbilityButton::Instance(); }
  Ability& At(int index) { return AbilityManager::Instance()->abilityList[static_cast<std::size_t>(index)]; }
  // The world point of a build platform straight below x,z, and where it is on the screen.
  platform::Vec3 ScreenOf(float x, float z) {
    platform::RayHit hit;
    EXPECT_TRUE(engine.physics().RayCast(platform::Vec3(x, 100.0f, z), platform::Vec3(0, -1, 0), hit,
                                         platform::Physics::kInfinity,
                                         platform::Physics::LayerBit(Vessar::GetLayerPlatform())));
    return platform::Camera::Main(engine)->WorldToScreen(hit.point);
  }
  void Click(const platform::Vec3& screen) {
    engine.input().QueueMouseMove(platform::Vec2(screen.x, screen.y));
    engine.Frame(kFrame);
    engine.input().QueueMouseButton(platform::Input::kMouseLeft, true);
    engine.Frame(kFrame);
    engine.input().QueueMouseButton(platform::Input::kMouseLeft, false);
    engine.Frame(kFrame);
  }
  UIPerkItem* ItemOf(int perkID) {
    for (const auto& item : UIPerkMenu::Instance()->perkItemList)
      if (item && item->perkID == perkID) return item.get();
    return nullptr;
  }

  platform::Engine engine;
  platform::SceneManager scenes{engine};
};

TEST_F(ResearchInterfaceTest, CooldownsReadInMinutesAboveAMinuteElseInWholeSecondsRoundedUp) {
  struct Case {
    float cd;
    const char* text;
  };
  for (const Case& c : {Case{61.0f, "1m"}, Case{125.0f, "2m"}, Case{60.0f, "60s"}, Case{0.3f, "1s"}, Case{29.01f, "30s"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UIAbilityButton::CooldownText(c.cd), c.text);
  }
}

// One button per ability the level offers (the perk-only one is not), the energy as held/full,
// and a fired ability's button off and counting down until its cooldown ends.
TEST_F(ResearchInterfaceTest, AFiredAbilitysButtonCountsDownItsCooldownAndComesBack) {
  Load("Vessar_Demo_FixedPath");
  ASSERT_NE(bar(), nullptr);
  ASSERT_EQ(bar()->buttonList.size(), 4u);
  EXPECT_EQ(bar()->buttonList[3]->name, "AbilityButton4");
  EXPECT_EQ(bar()->lbEnergy->text(), "30/100");
  AbilityManager::Instance()->energy = 100.0f;
  bar()->OnAbilityButton(bar()->buttonList[1].get());  // Deep Freeze: the whole map, at once
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(At(1).usedCount, 1);
  EXPECT_EQ(Label(1), "30s");
  EXPECT_FALSE(Interactable(1));
  EXPECT_TRUE(Interactable(0));
  bar()->OnAbilityButton(bar()->buttonList[1].get());  // a press on a button that is off does nothing
  EXPECT_EQ(At(1).usedCount, 1);
  RunFor(10.0);
  EXPECT_EQ(Label(1), "20s");
  RunFor(20.5);
  EXPECT_EQ(Label(1), "");
  EXPECT_TRUE(Interactable(1));
}

// An ability with one use: once spent its button shows 0 and stays off past its cooldown.
TEST_F(ResearchInterfaceTest, AnAbilityUnlockedInPlayGetsAButtonAndItsLastUseTurnsItOff) {
  Load("Vessar_Demo_FixedPath");
  ASSERT_EQ(PerkManager::PurchasePerk(5, /*useRsc=*/false), "");  // Orbital Uplink
  ASSERT_EQ(bar()->buttonList.size(), 5u);
  EXPECT_EQ(Label(4), "1");
  AbilityManager::Instance()->energy = 100.0f;
  AbilityManager::Instance()->ActivateAbility(At(4), platform::Vec3(0.0f));
  engine.Frame(kFrame);
  EXPECT_EQ(Label(4), "0");
  EXPECT_FALSE(Interactable(4));
  RunFor(8.0);
  EXPECT_EQ(Label(4), "0");
  EXPECT_FALSE(Interactable(4));
  EXPECT_EQ(AbilityManager::SelectAbility(4), "Usage limit exceed");
}

// The click that confirms where an air strike lands is the strike's: the build menu that the
// same click opens otherwise stays shut.
TEST_F(ResearchInterfaceTest, TheClickThatConfirmsAnAbilitysTargetOpensNoBuildMenu) {
  Load("Vessar_Demo_Maze");
  const platform::Vec3 tile = ScreenOf(-3.75f, 9.25f);
  AbilityManager::Instance()->energy = 100.0f;
  ASSERT_EQ(AbilityManager::SelectAbility(0), "");  // Air Strike
  RunFor(0.1);
  ASSERT_TRUE(AbilityManager::IsSelectingTarget());
  Click(tile);
  RunFor(0.1);
  EXPECT_EQ(At(0).usedCount, 1);
  EXPECT_FALSE(AbilityManager::IsSelectingTarget());
  EXPECT_FALSE(UIBuildButton::IsOn());
  Click(tile);  // and without an ability, the same click opens it
  EXPECT_TRUE(UIBuildButton::IsOn());
}

TEST_F(ResearchInterfaceTest, ThePerkMenuBuysTheSelectedPerkAndRefreshesItsMarks) {
  Load("Vessar_Demo_FixedPath");
  UIMainControl::OnPerkMenu();
  engine.Frame(kFrame);
  UIPerkMenu* menu = UIPerkMenu::Instance();
  ASSERT_TRUE(UIPerkMenu::IsOn());
  ASSERT_EQ(menu->perkItemList.size(), PerkManager::GetPerkList()->size());
  // Quick Charge needs Energy Cells first: marked unavailable, its requirement shown, no purchase.
  menu->OnPerkItem(&ItemOf(4)->object());
  EXPECT_TRUE(ItemOf(4)->unavailableHighlight->active());
  EXPECT_EQ(menu->lbPerkReq->text(), "Require: Energy Cells");
  EXPECT_FALSE(menu->butPurchase->interactable);
  EXPECT_FALSE(menu->rscRootObj->active());

  menu->OnPerkItem(&ItemOf(3)->object());
  EXPECT_EQ(menu->lbPerkName->text(), "Energy Cells");
  EXPECT_EQ(menu->lbPerkReq->text(), "");
  EXPECT_TRUE(menu->butPurchase->interactable);
  EXPECT_TRUE(menu->rscRootObj->active());
  const int gold = ResourceManager::GetResourceList()[0].value;
  menu->OnPurchaseButton();
  EXPECT_TRUE(PerkManager::IsPerkPurchased(3));
  EXPECT_EQ(ResourceManager::GetResourceList()[0].value, gold - 50);
  EXPECT_TRUE(ItemOf(3)->purchasedHighlight->active());
  EXPECT_FALSE(ItemOf(4)->unavailableHighlight->active());  // its requirement is met now
  EXPECT_EQ(UI::ChildPart<platform::Text>(&menu->butPurchase->object(), "Text")->text(), "Purchased");
  EXPECT_FALSE(menu->butPurchase->interactable);
  EXPECT_EQ(menu->lbPerkPoint->text(), "Points: 1");
  EXPECT_FLOAT_EQ(AbilityManager::GetEnergyFull(), 150.0f);

  engine.input().QueueKey(platform::Key::Escape, true);
  engine.Frame(kFrame);
  engine.input().QueueKey(platform::Key::Escape, false);
  RunFor(0.5);
  EXPECT_FALSE(UIPerkMenu::IsOn());
  EXPECT_TRUE(GameControl::IsGamePlaying());
}

TEST_F(ResearchInterfaceTest, InALevelWithoutPerksTheMenuShowsABlankPaneAndNothingToBuy) {
  platform::Resources::SetMemoryFile("DB_Vessar/PerkDB", R"({"name": "PerkDB", "components": [{"type": "PerkDB"}]})");
  Load("Vessar_Demo_FixedPath");
  UIMainControl::OnPerkMenu();
  engine.Frame(kFrame);
  UIPerkMenu* menu = UIPerkMenu::Instance();
  EXPECT_EQ(menu->SelectedPerk(), nullptr);
  EXPECT_EQ(menu->lbPerkName->text(), "");
  EXPECT_EQ(menu->lbPerkDesp->text(), "");
  EXPECT_FALSE(menu->butPurchase->interactable);
  menu->OnPurchaseButton();
  menu->OnPerkItem(nullptr);
  EXPECT_EQ(PerkManager::GetPerkPoint(), 0);
}

// The research screen: nothing of a level's play shows, the menu is open without its close
// button, and Escape (or Main Menu) goes back to the main menu, whose Research button opens it.
TEST_F(ResearchInterfaceTest, TheResearchScreenOpensFromTheMainMenuAndGoesBackToIt) {
  Load("Vessar_Menu");
  DemoMenu* demo = engine.First<DemoMenu>();
  ASSERT_NE(demo, nullptr);
  ASSERT_TRUE(demo->researchButton);
  demo->researchButton->Click();
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  ASSERT_EQ(scenes.loadedSceneName(), "Vessar_Perks");
  EXPECT_FALSE(UIHUD::Instance()->object().active());
  EXPECT_FALSE(UIBuildButton::Instance()->object().active());
  EXPECT_FALSE(UIAbilityButton::Instance()->object().active());
  EXPECT_FALSE(UITowerView::Instance()->object().active());
  UIPerkMenu* menu = UIPerkMenu::Instance();
  EXPECT_TRUE(UIPerkMenu::IsOn());
  EXPECT_FALSE(menu->butCloseObj->active());
  EXPECT_TRUE(menu->butMainMenuObj->active());
  engine.input().QueueKey(platform::Key::Escape, true);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(scenes.loadedSceneName(), "Vessar_Menu");
}

// The audio manager of a shipped level sounds the real managers' events.
TEST_F(ResearchInterfaceTest, AbilitiesEnergyAndPerksSoundThroughTheAudioManager) {
  Load("Vessar_Demo_FixedPath");
  AudioManager* audio = engine.First<AudioManager>();
  ASSERT_NE(audio, nullptr);
  auto playing = [&](const char* clip) {
    for (const auto& s : audio->audioSourceList)
      if (s->isPlaying() && s->playingClip() == platform::AudioClip::Load(std::string("Audio/") + clip)) return true;
    return false;
  };
  AbilityManager::Instance()->energy = 99.99f;
  engine.Frame(kFrame);
  EXPECT_TRUE(playing("EnergyFull"));
  ASSERT_EQ(AbilityManager::SelectAbility(1), "");
  EXPECT_TRUE(playing("AbilityActivated"));
  ASSERT_EQ(PerkManager::PurchasePerk(0), "");
  EXPECT_TRUE(playing("PerkPurchased"));
}

#endif

}  // namespace
}  // namespace vessar::test
