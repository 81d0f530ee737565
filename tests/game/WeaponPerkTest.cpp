// The weapon perk end to end: bought in a demo level, the railgun joins the first-person rig's
// weapons at once, and after the level is loaded again the saved perk brings it back.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ResourceManager.h"
#include "fps/FPSControl.h"
#include "fps/FPSWeapon.h"
#include "game/GameComponents.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"

namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

constexpr int kGunsmith = 11;
constexpr int kRailgun = 3;

bool RigHolds(int prefabID) {
  const FPSControl* rig = FPSControl::Instance();
  if (!rig) return false;
  return std::any_of(rig->weaponList.begin(), rig->weaponList.end(),
                     [&](const platform::Ref<FPSWeapon>& w) { return w && w->prefabID == prefabID; });
}

TEST(WeaponPerkTest, TheBoughtRailgunReachesTheRigAndComesBackWithTheNextLoad) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::Engine engine;
  platform::SceneManager scenes{engine};
  ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
  engine.Frame(1.0f / 60.0f);
  ASSERT_NE(FPSControl::Instance(), nullptr);
  EXPECT_FALSE(RigHolds(kRailgun));  // kept out of the rig until a perk unlocks it

  PerkManager::Instance()->perkPoint = 3;  // the perk asks for three perks bought before it
  ResourceManager::GainResource({500, 500}, {}, false);
  ASSERT_EQ(PerkManager::PurchasePerk(kGunsmith), "");
  EXPECT_TRUE(RigHolds(kRailgun));

  ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(PerkManager::IsPerkPurchased(kGunsmith));
  EXPECT_TRUE(RigHolds(kRailgun));
}

#endif

}  // namespace
}  // namespace vessar::test
