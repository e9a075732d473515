#include "app/run_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/display.h"
#include "app/frame_observer.h"
#include "app/game_audio.h"
#include "app/session.h"
#include "engine/loop/frame_beat.h"
#include "engine/loop/steady_time_source.h"

namespace App {

namespace {

// While skipping, logical frames run until the display frame's drawing is due: its time less
// what drawing and showing took last time, within these bounds, so that little of the frame
// is slept and a picture is still shown at most once a display frame.
constexpr double kLeastDrawSeconds = 0.1 * Engine::FrameLoop::kFrameSeconds;
constexpr double kMostDrawSeconds = 0.5 * Engine::FrameLoop::kFrameSeconds;
// How far behind the frame beat the loop may fall and still make the time up.
constexpr double kCatchUpSeconds = 3.0 / 60.0;

// The desktop conventions, on the game screen's one input path: a left click, Enter, Space and
// the wheel turned towards the player advance; Ctrl held skips; at a choice the arrows, Enter
// and the number keys answer. Pointers reach the canvas first, the stage tap otherwise; with no
// game screen open they go to the screens around it.
Display::Listeners SessionListeners(Session& run) {
  Display::Listeners listeners;
  const auto pressure = [](const Engine::PointerEvent& pointer) {
    return pointer.maxPressure > 0 ? pointer.pressure / pointer.maxPressure : 0.0f;
  };
  const auto counts = [](const Engine::PointerEvent& pointer) {
    return pointer.button == Engine::PointerButton::Left || pointer.touch;
  };
  listeners.pointerDown = [&run, pressure](const Engine::PointerEvent& pointer) {
    run.PointerDown(pointer.pointerId, pointer.stage, pressure(pointer));
  };
  listeners.pointerMove = [&run, pressure](const Engine::PointerEvent& pointer) {
    run.PointerMove(pointer.pointerId, pointer.stage, pressure(pointer));
  };
  listeners.pointerUp = [&run, counts](const Engine::PointerEvent& pointer) {
    // Only the left button or a finger taps the stage, and not on a letterbox bar.
    const bool mayTap = counts(pointer) && pointer.onStage;
    if (mayTap && !run.OverUi(pointer.stage)) run.NoteWindowInput(InputEvent::Kind::Tap);
    run.PointerUp(pointer.pointerId, pointer.stage, mayTap);
  };
  listeners.keyDown = [&run](const Engine::KeyEvent& key) {
    if (key.repeat) return;
    run.NoteWindowInput(InputEvent::Kind::Key);
    run.KeyDown(Engine::KeyName(key.key), key.modifiers);
  };
  listeners.keyUp = [&run](const Engine::KeyEvent& key) { run.KeyUp(Engine::KeyName(key.key)); };
  listeners.wheel = [&run](const Engine::WheelEvent& wheel) {
    if (wheel.delta.y < 0 && !run.OverUi(wheel.stage)) run.NoteWindowInput(InputEvent::Kind::Tap);
    run.Wheel(wheel.stage, wheel.delta);
  };
  listeners.focusLost = [&run] { run.OnFocusLost(); };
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

bool RunHeadlessFrames(Session& run, Display* display, const LoopOptions& options) {
  for (std::int64_t i = 0; i < options.frameLimit && !run.Ended(); ++i) {
    run.RunFrame();
    if (options.audio) options.audio->EndFrame();
    const std::int64_t frame = run.Frame();
    // Both are asked: the observer's answer may note a moment it has to see.
    const bool observerWants = options.observer && options.observer->WantsPicture(frame);
    const bool drawn = display && (WantsPicture(options, frame) || observerWants);
    if (drawn) {
      display->Draw();
      TakeScreenshots(*display, options, frame);
    }
    if (options.observer) options.observer->FrameDone(frame, drawn ? display : nullptr);
    run.Loop().EndFrame();
  }
  return run.Ended();
}

bool RunWindowedFrames(Session& run, Display& display, const LoopOptions& options) {
  const Engine::ITimeSource& clock =
      options.pacing.clock ? *options.pacing.clock : Engine::SteadyTimeSource::Instance();
  const auto sleep = [&options](double seconds) {
    if (options.pacing.sleep) return options.pacing.sleep(seconds);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  };
  std::int64_t frames = 0;
  double frameStart = clock.Now();  // when the display frame being built began
  double drawSeconds = kMostDrawSeconds;  // what the last display frame's drawing and showing took
  Engine::FrameBeat beat(frameStart, Engine::FrameLoop::kFrameSeconds, kCatchUpSeconds);
  while (frames < options.frameLimit && !run.Ended() && !display.Platform().QuitRequested()) {
    display.HandleEvents(SessionListeners(run));
    // While the player skips, run as many logical frames as fit before the drawing is due; a
    // capture waiting for the drawn frame stops the run ahead, so that it costs the same
    // logical frames as in a run that draws every frame.
    const double drawDue = frameStart + Engine::FrameLoop::kFrameSeconds -
                           std::clamp(drawSeconds, kLeastDrawSeconds, kMostDrawSeconds);
    do {
      run.RunFrame();
      if (options.audio) options.audio->EndFrame();
      ++frames;
    } while (run.Skipping() && !run.WaitsForFrameEnd() && frames < options.frameLimit && !run.Ended() &&
             clock.Now() < drawDue);
    const double drawStart = clock.Now();
    if (options.observer) options.observer->WantsPicture(run.Frame());
    display.DrawStage();
    TakeScreenshots(display, options, run.Frame());
    if (options.observer) options.observer->FrameDone(run.Frame(), &display);
    run.Loop().EndFrame();
    // A capture reads the stage, not the window: while skipping, the frames it still waits for
    // are drawn within the same display frame, and the window shows only the last of them.
    if (run.Skipping() && run.WaitsForFrameEnd()) continue;
    display.Present();
    drawSeconds = clock.Now() - drawStart;
    // Hold the frame rate: a still scene draws nothing and would otherwise spin a core. Skipping
    // fills each display frame with logical frames, so it owes the beat nothing; a frame made up
    // after it would show the window twice in one display frame.
    const double now = clock.Now();
    double left = 0;
    if (run.Skipping()) {
      left = frameStart + Engine::FrameLoop::kFrameSeconds - now;
      beat.Restart(std::max(now, frameStart + Engine::FrameLoop::kFrameSeconds));
    } else {
      left = beat.Wait(now);
    }
    if (left > 0) sleep(left);
    frameStart = clock.Now();
  }
  // The window was closed during play: the position is kept as when the app goes away.
  if (display.Platform().QuitRequested()) run.QuitGame();
  return run.Ended();
}

}  // namespace App
