#include "app/run_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/display.h"
#include "app/frame_observer.h"
#include "app/game_audio.h"
#include "app/headless/headless_game.h"
#include "engine/loop/frame_beat.h"
#include "engine/loop/steady_time_source.h"

namespace App {

namespace {

// Wall time one drawn frame may take while logical frames are run ahead (skip mode).
constexpr double kSkipBudgetSeconds = 0.8 / 60.0;
// How far behind the frame beat the loop may fall and still make the time up.
constexpr double kCatchUpSeconds = 3.0 / 60.0;

// The desktop conventions, through the same paths as a tap or the menu's skip button: a left
// click, Enter, Space and the wheel turned towards the player advance; Ctrl held skips; at a
// choice the arrows, Enter and the number keys answer.
Display::Listeners GameScreenListeners(HeadlessGame& game) {
  Display::Listeners listeners;
  listeners.tap = [&game](const Engine::PointerEvent& pointer) {
    if (pointer.button != Engine::PointerButton::Left && !pointer.touch) return;
    game.NoteWindowInput(InputEvent::Kind::Tap);
    game.Clicks().OnPointerClick();
  };
  listeners.keyDown = [&game](const Engine::KeyEvent& key) {
    if (key.repeat) return;
    game.NoteWindowInput(InputEvent::Kind::Key);
    game.PressKey(Engine::KeyName(key.key));
    if (key.key == Engine::Key::LeftCtrl || key.key == Engine::Key::RightCtrl) game.HoldSkip(true);
  };
  listeners.keyUp = [&game](const Engine::KeyEvent& key) {
    if (key.key == Engine::Key::LeftCtrl || key.key == Engine::Key::RightCtrl) game.HoldSkip(false);
  };
  listeners.wheel = [&game](const Engine::WheelEvent& wheel) {
    if (wheel.delta.y >= 0) return;
    game.NoteWindowInput(InputEvent::Kind::Tap);
    game.Clicks().OnPointerClick();
  };
  listeners.focusLost = [&game] { game.OnFocusLost(); };
  return listeners;
}

}  // namespace

void TakeScreenshots(Display& display, const LoopOptions& options, std::int64_t frame) {
  for (const ScreenshotRequest& request : options.screenshots) {
    if (request.frame == frame) display.SaveScreenshot(request.path);
  }
}

bool WantsPicture(const LoopOptions& options, std::int64_t frame) {
  return options.renderAll ||
         std::any_of(options.screenshots.begin(), options.screenshots.end(),
                     [frame](const ScreenshotRequest& r) { return r.frame == frame; });
}

bool RunHeadlessFrames(HeadlessGame& game, Display* display, const LoopOptions& options) {
  for (std::int64_t i = 0; i < options.frameLimit && !game.Ended(); ++i) {
    game.RunFrame();
    if (options.audio) options.audio->EndFrame();
    const std::int64_t frame = game.Frame();
    // Both are asked: the observer's answer may note a moment it has to see.
    const bool observerWants = options.observer && options.observer->WantsPicture(frame);
    const bool drawn = display && (WantsPicture(options, frame) || observerWants);
    if (drawn) {
      display->Draw();
      TakeScreenshots(*display, options, frame);
    }
    if (options.observer) options.observer->FrameDone(frame, drawn ? display : nullptr);
    game.Loop().EndFrame();
  }
  return game.Ended();
}

bool RunWindowedFrames(HeadlessGame& game, Display& display, const LoopOptions& options) {
  const Engine::ITimeSource& clock = Engine::SteadyTimeSource::Instance();
  ADV::Manager::ADVManager& manager = game.Manager();
  std::int64_t frames = 0;
  double frameStart = clock.Now();  // when the display frame being built began
  Engine::FrameBeat beat(frameStart, Engine::FrameLoop::kFrameSeconds, kCatchUpSeconds);
  while (frames < options.frameLimit && !game.Ended() && !display.Platform().QuitRequested()) {
    display.HandleEvents(GameScreenListeners(game));
    // While the player skips, run as many logical frames as fit the display frame's budget; a
    // capture waiting for the drawn frame stops the run ahead, so that it costs the same
    // logical frames as in a run that draws every frame.
    do {
      game.RunFrame();
      if (options.audio) options.audio->EndFrame();
      ++frames;
    } while (manager.Skip > 0 && !game.WaitsForFrameEnd() && frames < options.frameLimit && !game.Ended() &&
             clock.Now() - frameStart < kSkipBudgetSeconds);
    if (options.observer) options.observer->WantsPicture(game.Frame());
    display.DrawStage();
    TakeScreenshots(display, options, game.Frame());
    if (options.observer) options.observer->FrameDone(game.Frame(), &display);
    game.Loop().EndFrame();
    // A capture reads the stage, not the window: while skipping, the frames it still waits for
    // are drawn within the same display frame, and the window shows only the last of them.
    if (manager.Skip > 0 && game.WaitsForFrameEnd()) continue;
    display.Present();
    // Hold the frame rate: a still scene draws nothing and would otherwise spin a core.
    const double left = beat.Wait(clock.Now());
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    frameStart = clock.Now();
  }
  // The window was closed during play: the position is kept as when the app goes away.
  if (display.Platform().QuitRequested()) game.QuitGame();
  return game.Ended();
}

}  // namespace App
