/*
 * Plays the same level once per seed and boils the runs down to one report. Run checks the seed
 * range, lets Play fill a BalanceReport, writes it as text or JSON and draws the chart last, if
 * one is asked for. Play deals seed indexes out to worker threads; on each of them PlaySeed steps
 * a session of its own to its end while event handlers note life and resources wave by wave. Both
 * writers take their totals from Sum, which runs only after the threads have been joined.
 */
#include "BalanceRun.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "BalanceChart.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "units/DamageTally.h"
#include "waves/SpawnManager.h"

namespace vessar::sim {

namespace {

// Accepts digits only, and only when they fill the whole text. from_chars stops at the first
// character it cannot use, so "12x" leaves end short of the text's end and is refused; a sign, a
// leading space or a number past 64 bits is refused too.
bool ParseSeed(std::string_view text, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Figures of all the runs, wave by wave and tower kind by tower kind.
struct Totals {
  int runs = 0;
  int won = 0;
  int lost = 0;
  // This and the other means hold plain sums while Sum walks the runs and become means only in its
  // closing divisions.
  double lifeLeftMean = 0.0;
  int lifeLeftMin = 0;
  int lifeLeftMax = 0;
  int lifeStart = 0;
  double secondsMean = 0.0;
  struct Wave {
    int reached = 0;
    int lostHere = 0;
    double life = 0.0;               // mean at the wave's start over the runs that reached it
    std::vector<double> resources;  // likewise, per resource kind
  };
  std::vector<Wave> waves;
  std::map<std::string, SeedResult::Kind> byKind;
};

// Adds everything up first, then divides: run figures by the number of runs, wave figures by the
// runs that reached that wave. An empty report returns early with zeros, since front() and the
// divisions need at least one run.
Totals Sum(const BalanceReport& report) {
  Totals t;
  t.runs = static_cast<int>(report.runs.size());
  if (t.runs == 0) return t;
  // Least and most start from the first run; a least that started at 0 would stay there even if
  // every run kept some life.
  t.lifeLeftMin = report.runs.front().lifeLeft;
  t.lifeLeftMax = report.runs.front().lifeLeft;
  t.lifeStart = report.runs.front().lifeStart;
  for (const SeedResult& r : report.runs) {
    t.won += r.won ? 1 : 0;
    t.lost += r.lost ? 1 : 0;
    t.lifeLeftMean += r.lifeLeft;
    t.lifeLeftMin = std::min(t.lifeLeftMin, r.lifeLeft);
    t.lifeLeftMax = std::max(t.lifeLeftMax, r.lifeLeft);
    t.secondsMean += r.gameSeconds;
    // Runs differ in length, so the list grows to the longest one. With runs of 3 and 5 waves,
    // waves 1 to 3 end with reached 2 and waves 4 and 5 with reached 1.
    if (t.waves.size() < r.lifeAtWave.size()) t.waves.resize(r.lifeAtWave.size());
    for (std::size_t w = 0; w < r.lifeAtWave.size(); ++w) {
      Totals::Wave& wave = t.waves[w];
      ++wave.reached;
      wave.life += r.lifeAtWave[w];
      // Relies on PlaySeed growing lifeAtWave and resourcesAtWave together, so that w is a valid
      // index in both.
      const std::vector<int>& amounts = r.resourcesAtWave[w];
      if (wave.resources.size() < amounts.size()) wave.resources.resize(amounts.size(), 0.0);
      for (std::size_t k = 0; k < amounts.size(); ++k) wave.resources[k] += amounts[k];
    }
    // lostAtWave counts from 1 and 0 means no loss, so a loss at wave 3 is booked at index 2.
    if (r.lostAtWave > 0 && static_cast<std::size_t>(r.lostAtWave) <= t.waves.size())
      ++t.waves[static_cast<std::size_t>(r.lostAtWave - 1)].lostHere;
    for (const auto& [kind, figures] : r.byKind) {
      t.byKind[kind].damage += figures.damage;
      t.byKind[kind].kills += figures.kills;
    }
  }
  t.lifeLeftMean /= t.runs;
  t.secondsMean /= t.runs;
  // reached cannot be 0 here: the list is only as long as the longest run, and that run was
  // counted in every one of its waves.
  for (Totals::Wave& wave : t.waves) {
    wave.life /= wave.reached;
    for (double& amount : wave.resources) amount /= wave.reached;
  }
  return t;
}

// Rounded for the report: the same figures print the same on every machine.
double Round(double value, double unit = 1000.0) { return std::round(value * unit) / unit; }

// A run with neither flag set, one that ended without a game-over event, counts as unfinished.
std::string ResultOf(const SeedResult& r) { return r.won ? "won" : r.lost ? "lost" : "unfinished"; }

}  // namespace

// For "3..7" the dots are found at position 1: the text before them gives 3 and the text from
// position 3 gives 7. Without dots the one number goes into both ends. first and last may already
// be overwritten when this returns false, so use them only on success.
bool BalanceRun::ParseSeeds(const std::string& text, std::uint64_t& first, std::uint64_t& last, std::string& error) {
  const auto dots = text.find("..");
  const bool ok = dots == std::string::npos
                      ? ParseSeed(text, first) && (last = first, true)
                      : ParseSeed(std::string_view(text).substr(0, dots), first) &&
                            ParseSeed(std::string_view(text).substr(dots + 2), last);
  if (!ok || first > last) {
    error = "--seeds: expected A..B with whole numbers A <= B (or one seed), not '" + text + "'";
    return false;
  }
  // Every run keeps its figures until the report: a range beyond this would only exhaust memory.
  if (last - first >= kMostSeeds) {
    // 0..999999 passes as exactly 1000000 seeds, while 0..1000000 ends here. The test compares the
    // difference, not the count, because adding 1 would wrap to 0 for the full 64-bit range.
    error = fmt::format("--seeds: at most {} seeds in one run, not '{}'", kMostSeeds, text);
    return false;
  }
  return true;
}

// Returns false only when the session cannot start; error then holds what the session wrote to
// err, and result is left untouched.
bool BalanceRun::PlaySeed(const SimOptions& options, std::uint64_t seed, SeedResult& result,
                          std::vector<std::string>& resourceNames, std::string& error) {
  // The options are shared by all worker threads, so each run changes a copy: its own seed, with
  // the report and both recording options switched off.
  SimOptions one = options;
  one.seed = seed;
  one.report = "none";
  one.record.clear();
  one.recordBuild.clear();
  std::ostringstream out, err;
  SimSession session(one);
  if (!session.Start(out, err)) {
    error = err.str();
    return false;
  }
  platform::Engine& engine = session.engine();
  DamageTally& tally = engine.State<DamageTally>();
  result = SeedResult{};
  result.seed = seed;
  result.lifeStart = GameControl::GetPlayerLife();
  resourceNames.clear();
  // Names and, in the handler below, amounts are read in the order of the same list, so index k
  // means the same resource in both.
  for (const Rsc& rsc : ResourceManager::GetResourceList()) resourceNames.push_back(rsc.name);

  const auto newWave = Vessar::onNewWaveE().Subscribe([&result](int waveNumber) {
    const auto w = static_cast<std::size_t>(std::max(1, waveNumber) - 1);
    // Both lists grow together, as Sum expects. Wave 3 writes index 2; a wave number that was
    // skipped keeps life 0 and no amounts, and one that comes again overwrites its earlier
    // figures.
    if (result.lifeAtWave.size() <= w) {
      result.lifeAtWave.resize(w + 1, 0);
      result.resourcesAtWave.resize(w + 1);
    }
    result.lifeAtWave[w] = GameControl::GetPlayerLife();
    std::vector<int>& amounts = result.resourcesAtWave[w];
    amounts.clear();
    for (const Rsc& rsc : ResourceManager::GetResourceList()) amounts.push_back(rsc.value);
  });
  const auto cleared = Vessar::onWaveClearedE().Subscribe([&result](int) { ++result.wavesCleared; });
  const auto over = Vessar::onGameOverE().Subscribe([&result](bool won) {
    result.won = won;
    result.lost = !won;
    // The added 1 keeps a loss at wave ID 0 apart from the 0 that stands for no loss.
    if (!won) result.lostAtWave = SpawnManager::GetCurrentWaveID() + 1;
  });
  // The body is empty because Step does the playing and the handlers above collect the figures.
  while (session.Step()) {
  }
  result.lifeLeft = std::max(0, GameControl::GetPlayerLife());
  result.gameSeconds = Round(engine.time().time);
  for (const auto& [kind, figures] : tally.byKind) result.byKind[kind] = SeedResult::Kind{figures.damage, figures.kills};
  // The handlers hold a reference to the caller's result, so they must be gone before this method
  // returns. Removing them ahead of Finish also keeps events raised there out of the figures.
  Vessar::onNewWaveE().Unsubscribe(newWave);
  Vessar::onWaveClearedE().Unsubscribe(cleared);
  Vessar::onGameOverE().Unsubscribe(over);
  session.Finish();
  result.end = session.endReason();
  return true;
}

// Needs first <= last, which ParseSeeds ensures for Run. On false the report is only partly filled
// and should not be written out.
bool BalanceRun::Play(const SimOptions& options, std::uint64_t first, std::uint64_t last, int threads,
                      BalanceReport& report, std::string& error) {
  const std::size_t count = static_cast<std::size_t>(last - first) + 1;
  report.scene = options.scene;
  report.player = !options.autoplay.empty() ? "--autoplay " + options.autoplay
                  : !options.build.empty()  ? "--build " + options.build
                                            : "nothing played";
  // Every slot exists before a thread starts, so the vector never moves and each thread can write
  // its own element without the lock. The index also fixes the seed order, whichever run ends
  // first.
  report.runs.assign(count, SeedResult{});
  std::size_t workers = threads > 0 ? static_cast<std::size_t>(threads) : std::thread::hardware_concurrency();
  // hardware_concurrency may return 0, which becomes 1 worker here; 8 cores with 3 seeds give 3
  // workers.
  workers = std::clamp<std::size_t>(workers, 1, count);

  std::atomic<std::size_t> next{0};
  std::mutex faults;
  std::size_t firstFault = count;  // the lowest seed that failed: the same message for any threads
  std::vector<std::string> names;
  const auto work = [&] {
    std::vector<std::string> myNames;
    // The atomic increment hands out each index once, in rising order.
    for (std::size_t i = next++; i < count; i = next++) {
      std::string why;
      if (PlaySeed(options, first + i, report.runs[i], myNames, why)) {
        const std::lock_guard lock(faults);
        if (names.empty()) names = myNames;
        continue;
      }
      const std::lock_guard lock(faults);
      // When index 4 fails, indexes 0 to 3 have already been handed out and still play to their
      // end. If 2 then fails as well, its message replaces that of 4, so the lowest failing seed
      // wins whatever the timing.
      if (i < firstFault) {
        firstFault = i;
        error = why;
      }
      next = count;  // the others stop after their current run
    }
  };
  if (workers == 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < workers; ++t) pool.emplace_back(work);
    // The threads use this call's locals by reference; only after the joins may names and
    // firstFault be read without the lock.
    for (std::thread& t : pool) t.join();
  }
  report.resourceNames = names;
  return firstFault == count;
}

void BalanceRun::WriteText(const BalanceReport& report, std::ostream& out) {
  const Totals t = Sum(report);
  // Front and back give the range because the runs are in seed order.
  const std::uint64_t first = report.runs.empty() ? 0 : report.runs.front().seed;
  const std::uint64_t last = report.runs.empty() ? 0 : report.runs.back().seed;
  out << fmt::format("Balance of {}: {} runs, seeds {}..{}, {}\n", report.scene, t.runs, first, last, report.player);
  out << fmt::format("Won {} of {} ({:.1f} %), lost {}, unfinished {}\n", t.won, t.runs,
                     t.runs ? 100.0 * t.won / t.runs : 0.0, t.lost, t.runs - t.won - t.lost);
  out << fmt::format("Life left: mean {:.2f}, least {}, most {} (life at the start {})\n", t.lifeLeftMean,
                     t.lifeLeftMin, t.lifeLeftMax, t.lifeStart);
  out << fmt::format("Game seconds per run: mean {:.1f}\n\n", t.secondsMean);

  out << fmt::format("{:>5}  {:>7}  {:>9}  {:>9}", "wave", "reached", "lost here", "life");
  for (const std::string& name : report.resourceNames) out << fmt::format("  {:>9}", name);
  out << "\n";
  for (std::size_t w = 0; w < t.waves.size(); ++w) {
    const Totals::Wave& wave = t.waves[w];
    out << fmt::format("{:>5}  {:>7}  {:>9}  {:>9.2f}", w + 1, wave.reached, wave.lostHere, wave.life);
    // The columns follow the resource names, not the amounts, so a wave with fewer amounts prints
    // 0.0 and stays aligned with the header.
    for (std::size_t k = 0; k < report.resourceNames.size(); ++k)
      out << fmt::format("  {:>9.1f}", k < wave.resources.size() ? wave.resources[k] : 0.0);
    out << "\n";
  }
  out << "(life and resources: means at the wave's start over the runs that reached it)\n\n";

  out << fmt::format("{:<18}  {:>14}  {:>8}  {:>12}  {:>9}\n", "tower kind", "damage", "kills", "damage/run",
                     "kills/run");
  // The per-run columns divide by all runs, including those in which the kind did not appear: 300
  // damage in one run of 4 prints as 75.0.
  for (const auto& [kind, figures] : t.byKind)
    out << fmt::format("{:<18}  {:>14.1f}  {:>8}  {:>12.1f}  {:>9.2f}\n", kind, figures.damage, figures.kills,
                       figures.damage / std::max(1, t.runs), static_cast<double>(figures.kills) / std::max(1, t.runs));
  out << "\n";

  out << fmt::format("{:>20}  {:<10}  {:>9}  {:>12}  {:>12}  {:>8}\n", "seed", "result", "life left",
                     "waves clear", "lost at wave", "seconds");
  for (const SeedResult& r : report.runs)
    out << fmt::format("{:>20}  {:<10}  {:>9}  {:>12}  {:>12}  {:>8.1f}\n", r.seed, ResultOf(r), r.lifeLeft,
                       r.wavesCleared, r.lostAtWave > 0 ? std::to_string(r.lostAtWave) : "-", r.gameSeconds);
}

void BalanceRun::WriteJson(const BalanceReport& report, std::ostream& out) {
  const Totals t = Sum(report);
  Json doc = Json::object();
  doc["scene"] = report.scene;
  doc["player"] = report.player;
  doc["runs"] = t.runs;
  doc["won"] = t.won;
  doc["lost"] = t.lost;
  // The rate is a share from 0 to 1 with four decimals: 2 wins in 3 runs give 0.6667.
  doc["winRate"] = Round(t.runs ? static_cast<double>(t.won) / t.runs : 0.0, 1e4);
  doc["lifeStart"] = t.lifeStart;
  doc["lifeLeft"] = Json{{"mean", Round(t.lifeLeftMean)}, {"least", t.lifeLeftMin}, {"most", t.lifeLeftMax}};
  doc["gameSecondsMean"] = Round(t.secondsMean);
  doc["resources"] = report.resourceNames;
  Json waves = Json::array();
  for (std::size_t w = 0; w < t.waves.size(); ++w) {
    Json resources = Json::array();
    for (double amount : t.waves[w].resources) resources.push_back(Round(amount));
    waves.push_back(Json{{"wave", w + 1},
                         {"reached", t.waves[w].reached},
                         {"lostHere", t.waves[w].lostHere},
                         {"life", Round(t.waves[w].life)},
                         {"resources", resources}});
  }
  doc["waves"] = waves;
  Json kinds = Json::array();
  for (const auto& [kind, figures] : t.byKind)
    kinds.push_back(Json{{"kind", kind}, {"damage", Round(figures.damage)}, {"kills", figures.kills}});
  doc["towerKinds"] = kinds;
  Json seeds = Json::array();
  // The runs keep their raw fields here: a run without a loss has lostAtWave 0, where the text
  // report prints "-".
  for (const SeedResult& r : report.runs) {
    Json byKind = Json::object();
    for (const auto& [kind, figures] : r.byKind)
      byKind[kind] = Json{{"damage", Round(figures.damage)}, {"kills", figures.kills}};
    seeds.push_back(Json{{"seed", r.seed},
                         {"result", ResultOf(r)},
                         {"end", r.end},
                         {"lifeLeft", r.lifeLeft},
                         {"wavesCleared", r.wavesCleared},
                         {"lostAtWave", r.lostAtWave},
                         {"gameSeconds", r.gameSeconds},
                         {"lifeAtWave", r.lifeAtWave},
                         {"resourcesAtWave", r.resourcesAtWave},
                         {"byKind", byKind}});
  }
  doc["perSeed"] = seeds;
  out << doc.dump(2) << "\n";
}

int BalanceRun::Run(const SimOptions& options, const std::string& seeds, int threads, const std::string& chart,
                    std::ostream& out, std::ostream& err) {
  std::uint64_t first = 0, last = 0;
  std::string error;
  if (!ParseSeeds(seeds, first, last, error)) {
    err << options.program << ": " << error << "\n";
    return kExitStartupFault;
  }
  BalanceReport report;
  if (!Play(options, first, last, threads, report, error)) {
    // The message may come from a session's error stream and already end in a newline, so one is
    // added only when it is absent.
    err << options.program << ": " << error;
    if (!error.empty() && error.back() != '\n') err << "\n";
    return kExitStartupFault;
  }
  if (options.report == "json")
    WriteJson(report, out);
  else
    WriteText(report, out);
  // The report is flushed before the chart is tried, so a chart that fails changes the exit code
  // but does not hold back the report.
  out.flush();
  if (!chart.empty() && !BalanceChart::Write(report, chart, error)) {
    err << options.program << ": --chart: " << error << "\n";
    return kExitStartupFault;
  }
  return kExitOk;
}

}  // namespace vessar::sim
