// Class-wide operations act on the engine bound to the calling thread: with none they give their
// neutral value and warn once per operation and thread, and they never reach an engine that
// runs on another thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/DamageTable.h"
#include "core/GameContext.h"
#include "core/GameControl.h"
#include "core/GameSpeed.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SimControl.h"
#include "waves/SpawnManager.h"

namespace vessar::test {
namespace {

// Runs `body` on a thread of its own, which has no engine, capturing its log.
std::vector<platform::LogLine> OnThreadWithoutEngine(const std::function<void()>& body) {
  std::vector<platform::LogLine> lines;
  std::thread thread([&] {
    platform::LogCapture log;
    EXPECT_EQ(platform::Engine::Bound(), nullptr);
    body();
    lines = log.lines();
  });
  thread.join();
  return lines;
}

std::size_t CountWarnings(const std::vector<platform::LogLine>& lines, const std::string& fragment) {
  std::size_t n = 0;
  for (const platform::LogLine& line : lines)
    if (line.level == platform::LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

TEST(GameContextTest, ClassWideCallsWithoutAnEngineGiveNeutralValuesAndWarnOncePerOperation) {
  struct Case {
    // As the warning names it; "" where the operation takes the caller's location, and the
    // warning names the caller (here the test's own function).
    const char* operation;
    std::function<bool()> neutral;
  };
  const std::vector<Case> cases = {
      {"GameControl::IsGameOver", [] { return !GameControl::IsGameOver(); }},
      {"GameControl::GetPlayerLife", [] { return GameControl::GetPlayerLife() == 0; }},
      {"SpawnManager::GetCurrentWaveID", [] { return SpawnManager::GetCurrentWaveID() == 0; }},
      {"BuildManager::GetTowerCount", [] { return BuildManager::GetTowerCount() == 0; }},
      {"ResourceManager::GetResourceCount", [] { return ResourceManager::GetResourceCount() == 0; }},
      {"", [] { return DamageTable::GetModifier(1, 2) == 1.0f; }},
      {"", [] { return GameSpeed::multiple() == 1; }},
      {"Vessar::GetUnitInRange", [] { return Vessar::GetUnitInRange({0.0f, 0.0f, 0.0f}, 100.0f, ~0u).empty(); }},
      {"Vessar::GetTowerDBList", [] { return Vessar::GetTowerDBList().empty(); }},
      {"Vessar::OnLife", [] {
         Vessar::OnLife(-1);  // published on a fresh event: nobody hears it, nothing crashes
         return true;
       }},
      {"platform::SimControl::StopRequested", [] { return !platform::SimControl::StopRequested(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    bool first = false, second = false;
    const std::vector<platform::LogLine> lines = OnThreadWithoutEngine([&] {
      first = c.neutral();
      second = c.neutral();  // the same operation again: no second warning
    });
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    if (*c.operation) {
      EXPECT_EQ(CountWarnings(lines, std::string(c.operation) + "("), 1u);
    }
    ASSERT_EQ(lines.size(), 1u);  // the same operation twice: one warning
    EXPECT_EQ(CountWarnings(lines, "no engine is running on this thread"), 1u);
  }
}

TEST(GameContextTest, AnEngineOnAnotherThreadIsNeverReached) {
  platform::Engine engine;  // bound to this thread only
  GameControl* control = engine.CreateObject("Level")->Add<GameControl>();
  ASSERT_EQ(GameControl::Instance(), control);
  GameSpeed::Set(5);
  GameControl* seen = control;
  int speedSeen = 0;
  const std::vector<platform::LogLine> lines = OnThreadWithoutEngine([&] {
    seen = GameControl::Instance();
    speedSeen = GameSpeed::multiple();
  });
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(speedSeen, 1);
  EXPECT_EQ(lines.size(), 1u);  // both asked from one function: one operation, one warning
  EXPECT_EQ(GameSpeed::multiple(), 5);  // this thread's engine kept its own
}

TEST(GameContextTest, EnginesAlternatingOnOneThreadEachSeeTheirOwnContext) {
  platform::Engine first;
  GameSpeed::Set(2);
  {
    platform::Engine second;  // made last: bound now
    EXPECT_EQ(GameSpeed::multiple(), 1);
    GameSpeed::Set(10);
    {
      platform::EngineBinding binding(first);
      EXPECT_EQ(GameSpeed::multiple(), 2);
    }
    EXPECT_EQ(GameSpeed::multiple(), 10);
    EXPECT_EQ(&GameContext::Of(second), GameContext::Bound());
  }
  // The second's end hands the thread back to the first, still alive.
  EXPECT_EQ(platform::Engine::Bound(), &first);
  EXPECT_EQ(GameSpeed::multiple(), 2);
}

}  // namespace
}  // namespace vessar::test
