/*
 * Renders a filled-in PlayReport in two forms from the same fields. ToJson keeps the raw numbers,
 * with -1 for what was not measured; ToText rounds them and puts a dash or words in their place.
 * Both only read the report, so its figures and lists must be complete before either is called.
 * Game time is worked out from the frame count at 60 frames a second, apart from the wall time.
 */
#include "app/play_report.h"

#include <cstdio>

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// Fixed(12.34, 1) gives "12.3". Text longer than the buffer is cut by snprintf, not written past
// its end.
std::string Fixed(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// The separator goes in only once there is text before it, so an empty part at the front leaves no
// mark: "" and "a" joined give "a".
std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

// "-" for a figure that was never measured (no frame was drawn, no message was shown).
std::string Ms(double ms) { return ms < 0 ? "-" : Fixed(ms, 0) + " ms"; }

// The time without fades is derived: a first message at 5000 ms with 1200 ms of fades gives 3800.
// With no message it stays -1, because subtracting the fades from -1 would give a meaningless
// figure.
Json Timings(const PlayReport& r) {
  return Json{{"wallMs", r.wallMs},
              {"loopMs", r.loopMs},
              {"framesPerSecond", r.FramesPerSecond()},
              {"firstDrawnFrameMs", r.firstDrawnFrameMs},
              {"firstMessageMs", r.firstMessageMs},
              {"titleReadyMs", r.titleReadyMs},
              {"titleReadyFrame", r.titleReadyFrame},
              {"firstMessageFrame", r.firstMessageFrame},
              {"fadeFrames", r.fadeFrames},
              {"fadeMs", r.fadeMs},
              {"firstMessageWithoutFadesMs", r.firstMessageMs < 0 ? -1.0 : r.firstMessageMs - r.fadeMs},
              {"peakRssKb", r.peakRssKb}};
}

std::string TimingText(const PlayReport& r) {
  // The frame rate divides by the loop's time, not the wall time, so start-up does not lower it.
  std::string text = "Wall time: " + Fixed(r.wallMs / 1000.0, 2) + " s (the frame loop " + Fixed(r.loopMs / 1000.0, 2) +
                     " s: " + Fixed(r.FramesPerSecond(), 0) + " frames per second)\n";
  text += "First drawn frame: " + Ms(r.firstDrawnFrameMs) + " after the process started\n";
  text += "First message fully shown: " + Ms(r.firstMessageMs);
  // The frame number and the fade split mean something only once a message was fully shown;
  // otherwise the line ends with the dash from Ms.
  if (r.firstMessageMs >= 0) {
    text += " (frame " + std::to_string(r.firstMessageFrame) + "; " + Ms(r.fadeMs) + " of it in " +
            std::to_string(r.fadeFrames) + " fade frames, " + Ms(r.firstMessageMs - r.fadeMs) + " without them)";
  }
  if (r.titleReadyMs >= 0) {
    text += "\nTitle drawn and taking input: " + Ms(r.titleReadyMs) + " (frame " + std::to_string(r.titleReadyFrame) + ")";
  }
  // Kilobytes to megabytes by 1024: 204800 gives "200.0 MB".
  text += "\nPeak memory (resident): " + Fixed(static_cast<double>(r.peakRssKb) / 1024.0, 1) + " MB\n";
  return text;
}

std::string PlayText(const PlayReport& r) {
  std::string text;
  if (!r.screens.empty()) {
    std::vector<std::string> flow;
    for (const auto& [frame, name] : r.screens) flow.push_back(name + " (" + std::to_string(frame) + ")");
    text += "\nScreens opened (frame): " + Joined(flow, " → ") + "\n";
  }
  text += "\nScenes (" + std::to_string(r.scenes.size()) + "):\n";
  for (const PlayReport::Scene& s : r.scenes) {
    text += "  frame " + std::to_string(s.frame) + "  " + s.picture + "  (" + s.script + ":" + std::to_string(s.line) + ")\n";
  }
  text += "\nMessages shown: " + std::to_string(r.messages);
  std::vector<std::string> bySpeaker;
  // The map is sorted by name, so narration, whose key is empty, comes first.
  for (const auto& [name, count] : r.speakers) bySpeaker.push_back((name.empty() ? "narration" : name) + " " + std::to_string(count));
  if (!bySpeaker.empty()) text += " (" + Joined(bySpeaker, ", ") + ")";
  text += "\n\nChoices (" + std::to_string(r.choices.size()) + "):\n";
  for (const PlayReport::Choice& c : r.choices) {
    // The answer counts from 0. With answers "Yes" and "No", 1 prints "No (answer 1)"; -1 or an
    // index past the list prints "none", and the check must come before the list is indexed.
    const bool taken = c.answer >= 0 && c.answer < static_cast<int>(c.answers.size());
    text += "  frame " + std::to_string(c.frame) + "  " + Joined(c.answers, " / ") + "  -> " +
            (taken ? c.answers[static_cast<std::size_t>(c.answer)] + " (answer " + std::to_string(c.answer) + ")" : "none") + "\n";
  }
  text += "\nPictures (" + std::to_string(r.pictures.size()) + "):\n";
  for (const PlayReport::Picture& p : r.pictures) {
    text += "  " + p.file + "  frame " + std::to_string(p.frame) + "  " + p.moment + ": " + p.what + "\n";
  }
  return text;
}

std::string DiagnosticsText(const PlayReport::Diagnostics& d) {
  std::string text = "\nErrors: " + std::to_string(d.errors) + ", warnings: " + std::to_string(d.warnings);
  const std::int64_t all = d.errors + d.warnings;
  // Told only when more was counted than listed: 14 counted with 10 kept adds "(the first 10)",
  // while 3 counted and 3 kept adds nothing.
  if (all > static_cast<std::int64_t>(d.first.size())) text += " (the first " + std::to_string(d.first.size()) + ")";
  text += d.first.empty() ? "\n" : ":\n";
  for (const std::string& line : d.first) text += "  " + line + "\n";
  return text;
}

}  // namespace

