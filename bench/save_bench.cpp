// The save store with a full slot table (200 slots of 300 log items): the main thread's share
// of a quick save with its thumbnail (the rest happens on the writing thread), and, for the
// codec in use, writing and reading the whole table.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "app/app_save_codec.h"
#include "engine/image/image.h"
#include "engine/image/png_encoder.h"
#include "persist/save_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSlots = 200;
constexpr int kLogItems = 300;

SaveData MakeFullSave(int slot) {
  SaveData data;
  data.SaveDateTime = 638'000'000'000'000'000 + slot;
  for (int i = 0; i < 50; ++i) data.lflg.Set(i, i % 3);
  for (int i = 0; i < kLogItems; ++i) {
    auto item = std::make_shared<ADV::Manager::LogItem>();
    item->CharaName = "澪";
    item->Text = "「これは保存された台詞の一つで、少し長めの文章になっている。」" + std::to_string(i);
    item->ScriptFileName = "chapter01";
    item->StartLineNumber = i;
    item->LineNumber = i * 2 + 1;
    item->VoiceFileName = {"mio_" + std::to_string(i)};
    item->StackFrames = {ADV::Manager::StackFrame{"main", 42, {}, {}}};
    item->BGMState = {"bgm03", false};
    data.Log.push_back(std::move(item));
  }
  data.Scenario = ADV::Manager::Scenario{"chapter01", "第一章", "始まり", "common"};
  return data;
}

Engine::Bytes StagePicture() {
  Engine::Image image = Engine::MakeImage(1280, 720, {0, 0, 0, 255});
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = static_cast<std::uint8_t>(i / 4 % 1280 / 5);
    image.pixels[i + 1] = static_cast<std::uint8_t>(i / 4 / 1280 / 3);
  }
  return Engine::EncodePng(image);
}

struct Folder {
  Folder() : path(fs::temp_directory_path() / ("advplay-save-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

void FillTable(SaveManager& store) {
  for (int slot = 0; slot < kSlots; ++slot) store.SaveDatas[slot] = MakeFullSave(slot);
}

// What a quick save costs the frame that makes it: the slot captured and the jobs queued.
void BM_QuickSaveMainThread(benchmark::State& state) {
  Folder folder;
  SaveManager store(folder.path, App::AppSaveCodec(), SaveManager::Options{.backgroundWrites = true});
  store.Initialize();
  FillTable(store);
  store.SaveFile(store.SaveDatas, -1);
  store.Flush();
  const Engine::Bytes picture = StagePicture();
  for (auto _ : state) {
    state.PauseTiming();
    store.Flush();
    store.SaveDatas[0] = MakeFullSave(0);
    store.SaveDatas[0].ScreenShot = picture;
    state.ResumeTiming();
    store.SaveFile(store.SaveDatas, 0);
  }
  store.Flush();
}
BENCHMARK(BM_QuickSaveMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// The whole table encoded and written to the disk, waiting for it.
void BM_WriteWholeTable(benchmark::State& state) {
  Folder folder;
  SaveManager store(folder.path, App::AppSaveCodec());
  store.Initialize();
  FillTable(store);
  for (auto _ : state) store.SaveFile(store.SaveDatas, 1);
}
BENCHMARK(BM_WriteWholeTable)->Unit(benchmark::kMillisecond);

// Start-up: the whole table read and decoded.
void BM_ReadWholeTable(benchmark::State& state) {
  Folder folder;
  {
    SaveManager store(folder.path, App::AppSaveCodec());
    store.Initialize();
    FillTable(store);
    store.SaveFile(store.SaveDatas, 1);
  }
  for (auto _ : state) {
    SaveManager store(folder.path, App::AppSaveCodec());
    store.Initialize();
    benchmark::DoNotOptimize(store.SaveDatas.size());
  }
}
BENCHMARK(BM_ReadWholeTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
