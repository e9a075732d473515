// Plays one movie full screen over the game screen: loads it by name, shows its pictures on a
// full-screen image, plays its sound at the movie volume, ends at its last frame or when the
// player taps as often as asked, and announces every end on one shared stream.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/loop/frame_loop.h"
#include "engine/rx/rx.h"
#include "engine/video/i_video_player.h"
#include "interpreter/game_screen_services.h"

namespace Engine::UI {
class EventTrigger;
class Node;
class RawImage;
}  // namespace Engine::UI

namespace ADV::Manager {

class VideoController final : public IVideoController {
 public:
  // The movie object of the layout; any part may be missing (nothing is then shown there).
  struct Parts {
    Engine::UI::Node* movie = nullptr;  // active while a movie plays
    Engine::UI::RawImage* image = nullptr;
    Engine::UI::EventTrigger* tapTarget = nullptr;  // its clicks reach OnClick
  };
  // The bytes of a movie by its name; null when there is no such movie.
  // A movie's file by its name; null when it is not found, with what was tried put in `tried`.
  using MovieLoader = std::function<std::shared_ptr<const Engine::Bytes>(std::string_view name, std::string& tried)>;

  VideoController(Engine::FrameLoop& loop, Engine::Video::IVideoPlayer& player, Parts parts, MovieLoader load,
                  std::function<float()> movieVolume);
  ~VideoController() override;
  VideoController(const VideoController&) = delete;
  VideoController& operator=(const VideoController&) = delete;

  bool Play(const std::string& filename, int canSkipTapCount) override;
  void Stop() override;
  Engine::Rx::Observable<int> ObserveEndOfMovie() override { return EndOfMobilePublisher; }
  void OnClick();
  // From Play until the end: taps on the game screen belong to the movie.
  bool IsActive() const { return active_; }

  int CanSkipTapCount = 0;

 private:
  void StartPlaying();
  void ShowFrame();
  void StopInternal();
  void SetActive(bool active);

  Engine::FrameLoop& loop_;
  Parts parts_;
  Engine::Video::IVideoPlayer& videoPlayer;
  MovieLoader load_;
  std::function<float()> movieVolume_;
  Engine::Rx::Subject<int> EndOfMovieSubject;
  Engine::Rx::Observable<int> EndOfMobilePublisher;
  int tapCount = 0;
  Engine::Rx::Subscription prepareEvent;
  Engine::Rx::Subscription tapEvent;
  Engine::Rx::Subscription playEvent_;
  Engine::Rx::Subscription endSubscription_;
  Engine::Rx::Subscription clickSubscription_;
  std::vector<Engine::Rx::Subscription> tapTimers_;  // every tap's timer, cancelled on destruction
  bool active_ = false;
  std::int64_t shownFrame_ = -1;  // the player's frame the image was last drawn with
};

}  // namespace ADV::Manager
