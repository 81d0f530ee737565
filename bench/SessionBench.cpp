// A long run of the endless level as vessar-sim plays it, report and all: the memory it holds
// after 4,000 and after 64,000 game seconds, beside the objects alive then (the generated waves
// grow, so a little more is alive later). The report is written as text to nowhere; what matters
// is that the run keeps no event once written.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "SimRun.h"
#include "core/GameControl.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

using namespace vessar;

namespace {

// An output that throws everything away.
class Nowhere : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * 4096.0 / 1e6;
}

double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

void BM_EndlessSessionMemory(benchmark::State& state) {
  double residentPeak = 0.0, heapPeak = 0.0, alive = 0.0, frames = 0.0;
  for (auto _ : state) {
    sim::SimOptions options;
    options.scene = "Infinite";
    options.assets = VESSAR_ASSETS;
    options.seconds = static_cast<double>(state.range(0));
    Nowhere nowhere;
    std::ostream out(&nowhere);
    std::ostringstream err;
    sim::SimSession session(options);
    if (!session.Start(out, err) || !GameControl::Instance()) {
      state.SkipWithError(("Infinite could not be started: " + err.str()).c_str());
      return;
    }
    GameControl::Instance()->playerLife = 1 << 30;  // never falls: the waves go on growing
    while (session.Step()) {
      if (session.frames() % 600 != 0) continue;  // every ten game seconds
      residentPeak = std::max(residentPeak, ResidentMegabytes());
      heapPeak = std::max(heapPeak, HeapMegabytes());
    }
    alive = 0.0;
    for (const auto& object : session.engine().objects())
      if (object->IsAlive() && !object->isTemplate()) alive += 1.0;
    frames = static_cast<double>(session.frames());
    session.Finish();
  }
  state.counters["residentPeakMB"] = residentPeak;
  state.counters["heapPeakMB"] = heapPeak;
  state.counters["objectsAlive"] = alive;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_EndlessSessionMemory)->Arg(4000)->Arg(64000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
