#pragma once
// A small level for the perk and ability tests: the level fixture's game control and two
// resource kinds, with a perk manager, an ability manager and a build manager on the same
// object when asked, over perk and ability databases held in memory.
#include <memory>
#include <string>

#include "LevelFixture.h"
#include "abilities/AbilityManager.h"
#include "paths/BuildManager.h"
#include "perks/PerkManager.h"
#include "platform/Resources.h"

namespace vessar::test {

class PerkFixture : public LevelFixture {
 protected:
  struct Parts {
    bool perks = true;
    bool abilities = false;
    bool build = false;
    bool save = false;
    bool load = false;
  };

  void SetUp() override {
    LevelFixture::SetUp();
    SetPerks("[]");
    SetAbilities("[]");
  }

  // The databases' records, as the JSON list their files hold.
  static void SetPerks(const std::string& list) {
    platform::Resources::SetMemoryFile(
        "DB_Vessar/PerkDB", R"({"name": "PerkDB", "components": [{"type": "PerkDB", "fields": {"perkList": )" + list + "}}]}");
  }
  static void SetAbilities(const std::string& list) {
    platform::Resources::SetMemoryFile(
        "DB_Vessar/AbilityDB",
        R"({"name": "AbilityDB", "components": [{"type": "AbilityDB", "fields": {"abilityList": )" + list + "}}]}");
  }

  // The level comes up as a scene does: the game control's bring-up initialises every manager.
  // `configure` changes the level's template before it comes up.
  template <class Configure>
  void MakePerkLevel(Parts parts, Configure configure) {
    platform::SceneObject* o = engine.CreateTemplate("Level");
    gameControl = o->Add<GameControl>();
    resources = o->Add<ResourceManager>();
    if (parts.perks) {
      perks = o->Add<PerkManager>();
      perks->enableSave = parts.save;
      perks->enableLoad = parts.load;
    }
    if (parts.build) build = o->Add<BuildManager>();
    if (parts.abilities) abilities = o->Add<AbilityManager>();
    configure(*o);
    level = engine.Instantiate(*o);
    gameControl = level->Get<GameControl>();
    resources = level->Get<ResourceManager>();
    perks = level->Get<PerkManager>();
    build = level->Get<BuildManager>();
    abilities = level->Get<AbilityManager>();
  }
  void MakePerkLevel() { MakePerkLevel(Parts{}); }
  void MakePerkLevel(Parts parts) {
    MakePerkLevel(parts, [](platform::SceneObject&) {});
  }

  // The next level over the same store: this one ends, another comes up in its place.
  void NextLevel(Parts parts) {
    engine.Destroy(level);
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    MakePerkLevel(parts);
  }

  int Gold() const { return resources->rscList[0].value; }
  int Crystal() const { return resources->rscList[1].value; }

  PerkManager* perks = nullptr;
  BuildManager* build = nullptr;
  AbilityManager* abilities = nullptr;

};

}  // namespace vessar::test
