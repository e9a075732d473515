// Name look-ups of the resource layer over a game-sized table: a look-up must cost a few hash
// probes however many assets the game has.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "persist/resource_manager.h"

namespace {

void FillTables(int count) {
  ResourceManager::Reset();
  ResourceManager::FileTable system;
  for (int i = 0; i < count; ++i) {
    const std::string name = "asset" + std::to_string(i);
    system.emplace(name, ADV::Manager::AssetFileInfo{"Resources", "images/" + name});
  }
  ResourceManager::SystemFiles(std::move(system));
  ResourceManager::LocalFiles({{"local", {"Resources", "local"}}});
}

void BM_ResolveSystemName(benchmark::State& state) {
  FillTables(static_cast<int>(state.range(0)));
  const std::vector<std::string> ns{"chars", "", "faces"};
  int i = 0;
  for (auto _ : state) {
    const std::string name = "asset" + std::to_string(i++ % state.range(0));
    benchmark::DoNotOptimize(ResourceManager::ResolveLocation(name, ns));
  }
  ResourceManager::Reset();
}
BENCHMARK(BM_ResolveSystemName)->Arg(1000)->Arg(100000);

void BM_ResolveUnknownName(benchmark::State& state) {
  FillTables(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ResourceManager::ResolveLocation("missing"));
  ResourceManager::Reset();
}
BENCHMARK(BM_ResolveUnknownName)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
