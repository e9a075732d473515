// A game screen reduced to what the stage commands touch: an interpreter with a window that
// records its fades, a save store in memory and a stage built from the layout's nodes, and a
// way to run one handler and count the drawn frames until it continues.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/memory_save_store.h"
#include "interpreter/adv_manager.h"
#include "stage/frame_end_capture.h"
#include "stage/scene_manager.h"
#include "stage/stage_fakes.h"

namespace ADV::Commands::Testing {

class FadingWindow final : public ADV::Manager::IWindowManager {
 public:
  void Show() override { showing = true; }
  void Hide(float, ADV::Manager::Action next, bool) override {
    ++hides;
    // A tap during the first fade shows the window again, when a test asks for it.
    showing = showAgainOnce;
    showAgainOnce = false;
    if (next) next();
  }
  bool IsShowing() const override { return showing; }
  bool IsOpaque() const override { return true; }
  void SetTextsAlpha(float) override {}
  void HideTexts(ADV::Manager::Action next) override {
    if (next) next();
  }
  void ShowTexts() override {}
  void RegisterRubyPair(const std::string&, const std::string&) override {}
  void SetMessage(const std::string&, const std::string&, bool, bool, bool) override {}
  std::string ShownName() const override { return ""; }
  void ShowMessageTexts() override {}
  bool IsTextComplete() const override { return true; }
  void FinishText() override {}
  void ArmInstantSave() override { ++armed; }
  void EndContinuedText() override { ++continuedEnded; }

  bool showing = true;
  bool showAgainOnce = false;
  int hides = 0;
  int armed = 0;
  int continuedEnded = 0;
};

class CountingPictures final : public Engine::UI::ITextureProvider {
 public:
  explicit CountingPictures(ADV::Stage::Testing::PictureTable& table) : table_(table) {}
  Engine::UI::TextureLookup Find(std::string_view name) override { return table_.Find(name); }
  void ReleaseUnused() override { ++releases; }
  int releases = 0;

 private:
  ADV::Stage::Testing::PictureTable& table_;
};

struct StageCommandHarness {
  explicit StageCommandHarness(bool withStage = true) {
    pictures.Add("bg_station", 1280, 720);
    context.loop = &loop;
    context.renderer = &renderer;
    context.textures = &counting;
    context.capture = &capture;
    context.materials = &materials;
    if (withStage) {
      stage = std::make_unique<ADV::Stage::SceneManager>(nodes.stage, context);
      stage->clearSprites = [this] { ++clears; };
    }
    services.loop = &loop;
    services.windowManager = &window;
    services.saveStore = &saves;
    services.sceneManager = stage.get();
    manager = std::make_unique<ADV::Manager::ADVManager>(services, ADV::Manager::ADVManager::Configuration{}, nullptr);
  }

  // Runs the handler and then drawn frames until it continues: the frames it took, or -1.
  int Run(ADV::Commands::Base::ICommand& handler, const ADV::Common::ScriptCommand& command, int skip,
          int maxFrames = 200) {
    handler.Manager(manager.get());
    bool continued = false;
    handler.Call(command, [&continued] { continued = true; }, skip);
    for (int frame = 0; frame <= maxFrames; ++frame) {
      if (continued) return frame;
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
    return -1;
  }
  void Frames(int count) { ADV::Stage::Testing::DrawnFrames(loop, count); }
  ADV::Stage::BackgroundController& Background() { return stage->backgroundController(); }
  ADV::Stage::FilmController& Film() { return stage->filmController(); }

  Engine::FrameLoop loop;
  ADV::Stage::Testing::ParameterRenderer renderer;
  ADV::Stage::Testing::PictureTable pictures;
  CountingPictures counting{pictures};
  ADV::Stage::FrameEndCapture capture{loop, [this] { return renderer.CaptureFrame(); }};
  std::vector<Engine::Render::MaterialId> materials;
  ADV::Stage::Testing::StageNodes nodes;
  ADV::Stage::StageContext context;
  std::unique_ptr<ADV::Stage::SceneManager> stage;
  FadingWindow window;
  App::MemorySaveStore saves;
  ADV::Manager::GameScreenServices services;
  std::unique_ptr<ADV::Manager::ADVManager> manager;
  int clears = 0;
};

// A command as the reader makes it; keyword and sub-action must be literals.
inline ADV::Common::ScriptCommand Command(std::string_view action, std::string_view subAction,
                                          std::vector<std::pair<std::string, std::string>> parameters = {},
                                          int lineNumber = 1) {
  ADV::Common::ScriptCommand command;
  command.action = action;
  command.subAction = subAction;
  command.lineNumber = lineNumber;
  for (const auto& [key, value] : parameters) command.Set(key, value);
  return command;
}

}  // namespace ADV::Commands::Testing
