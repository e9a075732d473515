// The slot file at its largest: 200 slots of 300 log items each, written as on every save and
// read as at start-up. Each slot has its own items (the worst case: in play, slots share them).
#include <benchmark/benchmark.h>

#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf_save_codec.h"
#include "persist/save_graph_reader.h"
#include "persist/save_samples.h"  // tests/persist

namespace {

using ADV::Manager::SaveDataMap;

constexpr int kSlots = 200;
constexpr int kItemsPerSlot = 300;

SaveDataMap LargestSlots() {
  SaveDataMap slots;
  for (int slot = 0; slot < kSlots; ++slot) {
    SaveData& data = slots[slot];
    data.SaveDateTime = 638505760890000000 + slot;
    for (int flag = 0; flag < 50; ++flag) data.lflg.Set(flag, slot + flag);
    for (int line = 1; line <= kItemsPerSlot; ++line) data.Log.push_back(ADV::Manager::Testing::SampleLogItem(line));
    data.Scenario = ADV::Manager::Scenario{"chapter2", "第二章", "雨の朝", "hina"};
  }
  return slots;
}

void BM_EncodeSlots(benchmark::State& state) {
  const auto codec = ADV::Manager::NrbfSaveCodec();
  const SaveDataMap slots = LargestSlots();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto encoded = codec.encodeSlots(slots);
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_EncodeSlots)->Unit(benchmark::kMillisecond);

void BM_DecodeSlots(benchmark::State& state) {
  const auto codec = ADV::Manager::NrbfSaveCodec();
  const auto encoded = codec.encodeSlots(LargestSlots());
  for (auto _ : state) {
    auto decoded = codec.decodeSlots(encoded);
    if (!decoded.value) state.SkipWithError(decoded.error.c_str());
    benchmark::DoNotOptimize(decoded.value);
  }
}
BENCHMARK(BM_DecodeSlots)->Unit(benchmark::kMillisecond);

// Start-up reads the file once and keeps what it read for the whole session: the freeing,
// which the benchmark above counts as well, is left out here.
void BM_DecodeSlotsKept(benchmark::State& state) {
  const auto codec = ADV::Manager::NrbfSaveCodec();
  const auto encoded = codec.encodeSlots(LargestSlots());
  for (auto _ : state) {
    auto decoded = codec.decodeSlots(encoded);
    if (!decoded.value) state.SkipWithError(decoded.error.c_str());
    benchmark::DoNotOptimize(decoded.value);
    state.PauseTiming();
    decoded = {};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DecodeSlotsKept)->Unit(benchmark::kMillisecond);

// The same file through the object graph: what a file of an unusual form costs.
void BM_DecodeSlotsThroughGraph(benchmark::State& state) {
  const auto encoded = ADV::Manager::NrbfSaveCodec().encodeSlots(LargestSlots());
  for (auto _ : state) {
    auto read = ADV::Nrbf::Read(encoded);
    if (!read.graph) state.SkipWithError(read.error.c_str());
    auto decoded = ADV::Manager::SaveGraphReader(*read.graph).Slots();
    benchmark::DoNotOptimize(decoded.value);
  }
}
BENCHMARK(BM_DecodeSlotsThroughGraph)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
