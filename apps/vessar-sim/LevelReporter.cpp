/*
 * Writes a level's waves, life, resources and end into the report as the hub announces them, and
 * keeps wave counts and the result for the closing summary. The handlers are subscribed for
 * exactly the reporter's lifetime. Game over also asks the simulation to stop, so Summarize is
 * where the kept totals come out.
 */
#include "LevelReporter.h"

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/SimControl.h"
#include "waves/SpawnManager.h"

namespace vessar::sim {
namespace {

// "Gold 205, Crystal 10" for the current amounts.
std::string Amounts() {
  std::string text;
  for (const Rsc& rsc : ResourceManager::GetResourceList())
    text += fmt::format("{}{} {}", text.empty() ? "" : ", ", rsc.name, rsc.value);
  return text;
}

// Bare values in the order of the resource list, so that entry i belongs to entry i of the
// `changes` reported beside it.
Json AmountList() {
  Json list = Json::array();
  for (const Rsc& rsc : ResourceManager::GetResourceList()) list.push_back(rsc.value);
  return list;
}

}  // namespace

LevelReporter::LevelReporter(const platform::Engine& engine, SimReport& report) : engine_(engine), report_(report) {
  newWave_ = Vessar::onNewWaveE().Subscribe(this, &LevelReporter::OnNewWave);
  waveCleared_ = Vessar::onWaveClearedE().Subscribe(this, &LevelReporter::OnWaveCleared);
  life_ = Vessar::onLifeE().Subscribe(this, &LevelReporter::OnLife);
  resource_ = Vessar::onResourceE().Subscribe([this](const std::vector<int>& changes) { OnResource(changes); });
  gameOver_ = Vessar::onGameOverE().Subscribe(this, &LevelReporter::OnGameOver);
}

LevelReporter::~LevelReporter() {
  Vessar::onNewWaveE().Unsubscribe(newWave_);
  Vessar::onWaveClearedE().Unsubscribe(waveCleared_);
  Vessar::onLifeE().Unsubscribe(life_);
  Vessar::onResourceE().Unsubscribe(resource_);
  Vessar::onGameOverE().Unsubscribe(gameOver_);
}

double LevelReporter::Now() const { return engine_.time().time; }

void LevelReporter::OnNewWave(int waveNumber) {
  ++wavesStarted_;
  const int total = SpawnManager::GetTotalWaveCount();
  // Without a positive total the text drops the "of" part: "wave 3 of 10 started" becomes "wave 3
  // started".
  const std::string of = total > 0 ? fmt::format(" of {}", total) : "";
  report_.Add(Now(), "wave", fmt::format("wave {}{} started", waveNumber, of),
              Json{{"wave", waveNumber}, {"event", "started"}});
}

// This event carries an index counted from 0, while OnNewWave gets a number it prints as is: index
// 2 is reported as "wave 3 cleared".
void LevelReporter::OnWaveCleared(int waveIndex) {
  ++wavesCleared_;
  report_.Add(Now(), "wave", fmt::format("wave {} cleared", waveIndex + 1),
              Json{{"wave", waveIndex + 1}, {"event", "cleared"}});
}

void LevelReporter::OnLife(int change) {
  if (change == 0) return;  // a cleared wave without a life reward
  const int life = GameControl::GetPlayerLife();
  report_.Add(Now(), "life", fmt::format("life {:+d}, {} left", change, life),
              Json{{"change", change}, {"life", life}});
}

// Changes pair with resources by position; one past the end of the list is named by its index,
// such as "#2". With Gold now 155 and Crystal 10, changes {-50, 0} read "Gold -50, Crystal +0 (now
// Gold 155, Crystal 10)".
void LevelReporter::OnResource(const std::vector<int>& changes) {
  bool any = false;
  std::string text;
  const std::vector<Rsc>& kinds = ResourceManager::GetResourceList();
  for (std::size_t i = 0; i < changes.size(); ++i) {
    any = any || changes[i] != 0;
    const std::string name = i < kinds.size() ? kinds[i].name : fmt::format("#{}", i);
    text += fmt::format("{}{} {:+d}", text.empty() ? "" : ", ", name, changes[i]);
  }
  // An empty or all-zero change list leaves no entry.
  if (!any) return;
  report_.Add(Now(), "resource", fmt::format("{} (now {})", text, Amounts()),
              Json{{"changes", changes}, {"amounts", AmountList()}});
}

void LevelReporter::OnGameOver(bool won) {
  result_ = won ? "Level Cleared!" : "Level Lost";
  report_.Add(Now(), "result", fmt::format("{} at {:.3f} s", result_, Now()),
              Json{{"won", won}, {"result", result_}, {"gameSeconds", Now()}});
  // Comes after the entry is added, and passes the result on as the reason for the stop.
  platform::SimControl::RequestStop(result_);
}

void LevelReporter::Summarize(SimReport& report) const {
  report.SetSummary("result", result_.empty() ? "level still running" : result_);
  report.SetSummary("wavesStarted", wavesStarted_);
  report.SetSummary("wavesCleared", wavesCleared_);
  report.SetSummary("life", GameControl::GetPlayerLife());
  // By name: {"Crystal": 10, "Gold": 205}; the text report keeps the resources' own order.
  Json byName = Json::object();
  // Resources sharing a name collapse here to the last one's value; Amounts still lists each.
  for (const Rsc& rsc : ResourceManager::GetResourceList()) byName[rsc.name] = rsc.value;
  report.SetSummary("resources", std::move(byName), Amounts());
}

}  // namespace vessar::sim
