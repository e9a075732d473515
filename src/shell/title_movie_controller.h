// The title movie between the splash (or the idle title) and a fresh title. The first time it can
// only be ended by two quick taps; once it has been seen to its end, by one. Its end marks it as
// seen in the global data, writes that, and opens the title.
#pragma once

#include <memory>
#include <string>

#include "engine/loop/update_handle.h"
#include "engine/rx/subscription.h"
#include "engine/ui/navigator.h"
#include "engine/ui/screen_controller.h"

namespace ADV::Manager {
class VideoController;
}

class GameManager;

class TitleMovieController final : public Engine::UI::ScreenController {
 public:
  // Taps within half a second that end the movie.
  static constexpr int kFirstTimeMode = 2;
  static constexpr int kSeenMode = 1;

  explicit TitleMovieController(GameManager& manager);
  ~TitleMovieController() override;

  void Start(Engine::UI::Screen& screen) override;
  void OnUnload() override;
  // Enter or Space: the same as a tap on the movie.
  void Skip();

  ADV::Manager::VideoController* videoController() const { return video_.get(); }
  const std::string& MovieFileName() const { return movieFileName_; }

 private:
  void OnEndOfMovie();
  void ShowTitle();
  void Stop();

  GameManager& manager_;
  std::unique_ptr<ADV::Manager::VideoController> video_;
  std::string movieFileName_ = "title";
  Engine::Rx::Subscription ends_;
  Engine::UpdateHandle passOver_;
  Engine::UI::Navigator::Scope keys_;
  bool ended_ = false;
};
