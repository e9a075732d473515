/*
 * Takes a video player through opening, preparing, playing and closing, using per-frame
 * subscriptions on the frame loop. Play opens the bytes and polls until the player is prepared;
 * StartPlaying then advances the movie and shows its picture on each update. The last frame and a
 * full count of taps both lead to Stop, which only publishes the end. The teardown in StopInternal
 * is done by the controller's own subscription to that stream.
 */
#include "text_sound/video_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/node.h"
#include "engine/ui/raw_image.h"

namespace ADV::Manager {

namespace {

// A second tap must follow the first within this time to count with it.
constexpr double kTapSeconds = 0.5;

}  // namespace

VideoController::VideoController(Engine::FrameLoop& loop, Engine::Video::IVideoPlayer& player, Parts parts,
                                 MovieLoader load, std::function<float()> movieVolume)
    : loop_(loop),
      parts_(parts),
      videoPlayer(player),
      load_(std::move(load)),
      movieVolume_(std::move(movieVolume)),
      EndOfMobilePublisher(EndOfMovieSubject.AsObservable()) {
  // Subscribed first, so the movie is off the screen before any caller hears of the end.
  endSubscription_ = EndOfMobilePublisher.Subscribe([this](const int&) { StopInternal(); });
  if (parts_.tapTarget) {
    clickSubscription_ = parts_.tapTarget->On(Engine::UI::PointerEventType::Click).Subscribe(
        [this](const Engine::UI::PointerEventData&) { OnClick(); });
  }
  SetActive(false);
}

VideoController::~VideoController() {
  // The timer callbacks hold `this`, so a timer that outlived the controller would write to a
  // destroyed tapCount.
  for (Engine::Rx::Subscription& timer : tapTimers_) timer.Dispose();
  clickSubscription_.Dispose();
  endSubscription_.Dispose();
  prepareEvent.Dispose();
  playEvent_.Dispose();
  videoPlayer.Close();
}

bool VideoController::Play(const std::string& filename, int canSkipTapCount) {
  std::string tried;
  std::shared_ptr<const Engine::Bytes> bytes = load_ ? load_(filename, tried) : nullptr;
  // Nothing has been changed yet at this point, so a movie already playing goes on when the new
  // one can't be loaded.
  if (!bytes || bytes->empty()) {
    Engine::Log::Here(Engine::Log::Level::Warning,
                      "movie not found: " + filename + (tried.empty() ? "" : " (" + tried + ")"));
    return false;
  }
  CanSkipTapCount = canSkipTapCount;
  tapCount = 0;
  SetActive(true);
  // Drops the polling of an earlier movie without publishing an end for it.
  prepareEvent.Dispose();
  playEvent_.Dispose();
  videoPlayer.Open(std::move(bytes), filename);
  videoPlayer.SetAudioVolume(movieVolume_ ? movieVolume_() : 0.4f);
  videoPlayer.Prepare();
  // Preparing may take several frames, so it is polled. The poll cancels itself first, which keeps
  // StartPlaying to one call per movie.
  prepareEvent = Engine::Rx::EveryUpdate(loop_).Subscribe([this](const double&) {
    if (!videoPlayer.IsPrepared()) return;
    prepareEvent.Dispose();
    StartPlaying();
  });
  return true;
}

void VideoController::StartPlaying() {
  videoPlayer.Play();
  playEvent_ = Engine::Rx::EveryUpdate(loop_).Subscribe([this](const double&) {
    if (!videoPlayer.IsPlaying()) return;
    // The frame is shown before the end is checked, so the last picture reaches the screen before
    // the teardown.
    videoPlayer.Update(loop_.DeltaTime());
    ShowFrame();
    if (videoPlayer.CurrentFrame() >= videoPlayer.FrameCount()) Stop();
  });
}

void VideoController::ShowFrame() {
  if (!parts_.image || !videoPlayer.Texture().Valid()) return;
  parts_.image->Texture(Engine::UI::TextureRef{videoPlayer.Texture(), videoPlayer.TextureSize()});
  parts_.image->Material(videoPlayer.Material());
  parts_.image->Enabled(true);
  // A new picture may arrive in the same texture: the image must be drawn again all the same.
  if (videoPlayer.CurrentFrame() != shownFrame_) parts_.image->GetNode().Repaint();
  shownFrame_ = videoPlayer.CurrentFrame();
}

// Publishes even when no movie is active; subscribers then hear of an end all the same.
void VideoController::Stop() { EndOfMovieSubject.OnNext(0); }

void VideoController::OnClick() {
  // A count of 0 means taps can't end the movie.
  if (CanSkipTapCount == 0) return;
  ++tapCount;
  // Each tap has its own timer; an earlier one still running resets the count when it fires.
  std::erase_if(tapTimers_, [](const Engine::Rx::Subscription& timer) { return timer.IsDisposed(); });
  // With a count of 3, taps at 0, 0.2 and 0.4 s stop the movie. With taps at 0, 0.4 and 0.6 s, the
  // first tap's timer resets the count at 0.5 s and the third tap counts as 1.
  tapEvent = Engine::Rx::Timer(loop_, kTapSeconds).Subscribe([this](const Engine::Rx::Unit&) { tapCount = 0; });
  tapTimers_.push_back(tapEvent);
  if (tapCount == CanSkipTapCount) Stop();
}

void VideoController::StopInternal() {
  playEvent_.Dispose();
  videoPlayer.Close();
  if (parts_.image) {
    parts_.image->Texture(Engine::UI::TextureRef{});
    parts_.image->Material({});
    parts_.image->Enabled(false);
  }
  // Differs from frame 0, so the next movie's first picture is repainted even if it arrives in the
  // same texture.
  shownFrame_ = -1;
  SetActive(false);
  prepareEvent.Dispose();
}

void VideoController::SetActive(bool active) {
  // Kept apart from the node, so IsActive also works for a layout without a movie node.
  active_ = active;
  if (parts_.movie) parts_.movie->SetActive(active);
}

}  // namespace ADV::Manager
