// Feeds arbitrary bytes to the reader of a headless run's input file, then plays what it read
// on a small game for a bounded number of frames: taps, presses, keys, answers, menu buttons,
// saves, loads and quits at whatever frames the input names. Besides memory errors it traps
// when a guarantee of the reader breaks: an error names a line of the text and leaves no
// events, events come in frame order, no more of them than lines, and each event's values are
// in the range its form allows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/headless/headless_game.h"
#include "app/headless/input_script.h"
#include "app/headless/memory_script_resources.h"
#include "interpreter/adv_manager.h"
#include "quiet_log.h"

namespace {

using App::InputEvent;
using App::InputScript;
using Kind = InputEvent::Kind;

// A run plays at most this many frames, so that an event far in the future costs nothing.
constexpr std::int64_t kMaxFrames = 240;
// Longer inputs are only read: the game would see no more of them in its frames.
constexpr std::size_t kMaxPlayedInput = 4096;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool HasSpace(std::string_view word) {
  for (const char c : word) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return true;
  }
  return false;
}

int LineCount(std::string_view text) {
  int lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const std::size_t end = text.find('\n', at);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

void CheckError(const InputScript& script, std::string_view text) {
  Check(script.events.empty());
  Check(script.error.starts_with("line "));
  const std::size_t colon = script.error.find(": ");
  Check(colon != std::string::npos && colon > 5);
  const int line = std::stoi(script.error.substr(5, colon - 5));
  Check(line >= 1 && line <= LineCount(text));
}

void CheckEvent(const InputEvent& event) {
  Check(event.frame >= 0);
  switch (event.kind) {
    case Kind::Key:
    case Kind::Menu:
    case Kind::Click: Check(!event.name.empty() && !HasSpace(event.name)); break;
    case Kind::Choose: Check(event.number >= 0); break;
    case Kind::Save:
    case Kind::Load: Check(event.number >= 0 && event.number < 200); break;
    case Kind::Tap:
    case Kind::Release:
    case Kind::Press:
    case Kind::Quit:
    case Kind::ScreenShot: break;
  }
  if (event.kind != Kind::Key && event.kind != Kind::Menu && event.kind != Kind::Click) Check(event.name.empty());
  if (event.kind != Kind::Press) Check(event.pressure == 0);
}

// Messages to click through, answers to give, a call to return from: what the events act on.
constexpr std::string_view kMain =
    "scene FILE:room\n"
    "【澪】：どっちにする？\n"
    "select 左へ 右へ まっすぐ OUTLINE:どっちにする？\n"
    "if lwrk[0] == 1\n"
    "  lflg[1] = 1\n"
    "endif\n"
    "二つ目の台詞。\n"
    "call sub\n"
    "select はい いいえ 3:飛ばされた OUTLINE:本当に？\n"
    "lwrk[2] = lwrk[0] + 10\n"
    "続く台詞。&\n"
    "最後の台詞。\n";
constexpr std::string_view kSub =
    "一つ目。\n"
    "lwrk[0] = 5\n"
    "二つ目。\n"
    "return\n";

void Play(const InputScript& script) {
  ADV::Manager::ADVManager::CurrentSaveData.reset();
  ADV::Manager::ADVManager::SceneReplayMode = false;
  App::MemoryScriptResources resources;
  resources.Add("main", std::string(kMain));
  resources.Add("sub", std::string(kSub));
  App::HeadlessGame::Options options;
  options.configuration.InitialScriptName = "main";
  options.now = [] { return std::int64_t{638000000000000000}; };
  App::HeadlessGame game(options, resources);
  game.Schedule(script.events);
  game.RunUntilEnd(kMaxFrames);
  ADV::Manager::ADVManager::CurrentSaveData.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const InputScript script = InputScript::Parse(text);
  if (!script.error.empty()) {
    CheckError(script, text);
    return 0;
  }
  Check(static_cast<int>(script.events.size()) <= LineCount(text));
  for (std::size_t i = 0; i < script.events.size(); ++i) {
    CheckEvent(script.events[i]);
    if (i > 0) Check(script.events[i - 1].frame <= script.events[i].frame);
  }
  if (size <= kMaxPlayedInput) Play(script);
  return 0;
}
