// The report of one playthrough (`advplay --report DIR`): what was played — scenes, messages,
// choices with the answers taken, pictures of key moments — and how fast — frames, wall time,
// the time to the first drawn frame and to the first fully shown message, peak memory. Written
// as report.json for tools and report.txt for people.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace App {

struct PlayReport {
  struct Scene {
    std::int64_t frame = 0;
    std::string script;
    int line = 0;
    std::string picture;
  };
  struct Choice {
    std::int64_t frame = 0;
    std::vector<std::string> answers;
    int answer = -1;  // -1 while none is taken
  };
  // What the log said during the run: the errors and warnings counted, the first of them listed
  // as they were written ("scripts/main.txt:12: error: …").
  struct Diagnostics {
    static constexpr std::size_t kListed = 10;
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    std::vector<std::string> first;
  };
  struct Picture {
    std::string file;  // in the report's folder
    std::int64_t frame = 0;
    std::string moment;  // scene, choice or message
    std::string what;
  };

  std::string game;   // the game folder
  std::string title;  // game.json's title
  bool ended = false;
  std::int64_t frames = 0;
  double wallMs = 0;  // from the process's start to the end of the run
  double loopMs = 0;  // the frame loop alone
  double firstDrawnFrameMs = -1;
  double firstMessageMs = -1;  // the first message fully shown, as drawn
  // The title screen drawn and taking input, the first time; -1 for a run that has no title.
  double titleReadyMs = -1;
  std::int64_t titleReadyFrame = -1;
  // The screens opened, in order, with the frame each opened in (the flow the run walked).
  std::vector<std::pair<std::int64_t, std::string>> screens;
  std::int64_t firstMessageFrame = -1;
  // Of the time to the first message: the frames before it began in which no command ran
  // (the opening fade-in and the script's own transitions), their count and wall time.
  std::int64_t fadeFrames = 0;
  double fadeMs = 0;
  long peakRssKb = 0;
  std::vector<Scene> scenes;
  std::int64_t messages = 0;
  std::map<std::string, std::int64_t> speakers;  // messages by the name shown; "" narration
  std::vector<Choice> choices;
  std::vector<Picture> pictures;
  Diagnostics diagnostics;

  double FramesPerSecond() const { return loopMs > 0 ? static_cast<double>(frames) * 1000.0 / loopMs : 0; }
  nlohmann::ordered_json ToJson() const;
  std::string ToText() const;
};

}  // namespace App
