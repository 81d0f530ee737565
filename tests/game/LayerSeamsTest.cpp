// Where a lower folder asks an upper one, the upper one's component registers itself in its
// engine's game context under the lower folder's interface, and leaves it with the component.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameContext.h"
#include "core/PerkBonuses.h"
#include "core/TowerSelectionView.h"
#include "game/GameComponents.h"
#include "paths/CreepsInPlay.h"
#include "paths/IndicatorControl.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "presentation/CameraFlingListener.h"
#include "ui/UITowerView.h"
#include "waves/SpawnManager.h"

namespace vessar::test {
namespace {

TEST(LayerSeamsTest, EachImplementerIsRegisteredInItsEnginesContextWhileItLives) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  struct Case {
    std::string name;
    // Adds the implementer to `object`; gives it and what the context holds as that interface.
    std::function<const void*(platform::SceneObject& object)> add;
    std::function<const void*(GameContext& context)> registered;
  };
  const Case cases[] = {
      {"perk bonuses: the perk manager",
       [](platform::SceneObject& o) -> const void* {
         PerkManager* perks = o.Add<PerkManager>();
         perks->Init();  // registered from its Init on
         return static_cast<const PerkBonuses*>(perks);
       },
       [](GameContext& c) -> const void* { return c.Instance<PerkBonuses>(); }},
      {"the selected tower's view: the marker control",
       [](platform::SceneObject& o) -> const void* {
         return static_cast<const TowerSelectionView*>(o.Add<IndicatorControl>());
       },
       [](GameContext& c) -> const void* { return c.Instance<TowerSelectionView>(); }},
      {"creeps in play: the spawn manager",
       [](platform::SceneObject& o) -> const void* { return static_cast<const CreepsInPlay*>(o.Add<SpawnManager>()); },
       [](GameContext& c) -> const void* { return c.Instance<CreepsInPlay>(); }},
      {"the camera's fling: the tower view",
       [](platform::SceneObject& o) -> const void* {
         return static_cast<const CameraFlingListener*>(o.Add<UITowerView>());
       },
       [](GameContext& c) -> const void* { return c.Instance<CameraFlingListener>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine engine;
    GameContext& context = GameContext::Of(engine);
    EXPECT_EQ(c.registered(context), nullptr);
    platform::SceneObject* object = engine.CreateObject("Manager");
    const void* implementer = c.add(*object);
    EXPECT_EQ(c.registered(context), implementer);
    {
      platform::Engine other;  // another engine's context knows nothing of it
      EXPECT_EQ(c.registered(GameContext::Of(other)), nullptr);
    }
    engine.Destroy(object);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(c.registered(context), nullptr);
  }
}

}  // namespace
}  // namespace vessar::test
