/*
 * Plays a movie and resumes the script when the movie ends. Call reduces FILE to a bare name,
 * looks that name up in the global save data, and turns MODE plus the result into a tap count for
 * the video controller. Paths that play nothing continue at once; otherwise the continuation runs
 * from the end-of-movie subscription, after the name is recorded.
 */
#include "commands/movie.h"

#include <algorithm>

#include "engine/core/log.h"

namespace ADV::Commands {

namespace {

constexpr int kMovieStopsBGMChannels = 3;  // channels 0, 1 and 2

// Without a save store every movie counts as unseen, so modes 2 and 3 keep their first-time rule.
bool Seen(ADV::Manager::ISaveStore* saves, const std::string& name) {
  if (!saves) return false;
  const std::vector<std::string>& seen = saves->GlobalData().AlreadySawMovieList;
  return std::find(seen.begin(), seen.end(), name) != seen.end();
}

void RecordSeen(ADV::Manager::ISaveStore* saves, const std::string& name) {
  if (!saves) return;
  std::vector<std::string>& seen = saves->GlobalData().AlreadySawMovieList;
  if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
  saves->SaveGlobalData();
}

}  // namespace

std::optional<int> Movie::TapsToEnd(int mode, bool seen) {
  switch (mode) {
    case 0: return 0;
    case 1: return 1;
    case 2: return seen ? 1 : 0;
    case 3: return seen ? 1 : 2;
    default: return std::nullopt;
  }
}

// `op/intro.v2.mp4` gives `intro.v2`: only the last dot cuts. A name whose sole dot comes first,
// such as `.mp4`, stays whole rather than becoming empty.
std::string Movie::MovieName(const std::string& file) {
  const std::size_t slash = file.find_last_of("/\\");
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

void Movie::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  const ADV::Manager::GameScreenServices& services = manager.Services();
  // Rebuilding a saved position passes movies over, and they do not count as seen.
  if (skip == 0 || !manager.IsLoadEnd() || !services.videoController) {
    next();
    return;
  }
  const std::string name = MovieName(command.Get("FILE", ""));
  // A missing MODE becomes -1, which TapsToEnd rejects like any other unknown mode.
  const int mode = command.Get<int>("MODE", -1);
  const std::optional<int> taps = TapsToEnd(mode, Seen(services.saveStore, name));
  if (!taps) {
    Engine::Log::At(Engine::Log::Level::Warning, manager.Where(command.lineNumber), "movie " + name +
                         ": MODE must be 0, 1, 2 or 3; the movie is not played");
    next();
    return;
  }
  if (!services.videoController->Play(name, *taps)) {
    next();
    return;
  }
  endOfMovie_.Dispose();
  endOfMovie_ = services.videoController->ObserveEndOfMovie().Subscribe(
      [this, saves = services.saveStore, name, next](const int&) {
        RecordSeen(saves, name);
        endOfMovie_.Dispose();
        next();
      });
  // Reached only once Play has succeeded, so a movie that cannot start leaves the music running.
  if (services.soundManager) {
    for (int channel = 0; channel < kMovieStopsBGMChannels; ++channel) services.soundManager->StopBGM(channel);
  }
}

}  // namespace ADV::Commands
