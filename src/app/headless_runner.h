// `advplay [DIR] [options]`: runs a game folder from its splash (or, with --script, its game
// screen alone) with headless services, stepped 1/60 s per frame, with scripted input, a trace
// and a state dump. Unusable inputs (a missing game
// folder or script, an unreadable input file) give one line on standard error and status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/window_pacing.h"

namespace App {

struct RunnerOptions {
  std::vector<std::string> arguments;  // the process's arguments, for the external folder
  std::string externalDir;
  bool headless = false;
  std::string gameDir;
  std::string script;
  int line = 0;
  std::string inputFile;
  bool autoPlay = false;
  std::vector<int> answers;  // --answers: with --auto, the answers taken at the successive choices
  std::int64_t frames = -1;  // -1: no frame limit given
  bool untilEnd = false;
  std::string traceFile;
  std::string dumpFile;
  std::string dataDir;
  // --screenshot FRAME:PATH, as given; checked when the run starts.
  std::vector<std::string> screenshots;
  bool renderAll = false;
  std::string screen;  // --screen NAME: open this layout screen instead of the game
  std::string audioOut;  // --audio-out FILE: what was mixed (or, windowed, what the device played) as a WAV file
  bool audioPcm16 = false;
  std::string reportDir;  // --report DIR: the play report and pictures of key moments go here
  // With --auto at the title: the button pressed (its type name) and the answers to Yes/No dialogs.
  std::string titleButton = "GameStart";
  std::vector<std::string> dialogAnswers;
  // --expansion CASE (tests): what the scripted downloader reports instead of the game folder.
  std::string expansion;
  WindowPacing pacing;    // not from the command line: a window's clock for tests
};

struct ScreenshotRequest {
  std::int64_t frame = 0;
  std::string path;
};

// `FRAME:PATH` with FRAME a whole number from 1; none when the text is not of that form.
std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text);
// Every --screenshot given; the message for the first one that is not of that form, else "".
std::string ParseScreenshotRequests(const std::vector<std::string>& texts,
                                    std::vector<ScreenshotRequest>& requests);

class HeadlessRunner {
 public:
  // Without a frame limit or --until-end a run stops at the end or after an hour of game time.
  static constexpr std::int64_t kDefaultFrameLimit = 60 * 60 * 60;

  static int Run(const RunnerOptions& options, std::ostream& out, std::ostream& err);
  // The bundled demo game: next to the executable, else in the source tree.
  static std::string DefaultGameDir(const std::string& executable);
};

}  // namespace App
