/*
 * Takes a screenshot through the manager and reports later what became of it. Take hides the
 * window and waits for the picture, Taken hands that to the gallery, and Poll, run on each update,
 * traces the results and calls ShowNotice on a failure. The flag taking_ covers the wait for the
 * picture and pending_ the writing, so a new one can be taken while older ones are still being
 * written.
 */
#include "game_screen/player_screen_shots.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"

namespace ADV::Screens {

PlayerScreenShots::PlayerScreenShots(Engine::FrameLoop& loop, IGameTrace& trace, IScreenShotGallery* gallery,
                                     Engine::UI::Node* noticeParent)
    : loop_(loop), trace_(trace), gallery_(gallery), noticeParent_(noticeParent),
      parentAlive_(noticeParent ? noticeParent->AliveToken() : Engine::LivenessToken()) {
  poll_ = loop_.AddUpdate([this] { Poll(); });
}

PlayerScreenShots::~PlayerScreenShots() {
  // The token is asked first: noticeNode_ is null until a first failure and points at nothing once
  // the screen's nodes are gone.
  if (noticeAlive_.IsAlive() && !noticeNode_->IsDestroyed()) noticeNode_->Destroy();
}

void PlayerScreenShots::Take(ADV::Manager::ADVManager& manager, ADV::Manager::IWindowManager& window) {
  if (std::exchange(taking_, true)) return;
  // Read before TakeScreenShot hides the window, so that a window already hidden stays hidden
  // afterwards.
  const bool wasShowing = window.IsShowing();
  // No tap goes on with the story while the window is away for the picture.
  const bool wasActive = std::exchange(manager.Active, false);
  manager.TakeScreenShot([this, &manager, &window, wasShowing, wasActive] {
    if (wasActive) manager.Active = true;
    Taken(window, wasShowing);
  });
}

void PlayerScreenShots::Taken(ADV::Manager::IWindowManager& window, bool windowWasShowing) {
  // Cleared before the early returns below, so a shot without a picture or gallery does not block
  // the next one.
  taking_ = false;
  if (windowWasShowing) window.Show();
  CaptureScreenShot::Picture picture = CaptureScreenShot::Image();
  if (picture.Empty()) {
    Engine::Log::Warning("screenshot: nothing is drawn in this run, so there is no picture to keep");
    return;
  }
  if (!gallery_) {
    Engine::Log::Warning("screenshot: this run keeps no pictures");
    return;
  }
  gallery_->Save(std::move(picture));
  ++pending_;
}

void PlayerScreenShots::Poll() {
  // A count above zero also proves that gallery_ is set, since Taken raises it only after that
  // check.
  if (pending_ == 0) return;
  for (IScreenShotGallery::Saved& saved : gallery_->TakeFinished()) {
    --pending_;
    if (saved.error.empty()) {
      trace_.Write("screenshot", IGameTrace::Json{{"path", saved.path}});
      continue;
    }
    Engine::Log::Warning("screenshot: " + saved.error);
    trace_.Write("screenshot", IGameTrace::Json{{"path", saved.path}, {"error", saved.error}});
    ShowNotice();
  }
}

void PlayerScreenShots::Finish() {
  if (pending_ == 0) return;
  gallery_->WaitAll();
  // Called by hand, as no further update may come to collect the results.
  Poll();
}

void PlayerScreenShots::ShowNotice() {
  trace_.Write("notice", IGameTrace::Json{{"text", kCannotSaveNotice}});
  if (!parentAlive_.IsAlive()) return;
  // The notice is built on the first failure and reused by later ones.
  if (!noticeAlive_.IsAlive()) {
    noticeNode_ = &noticeParent_->CreateChild("ScreenShotNotice");
    Engine::UI::RectPlacement band;
    band.anchorMin = {0, 1};
    band.anchorMax = {1, 1};
    band.pivot = {0.5f, 1};
    band.anchoredPosition = {0, -16};
    band.sizeDelta = {-64, 48};
    noticeNode_->Transform().Placement(band);
    noticeAlive_ = noticeNode_->AliveToken();
    Engine::UI::Text& text = noticeNode_->AddComponent<Engine::UI::Text>();
    text.Alignment(Engine::UI::TextAnchor::MiddleCenter);
    text.FontSize(26);
    text.Outline(true);
    text.RaycastTarget(false);
    text.Value(kCannotSaveNotice);
  }
  noticeNode_->SetAsLastSibling();
  noticeNode_->SetActive(true);
  noticeTimer_ = loop_.AddTimer(kNoticeSeconds, [this] {
    // The nodes may have gone during the seconds the notice was up.
    if (noticeAlive_.IsAlive()) noticeNode_->SetActive(false);
  });
}

}  // namespace ADV::Screens
