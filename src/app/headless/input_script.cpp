/*
 * Turns the text of an input file into events sorted by frame, or into one error that names the
 * line. Parse cuts the text into lines and words, looks the second word up in kForms and lets Fill
 * check the arguments and store them in the event. The first bad line ends the parse, so a caller
 * gets either the events or an error.
 */
#include "app/headless/input_script.h"

#include <algorithm>
#include <sstream>

#include "engine/core/number_text.h"

namespace App {

namespace {

using Kind = InputEvent::Kind;

// One event word, with the number of words that must follow it; the optional finger is not
// counted.
struct Form {
  std::string_view word;
  Kind kind;
  int arguments;
};

constexpr Form kForms[] = {
    {"tap", Kind::Tap, 2},   {"press", Kind::Press, 3},   {"release", Kind::Release, 2},
    {"key", Kind::Key, 1},   {"choose", Kind::Choose, 1}, {"menu", Kind::Menu, 1},
    {"save", Kind::Save, 1}, {"load", Kind::Load, 1},     {"quit", Kind::Quit, 0},
    {"click", Kind::Click, 1}, {"screenshot", Kind::ScreenShot, 0},
};

// Fingers an input file may hold down at once are numbered from 0.
constexpr int kMaxFinger = 9;

// The slots the save screen offers; slot 0 is the quick save.
constexpr int kSlotCount = 200;

// Splits at any whitespace, so tabs, repeated spaces and the carriage return of a CRLF line end
// drop out; a blank line gives no words.
std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Returns what is wrong, or nothing when the event is complete. The event may be half filled on an
// error, and Parse then drops it.
std::optional<std::string> Fill(const Form& form, const std::vector<std::string>& words,
                                InputEvent& event) {
  using Engine::NumberText::ParseFloat;
  using Engine::NumberText::ParseInt32;
  // A press and a release may name their finger last, for a second finger held with the first.
  const bool fingered = form.kind == Kind::Press || form.kind == Kind::Release;
  // The frame and the event word are not arguments: `10 press 5 6 1` has five words and gives 3,
  // and a finger added at the end gives 4, which only press and release accept.
  const int given = static_cast<int>(words.size()) - 2;
  if (given != form.arguments && !(fingered && given == form.arguments + 1)) {
    return "`" + std::string(form.word) + "` takes " + std::to_string(form.arguments) +
           (fingered ? " argument(s), then a finger number if wanted" : " argument(s)");
  }
  if (fingered && given == form.arguments + 1) {
    const auto finger = ParseInt32(words.back());
    if (!finger || *finger < 0 || *finger > kMaxFinger) return "the finger must be a number from 0 to 9";
    event.pointer = *finger;
  }
  event.kind = form.kind;
  if (form.kind == Kind::Key || form.kind == Kind::Menu || form.kind == Kind::Click) {
    event.name = words[2];
    return std::nullopt;
  }
  if (form.kind == Kind::Quit || form.kind == Kind::ScreenShot) return std::nullopt;
  if (form.kind == Kind::Choose) {
    const auto n = ParseInt32(words[2]);
    if (!n || *n < 0) return "the answer number must be 0 or more";
    event.number = *n;
    return std::nullopt;
  }
  if (form.kind == Kind::Save || form.kind == Kind::Load) {
    const auto n = ParseInt32(words[2]);
    if (!n || *n < 0 || *n >= kSlotCount) return "the slot must be a number from 0 to 199";
    event.number = *n;
    return std::nullopt;
  }
  // Only tap, press and release get this far, and the count check above has made sure that
  // words[2] and words[3] exist, and words[4] for a press.
  const auto x = ParseFloat(words[2]);
  const auto y = ParseFloat(words[3]);
  if (!x || !y) return "coordinates must be numbers";
  event.x = *x;
  event.y = *y;
  if (form.kind == Kind::Press) {
    const auto pressure = ParseFloat(words[4]);
    if (!pressure) return "the pressure must be a number";
    event.pressure = *pressure;
  }
  return std::nullopt;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text) {
  InputScript script;
  int lineNumber = 0;
  while (!text.empty()) {
    // A last line without a newline ends at the end of the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // Steps over the newline too; the min keeps the step within the text when there is none.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0].front() == '#') continue;
    // Drops the events already read, so a script with an error never plays in part.
    const auto fail = [&](const std::string& why) {
      script.error = "line " + std::to_string(lineNumber) + ": " + why;
      script.events.clear();
      return script;
    };
    const auto frame = Engine::NumberText::ParseInt64(words[0]);
    if (!frame || *frame < 0) return fail("the frame must be a number of 0 or more");
    if (words.size() < 2) return fail("an event is missing");
    const auto form = std::find_if(std::begin(kForms), std::end(kForms),
                                   [&](const Form& f) { return f.word == words[1]; });
    if (form == std::end(kForms)) return fail("unknown event `" + words[1] + "`");
    InputEvent event;
    event.frame = *frame;
    event.line = lineNumber;
    if (const auto error = Fill(*form, words, event)) return fail(*error);
    script.events.push_back(std::move(event));
  }
  // Lines may stand in any frame order. The stable sort keeps events of one frame in file order,
  // so a press written before its release stays before it.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return script;
}

}  // namespace App
