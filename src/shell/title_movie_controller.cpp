/*
 * Plays the title movie once and then replaces the TitleMovie scene with Title. Start picks the
 * tap mode from the saved list of seen movies and waits for the video's end, which adds the name
 * to that list. Without a player, or when Play fails, a timer leads to the same handover without
 * marking anything as seen.
 */
#include "shell/title_movie_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen.h"
#include "shell/game_manager.h"
#include "shell/shell_saves.h"
#include "text_sound/video_controller.h"

TitleMovieController::TitleMovieController(GameManager& manager) : manager_(manager) {}

TitleMovieController::~TitleMovieController() { Stop(); }

void TitleMovieController::Start(Engine::UI::Screen& screen) {
  const GameManager::Services& services = manager_.GetServices();
  movieFileName_ = screen.Config().GetString("MovieFileName", movieFileName_);
  // Taken even while nothing plays, so that the keys do not reach the title underneath.
  keys_ = manager_.Input().Navigator().Push(screen.Root());
  keys_.Confirm([this] { Skip(); });
  // video_ stays null on this path, which is why Skip and Stop test it first.
  if (!services.videoPlayer) {
    // Nothing can play it: straight on, at the next frame, as after its end.
    passOver_ = services.loop->AddTimer(0, [this] { ShowTitle(); });
    return;
  }
  ADV::Manager::VideoController::Parts parts;
  parts.movie = screen.Find("Movie");
  parts.image = screen.Find<Engine::UI::RawImage>("Movie/Image");
  parts.tapTarget = screen.Find<Engine::UI::EventTrigger>("Movie");
  if (!parts.movie || !parts.image || !parts.tapTarget) {
    Engine::Log::Warning(screen.File() + ": the title movie wants a node Movie with an EventTrigger and Movie/Image with a RawImage");
  }
  ADV::Manager::UserSettingsManager& settings = manager_.UserSettingsManager();
  video_ = std::make_unique<ADV::Manager::VideoController>(*services.loop, *services.videoPlayer, parts, services.loadMovie,
                                                           [&settings] { return settings.MovieVolume; });
  // Subscribed before Play, so that an end reported from within Play is not missed.
  ends_ = video_->ObserveEndOfMovie().Subscribe([this](const int&) { OnEndOfMovie(); });
  const std::vector<std::string>& seen = services.saves->GlobalData().AlreadySawMovieList;
  const bool wasSeen = std::find(seen.begin(), seen.end(), movieFileName_) != seen.end();
  if (!video_->Play(movieFileName_, wasSeen ? kSeenMode : kFirstTimeMode)) {
    // Left to a timer, so the scenes are not exchanged while Start is still running.
    passOver_ = services.loop->AddTimer(0, [this] { ShowTitle(); });
  }
}

void TitleMovieController::OnUnload() { Stop(); }

void TitleMovieController::Stop() {
  // The end subscription goes first, so that stopping the video below cannot count as having seen
  // it.
  ends_.Dispose();
  passOver_.Reset();
  keys_.Reset();
  if (video_ && video_->IsActive()) video_->Stop();
}

void TitleMovieController::Skip() {
  // Handed on as a click, so the mode given to Play also decides how many key presses it takes.
  if (video_ && video_->IsActive()) video_->OnClick();
}

void TitleMovieController::OnEndOfMovie() {
  if (ended_) return;
  IShellSaves& saves = *manager_.GetServices().saves;
  std::vector<std::string>& seen = saves.GlobalData().AlreadySawMovieList;
  if (std::find(seen.begin(), seen.end(), movieFileName_) == seen.end()) seen.push_back(movieFileName_);
  saves.SaveGlobalData();
  ShowTitle();
}

void TitleMovieController::ShowTitle() {
  if (ended_) return;
  // Set before the scene calls, so a second end or timer finds the handover already done.
  ended_ = true;
  passOver_.Reset();
  manager_.LoadScene("Title");
  manager_.UnloadScene("TitleMovie");
}
