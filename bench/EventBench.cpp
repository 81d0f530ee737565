// A subscriber leaving an event and another joining, as a creep leaves play and a new one is
// spawned, with thousands of creeps subscribed: the cost must not grow with their number.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "platform/Event.h"

namespace {

struct Walker {
  int changes = 0;
  void OnChange(int value) { changes += value; }
};

void BM_EventLeaveAndJoin(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  vessar::platform::Event<void(int)> changed;
  std::vector<Walker> walkers(count);
  std::vector<vessar::platform::Event<void(int)>::Token> tokens(count);
  for (std::size_t i = 0; i < count; ++i) tokens[i] = changed.Subscribe(&walkers[i], &Walker::OnChange);
  std::size_t next = 0;
  const std::uint64_t before = vessar::bench::AllocationCount();
  for (auto _ : state) {
    // Leaves in a scattered order, so the one leaving is anywhere in the list.
    next = (next + 7919) % count;
    changed.Unsubscribe(tokens[next]);
    tokens[next] = changed.Subscribe(&walkers[next], &Walker::OnChange);
  }
  state.counters["allocs/pair"] = static_cast<double>(vessar::bench::AllocationCount() - before) /
                                  static_cast<double>(state.iterations());
  changed.Publish(1);
  benchmark::DoNotOptimize(walkers[0].changes);
}
BENCHMARK(BM_EventLeaveAndJoin)->Arg(1000)->Arg(10000)->Arg(50000);

}  // namespace
