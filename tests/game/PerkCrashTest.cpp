// Research survives a crash: a child process buys perks into a store on disk and is killed
// with SIGKILL at many points, inside a save among them. The reopened store always holds a
// whole list, the old one or the new one, and every purchase that reported success is in it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "game/GameComponents.h"
#include "perks/PerkManager.h"
#include "perks/PerkProgress.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPerks = 400;

// The child: a level that loads and saves its perks, buying every perk it has not bought yet
// in ID order. Before each purchase it writes -(id + 1) to `report`, after a success id + 1.
[[noreturn]] void BuyPerks(const fs::path& dir, int report) {
  platform::LogCapture quiet;  // the level's bring-up talks; the parent reads the store
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetMemoryFile("DB_Vessar/ResourceDB", R"({"name": "ResourceDB", "components": [
    {"type": "ResourceDB", "fields": {"rscList": [{"ID": 0, "name": "Gold", "value": 1000000}]}}]})");
  platform::Resources::SetMemoryFile("DB_Vessar/TowerDB", R"({"name": "TowerDB", "components": [{"type": "TowerDB"}]})");
  std::string list = "[";
  for (int id = 0; id < kPerks; ++id)
    list += std::string(id ? "," : "") + R"({"ID": )" + std::to_string(id) + R"(, "type": "LifeRegen", "cost": [1]})";
  platform::Resources::SetMemoryFile("DB_Vessar/PerkDB",
                                     R"({"name": "PerkDB", "components": [{"type": "PerkDB", "fields": {"perkList": )" +
                                         list + "]}}]}");
  {
    platform::Engine engine;
    engine.SetStore(platform::OpenStoreIn(dir));
    if (!engine.store().IsPersistent()) _exit(3);
    platform::SceneObject* t = engine.CreateTemplate("Level");
    t->Add<GameControl>();
    t->Add<ResourceManager>();
    auto* perks = t->Add<PerkManager>();
    perks->enableSave = true;
    perks->enableLoad = true;
    engine.Instantiate(*t);
    for (int id = 0; id < kPerks; ++id) {
      if (PerkManager::IsPerkPurchased(id)) continue;
      const int begin = -(id + 1), done = id + 1;
      if (write(report, &begin, sizeof begin) != static_cast<ssize_t>(sizeof begin)) _exit(4);
      if (!PerkManager::PurchasePerk(id).empty()) _exit(5);
      if (write(report, &done, sizeof done) != static_cast<ssize_t>(sizeof done)) _exit(4);
    }
  }
  _exit(0);
}

struct KillPoint {
  const char* what;
  int afterBegins;       // kill once this many purchases began (0: by time alone)
  int afterDones;        // kill once this many purchases reported success
  int microseconds;      // then wait this long
};

TEST(PerkCrashTest, AKilledBuyerLeavesAWholeListHoldingEveryReportedPurchase) {
  std::string pattern = (fs::temp_directory_path() / "vessar-perk-crash-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::vector<KillPoint> points = {
      {"as the level comes up", 0, 0, 0},
      {"inside the first save", 1, 0, 0},
      {"just after a purchase reported", 0, 1, 0},
      {"inside a save, later", 4, 0, 0},
      {"inside a save, a moment in", 3, 0, 200},
      {"inside a save, further in", 2, 0, 1000},
      {"between purchases", 0, 5, 0},
      {"after 2 ms", 0, 0, 2000},
      {"after 5 ms", 0, 0, 5000},
      {"after 20 ms", 0, 0, 20000},
      {"inside a save, once more", 6, 0, 50},
      {"after 50 ms", 0, 0, 50000},
  };
  std::vector<int> reported;  // every purchase that reported success, over all runs
  std::size_t before = 0;     // ids stored before this run
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.what);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      BuyPerks(dir, fds[1]);
    }
    close(fds[1]);
    int begins = 0, dones = 0;
    auto take = [&](int value) {
      if (value < 0) ++begins;
      if (value > 0) ++dones, reported.push_back(value - 1);
    };
    auto readSome = [&](int timeoutMs) {
      pollfd readable{fds[0], POLLIN, 0};
      if (poll(&readable, 1, timeoutMs) <= 0) return false;
      int value = 0;
      if (read(fds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return false;
      take(value);
      return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((begins < point.afterBegins || dones < point.afterDones) && std::chrono::steady_clock::now() < deadline)
      readSome(50);
    if (point.microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(point.microseconds));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readSome(0)) {
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the buyer ended by itself, status " << status;

    platform::SqliteKeyValueStore store(dir / "store.db");
    ASSERT_TRUE(store.IsPersistent());
    const std::vector<int> ids = PerkProgress::Load(store);
    // A whole list: the count names exactly the ids stored, which are the perks bought in order.
    const int count = store.GetInt(PerkProgress::kCountKey, 0);
    EXPECT_EQ(static_cast<std::size_t>(count), ids.size());
    EXPECT_EQ(store.List(PerkProgress::kIDKeyPrefix).size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(ids[i], static_cast<int>(i));
    // Old or new: never fewer than before, at most one purchase past the last one reported.
    EXPECT_GE(ids.size(), before);
    EXPECT_LE(ids.size(), static_cast<std::size_t>(begins) + before);
    for (int id : reported) EXPECT_LT(id, static_cast<int>(ids.size())) << "reported purchase " << id << " lost";
    before = ids.size();
  }
  EXPECT_GT(before, 10u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vessar::test
