#pragma once
// A level with towers: the level fixture plus tower, creep and shoot-object templates built in a
// few lines, and a log capture for the warnings towers write.
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MeshFilter.h"
#include "platform/Renderer.h"
#include "platform/SphereCollider.h"
#include "units/ShootObject.h"
#include "units/UnitTower.h"
#include "LevelFixture.h"

namespace vessar::test {

inline UnitStat MakeStat(float damage = 5.0f, float cooldown = 1.0f, float range = 10.0f) {
  UnitStat s;
  s.hit = 1.0f;
  s.damageMin = s.damageMax = damage;
  s.cooldown = cooldown;
  s.range = range;
  s.buildDuration = 0.5f;
  s.unBuildDuration = 0.5f;
  return s;
}

class TowerFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    previousSink_ = platform::Log::SetSink([this](platform::LogLevel lineLevel, std::string_view text) {
      (lineLevel == platform::LogLevel::Warning ? warnings : infos).emplace_back(text);
    });
  }
  void TearDown() override {
    platform::Log::SetSink(std::move(previousSink_));
    LevelFixture::TearDown();
  }

  // A tower template with one stat level (hit 1) and a centred collider.
  platform::SceneObject* MakeTowerTemplate(TowerType kind, UnitStat stat = MakeStat()) {
    platform::SceneObject* t = engine.CreateTemplate("Tower");
    auto* tower = t->Add<UnitTower>();
    tower->type = kind;
    tower->levels.stats = {stat};
    tower->defaultHP = 100.0f;
    t->Add<platform::SphereCollider>();
    return t;
  }
  UnitTower* Place(platform::SceneObject* tmpl, const platform::Vec3& at, int serial = 1) {
    auto* tower = engine.Instantiate(*tmpl, at, platform::Identity())->Get<UnitTower>();
    tower->InitTower(serial);
    return tower;
  }
  platform::SceneObject* MakeShotTemplate(ShootObjectType kind, float speed = 10.0f) {
    platform::SceneObject* t = engine.CreateTemplate("Shot");
    auto* shot = t->Add<ShootObject>();
    shot->type = kind;
    shot->speed = speed;
    return t;
  }
  // A creep standing still at `at` (no path), in play with serial `serial`.
  UnitCreep* StandingCreep(const platform::Vec3& at, float hp = 100.0f, int serial = 0) {
    platform::SceneObject* t = engine.CreateTemplate("Creep");
    auto* c = t->Add<UnitCreep>();
    c->defaultHP = hp;
    c->moveSpeed = 0.0f;
    c->levels.stats = {UnitStat{}};
    auto* creep = engine.Instantiate(*t, at, platform::Identity())->Get<UnitCreep>();
    creep->Init(nullptr, serial, 0);
    return creep;
  }

  std::vector<std::string> warnings;
  std::vector<std::string> infos;

 private:
  platform::Log::Sink previousSink_;
};

}  // namespace vessar::test
