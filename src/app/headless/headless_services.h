// The recording services of one headless game screen: the frame loop stepped by 1/60 s, the
// trace, the recorders that stand in for the window, answer buttons, overlay, stage and sound
// where no layout or mixer gives the real ones, the screen host and the saves (in memory unless
// a store is given), every save traced. Made before the game screen and gone after it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/headless/headless_choices.h"
#include "app/headless/headless_overlay.h"
#include "app/headless/headless_screens.h"
#include "app/headless/headless_sound.h"
#include "app/headless/headless_stage.h"
#include "app/headless/headless_window.h"
#include "app/headless/memory_save_store.h"
#include "app/headless/trace_writer.h"
#include "app/headless/tracing_save_store.h"
#include "engine/loop/frame_loop.h"
#include "engine/rx/teardown.h"
#include "game_screen/game_screen.h"

namespace App {

struct RecordingOptions {
  std::string tracePath;
  // Told every event of the trace as it happens, with or without a trace file.
  std::function<void(const nlohmann::ordered_json& event)> traceListener;
  bool keepTraceInMemory = false;
  // The store the game saves to, outliving the game; none: a store in memory.
  ADV::Manager::ISaveStore* saveStore = nullptr;
};

class HeadlessServices {
 public:
  // `frame` tells the frame the game screen runs, for the trace; `screenshot` is the drawn
  // frame as a PNG for the screen host's screenshots (none when nothing is drawn).
  HeadlessServices(const RecordingOptions& options, std::function<std::int64_t()> frame,
                   std::function<std::vector<std::uint8_t>()> screenshot);
  ~HeadlessServices();
  HeadlessServices(const HeadlessServices&) = delete;
  HeadlessServices& operator=(const HeadlessServices&) = delete;

  ADV::Screens::GameScreen::Services For(ADV::Manager::IScriptResources& resources);
  // The same with the game screen's moves between screens going to `screens` instead of the recorder.
  ADV::Screens::GameScreen::Services For(ADV::Manager::IScriptResources& resources,
                                         ADV::Manager::IScreenHost& screens);

  Engine::FrameLoop& Loop() { return loop_; }
  TraceWriter& Trace() { return trace_; }
  MemorySaveStore& Saves() { return saves_; }
  // The store the game screen is given: the saves it writes are traced.
  ADV::Manager::ISaveStore& TracedSaves() { return tracedSaves_; }
  HeadlessScreens& Screens() { return screens_; }
  // The stand-ins' records in the state dump of a game screen that used them.
  void AddToDump(nlohmann::ordered_json& dump, bool window, bool sound) const;

 private:
  // The first member, so the last to go: the recorders go with their streams stopped unheard.
  Engine::Rx::Teardown teardown_;
  Engine::FrameLoop loop_;
  TraceWriter trace_;
  HeadlessWindow window_;
  HeadlessChoices choices_;
  HeadlessOverlay overlay_;
  HeadlessStage stage_;
  HeadlessSound sound_;
  MemorySaveStore saves_;
  TracingSaveStore tracedSaves_;
  HeadlessScreens screens_;
};

}  // namespace App
