#pragma once
// A balance run: one level played for each seed of a range, on several threads (one engine per
// thread, seeds taken from a shared queue), each run's figures gathered as it plays, and a
// report of them all in seed order, so that it is the same for any number of threads.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "SimRun.h"

namespace vessar::sim {

// What one seed's run came to.
struct SeedResult {
  std::uint64_t seed = 0;
  std::string end;  // why the run ended
  bool won = false;
  bool lost = false;
  int lifeStart = 0;
  int lifeLeft = 0;
  int wavesCleared = 0;
  int lostAtWave = 0;  // the wave on the field when the level was lost; 0 otherwise
  double gameSeconds = 0.0;
  // At each wave's start (index 0 = wave 1): the player's life and every resource's amount.
  std::vector<int> lifeAtWave;
  std::vector<std::vector<int>> resourcesAtWave;
  struct Kind {
    double damage = 0.0;
    long long kills = 0;
  };
  std::map<std::string, Kind> byKind;  // by tower kind, in name order
};

struct BalanceReport {
  std::string scene;
  std::string player;  // "--autoplay default", "--build FILE" or "nothing played"
  std::vector<std::string> resourceNames;
  std::vector<SeedResult> runs;  // in seed order
};

class BalanceRun {
 public:
  static constexpr std::uint64_t kMostSeeds = 1000000;

  // "A..B" (A <= B) or one seed; false with `error` saying why not.
  static bool ParseSeeds(const std::string& text, std::uint64_t& first, std::uint64_t& last, std::string& error);

  // Plays `options` (its seed replaced) for every seed from first to last on `threads` threads
  // (0: every core). False with `error` when a run cannot start.
  static bool Play(const SimOptions& options, std::uint64_t first, std::uint64_t last, int threads,
                   BalanceReport& report, std::string& error);
  // One seed, on the calling thread.
  static bool PlaySeed(const SimOptions& options, std::uint64_t seed, SeedResult& result,
                       std::vector<std::string>& resourceNames, std::string& error);

  static void WriteText(const BalanceReport& report, std::ostream& out);
  static void WriteJson(const BalanceReport& report, std::ostream& out);

  // The command: plays, writes the report in `format` to out and the chart to `chart` (when not
  // ""); returns the exit code.
  static int Run(const SimOptions& options, const std::string& seeds, int threads, const std::string& chart,
                 std::ostream& out, std::ostream& err);
};

}  // namespace vessar::sim
