/*
 * Runs a single UI screen on its own, without a game, in a window or headless. The display, the
 * trace and the screen manager are set up in turn, and a problem on the way is written to err and
 * returns 2. Then each pass runs one logical frame, draws it if needed and takes the screenshots
 * due. Screen events go to the trace, as do those of the LayoutPreviewController used when the
 * screen has no controller of its own.
 */
#include "app/screen_preview.h"

#include <chrono>
#include <fstream>
#include <limits>
#include <thread>

#include "app/display.h"
#include "app/game_script_resources.h"
#include "app/headless/trace_writer.h"
#include "app/layout_preview_controller.h"
#include "app/run_loop.h"
#include "engine/core/log.h"
#include "engine/loop/frame_loop.h"
#include "engine/loop/steady_time_source.h"
#include "engine/ui/screen_controllers.h"
#include "engine/ui/screen_manager.h"
#include "persist/resource_manager.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// One frame of the preview: events, the logical frame, a picture when one is needed.
void RunFrame(Display& display, Engine::FrameLoop& loop, bool draw) {
  // Headless there is no window to take events from.
  if (!display.Platform().Headless()) display.HandleEvents({});
  loop.RunLogicalFrame();
  if (draw) display.Draw();
}

}  // namespace

int RunScreenPreview(const RunnerOptions& options, const std::string& font, std::ostream& err) {
  // Only the screenshot list and renderAll are used, for the helpers shared with the game's loops;
  // the frame limit is worked out below.
  LoopOptions pictures;
  pictures.renderAll = options.renderAll;
  if (const std::string problem = ParseScreenshotRequests(options.screenshots, pictures.screenshots);
      !problem.empty()) {
    err << "advplay: " << problem << '\n';
    return 2;
  }
  Display::OpenResult opened = Display::OpenWindowOrHeadless(options.headless, font);
  if (!opened.display) {
    err << "advplay: cannot draw: " << opened.error << '\n';
    return 2;
  }
  std::unique_ptr<Display> display = std::move(opened.display);
  Engine::FrameLoop loop;
  std::int64_t frame = 0;
  // The counter is captured by reference, so the trace can follow the loop; it is still 0 while
  // the screen is being loaded.
  TraceWriter trace(options.traceFile, [&frame] { return frame; });
  // An empty name means that no trace is wanted, which is no error.
  if (!options.traceFile.empty() && !trace.IsOpen()) {
    err << "advplay: cannot write the trace file " << options.traceFile << '\n';
    return 2;
  }
  const Engine::UpdateHandle canvasUpdates = display->Canvas().AttachTo(loop);
  Engine::UI::ScreenManager screens(display->Canvas(), display->Textures(), ReadGameFile, &loop);
  screens.SetListener([&trace](std::string_view what, std::string_view name) {
    trace.Write("screen", Json{{"what", what}, {"name", name}});
  });
  // Asked before registering and remembered, so that the clean-up after the loop removes only a
  // controller added here.
  const bool preview = !Engine::UI::ScreenControllers::IsRegistered(options.screen);
  if (preview) {
    Engine::UI::ScreenControllers::Register(options.screen, [&trace] {
      return std::make_unique<LayoutPreviewController>(
          [&trace](const std::string& what, const std::string& node, double value) {
            trace.Write("ui", Json{{"what", what}, {"node", node}, {"value", value}});
          });
    });
  }
  if (!screens.LoadScreen(options.screen)) {
    err << "advplay: not a screen name: " << options.screen << '\n';
    return 2;
  }
  const bool windowed = !display->Platform().Headless();
  // A count of 0 or more is taken as given, and 0 runs no frame. A negative one means until the
  // window is closed, or a single frame when headless.
  const std::int64_t limit = options.frames >= 0 ? options.frames
                             : windowed          ? std::numeric_limits<std::int64_t>::max()
                                                 : 1;
  const Engine::ITimeSource& clock = Engine::SteadyTimeSource::Instance();
  while (frame < limit && !display->Platform().QuitRequested()) {
    const double start = clock.Now();
    // Raised before the frame runs, so frames count from 1, and a screenshot asked for at 1 shows
    // the first.
    ++frame;
    RunFrame(*display, loop, windowed || WantsPicture(pictures, frame));
    TakeScreenshots(*display, pictures, frame);
    loop.EndFrame();
    // Sleeps for what is left of the frame: with a frame of 16 ms and 5 ms of work, 11 ms.
    // Headless runs do not wait.
    const double left = start + Engine::FrameLoop::kFrameSeconds - clock.Now();
    if (windowed && left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
  // Written after the loop, so it holds the number of frames run and the screens open at the end,
  // also when the window was closed early.
  if (!options.dumpFile.empty()) {
    std::ofstream(options.dumpFile) << Json{{"frame", frame}, {"screens", screens.OpenScreens()}}.dump(2) << '\n';
  }
  if (preview) Engine::UI::ScreenControllers::Unregister(options.screen);
  return 0;
}

}  // namespace App