Json PlayReport::ToJson() const {
  // Made an array from the start, so a run without scenes writes [] and not null; the lists below
  // do the same.
  Json scenesJson = Json::array();
  for (const Scene& s : scenes) {
    scenesJson.push_back(Json{{"frame", s.frame}, {"script", s.script}, {"line", s.line}, {"picture", s.picture}});
  }
  Json choicesJson = Json::array();
  for (const Choice& c : choices) {
    Json choice{{"frame", c.frame}, {"answers", c.answers}, {"answer", c.answer}};
    // The raw answer is written either way, but a label only when the index lies within the
    // answers, so a choice left open has no "label" key.
    if (c.answer >= 0 && c.answer < static_cast<int>(c.answers.size())) {
      choice["label"] = c.answers[static_cast<std::size_t>(c.answer)];
    }
    choicesJson.push_back(std::move(choice));
  }
  Json picturesJson = Json::array();
  for (const Picture& p : pictures) {
    picturesJson.push_back(Json{{"file", p.file}, {"frame", p.frame}, {"moment", p.moment}, {"what", p.what}});
  }
  Json screensJson = Json::array();
  for (const auto& [frame, name] : screens) screensJson.push_back(Json{{"frame", frame}, {"name", name}});
  // Keys come out in the order given here, as the ordered JSON type keeps it. In "bySpeaker",
  // narration stands under the empty key.
  return Json{{"game", game},
              {"title", title},
              {"ended", ended},
              {"frames", frames},
              {"gameSeconds", static_cast<double>(frames) / 60.0},
              {"timings", Timings(*this)},
              {"screens", std::move(screensJson)},
              {"scenes", std::move(scenesJson)},
              {"messages", Json{{"count", messages}, {"bySpeaker", speakers}}},
              {"choices", std::move(choicesJson)},
              {"pictures", std::move(picturesJson)},
              {"diagnostics", Json{{"errors", diagnostics.errors},
                                   {"warnings", diagnostics.warnings},
                                   {"first", diagnostics.first}}}};
}

std::string PlayReport::ToText() const {
  // Without a title the game folder stands alone, with no empty brackets.
  std::string text = "advplay play report: " + (title.empty() ? game : title + " (" + game + ")") + "\n\n";
  // 5400 frames read as 90.0 s of game time, however long they took to run.
  text += std::string(ended ? "Played to the end" : "Stopped before the end") + " in " + std::to_string(frames) +
          " frames (" + Fixed(static_cast<double>(frames) / 60.0, 1) + " s of game time)\n";
  return text + TimingText(*this) + PlayText(*this) + DiagnosticsText(diagnostics);
}

}  // namespace App
