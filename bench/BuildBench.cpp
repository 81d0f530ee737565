// One frame of a drag held over a tile: the build-point check on a walkable 32 x 32 platform
// (ray cast, tile snapping, the overlap test, the cached block check) and the build-tile marker
// it moves, with the allocations it makes.
#include <benchmark/benchmark.h>

#include "../tests/game/PlatformFixture.h"
#include "AllocationCounter.h"
#include "paths/IndicatorControl.h"
#include "platform/MeshFilter.h"
#include "platform/Renderer.h"

namespace {

using vessar::platform::Vec3;

void BM_DragFrameOnOneTile(benchmark::State& state) {
  vessar::test::PlatformLevel level(32, 32);
  level.build->buildMode = vessar::BuildMode::DragNDrop;
  vessar::platform::SceneObject* marker = level.engine.CreateTemplate("Marker");
  vessar::platform::SceneObject* tile = level.engine.CreateObject("Tile", &marker->transform());
  tile->Add<vessar::platform::MeshFilter>();
  tile->Add<vessar::platform::Renderer>();
  auto* indicators = level.engine.CreateObject("Indicators")->Add<vessar::IndicatorControl>();
  indicators->indicatorSelected = &marker->transform();
  indicators->Init();
  level.Start();
  const vessar::platform::Ray ray{level.CellCentre(10, 0) + Vec3(0.1f, 10.0f, 0.1f), Vec3(0, -1, 0)};
  vessar::BuildInfo info = vessar::BuildManager::CheckBuildRay(ray);
  const std::uint64_t before = vessar::bench::AllocationCount();
  for (auto _ : state) {
    info = vessar::BuildManager::CheckBuildRay(ray);
    vessar::IndicatorControl::SetBuildTileIndicator(info);
    benchmark::DoNotOptimize(info.status);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(vessar::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragFrameOnOneTile)->Unit(benchmark::kNanosecond);

}  // namespace
