/*
 * Sorts a background line into show, erase or keep, lists the pictures it needs and runs it on the
 * stage. Start chains callbacks: the window's fade leads to the background's transition, and that
 * to `next`. With no window the change starts at once.
 */
#include "commands/background_change.h"

#include <algorithm>
#include <array>
#include <utility>

#include "stage/scene_manager.h"

namespace ADV::Commands::BackgroundChange {

namespace {
constexpr float kWindowFadeSeconds = 0.2f;
constexpr std::array<std::string_view, 6> kKeepingSubActions = {"rotate", "scroll", "quake", "quakestop", "enlarge", "wait"};
}  // namespace

// The order of the tests matters: a scene never reaches the list of keeping sub-actions, so
// "quake" gives Keep for `bg` but Show for `scene`. Anything not listed gives Show.
Kind KindOf(std::string_view subAction, bool isScene) {
  if (subAction == "erase") return Kind::Erase;
  if (isScene) return Kind::Show;
  if (std::find(kKeepingSubActions.begin(), kKeepingSubActions.end(), subAction) != kKeepingSubActions.end()) {
    return Kind::Keep;
  }
  return Kind::Show;
}

std::vector<std::string> PicturesOf(const ScriptCommand& command, bool isScene) {
  std::vector<std::string> names;
  if (KindOf(command.subAction, isScene) == Kind::Show) {
    // A name in hex colour notation is a colour, not a file.
    if (auto file = command.Get("FILE"); file && !file->empty() && !file->starts_with('#')) names.push_back(*file);
  }
  // An erase can use a mask too, so only Keep leaves it out.
  if (KindOf(command.subAction, isScene) != Kind::Keep) {
    if (auto mask = command.Get("MASK"); mask && !mask->empty()) names.push_back(*mask);
  }
  return names;
}

void Start(ADV::Manager::ADVManager& manager, const Request& request, Next next) {
  ADV::Stage::SceneManager* stage = manager.Services().sceneManager;
  ADV::Manager::IWindowManager* window = manager.Services().windowManager;
  if (stage == nullptr) {
    next();
    return;
  }
  // Holds copies of the request and `next`, since the fade may end after Start has returned. The
  // stage is a bare pointer and has to outlive the fade.
  auto act = [stage, request, next = std::move(next)] {
    ADV::Stage::BackgroundController& background = stage->backgroundController();
    switch (request.kind) {
      case Kind::Show: background.Show(request.file, request.mask, request.seconds, next, request.changeScene); break;
      case Kind::Erase: background.Erase(request.mask, request.seconds, next, request.changeScene); break;
      case Kind::Keep: next(); break;
    }
  };
  if (window == nullptr) {
    act();
    return;
  }
  window->Hide(kWindowFadeSeconds, [window, kind = request.kind, act = std::move(act)] {
    // The window may have been shown again while it faded (a tap): erasing waits until it is gone.
    if (kind == Kind::Erase && window->IsShowing()) {
      // The second fade leads to `act` without another check, so an erase hides the window twice
      // at most.
      window->Hide(kWindowFadeSeconds, act);
      return;
    }
    act();
  });
}

void RememberSeen(ADV::Manager::ADVManager& manager, const std::optional<std::string>& file) {
  ADV::Manager::ISaveStore* saves = manager.Services().saveStore;
  if (!file || saves == nullptr) return;
  std::vector<std::string>& seen = saves->GlobalData().AlreadySawCGList;
  // Changes the data in memory only; nothing is saved here.
  if (std::find(seen.begin(), seen.end(), *file) == seen.end()) seen.push_back(*file);
}

}  // namespace ADV::Commands::BackgroundChange
