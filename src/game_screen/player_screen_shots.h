// The player's screenshot during play: the window hidden for the picture, the picture handed
// to the gallery, the window shown again. What the gallery did comes back on a later frame: the
// file traced, or a failure told once in the log and in a short notice over the stage, while
// play goes on.
#pragma once

#include <memory>
#include <string>

#include "engine/core/liveness.h"
#include "engine/loop/frame_loop.h"
#include "game_screen/capture_screen_shot.h"
#include "game_screen/game_trace.h"
#include "game_screen/screen_shot_gallery.h"
#include "interpreter/adv_manager.h"

namespace Engine::UI {
class Node;
}  // namespace Engine::UI

namespace ADV::Screens {

class PlayerScreenShots {
 public:
  // `gallery` may be null (nothing is kept, which is told); `noticeParent` may be null (a
  // failure is only logged).
  PlayerScreenShots(Engine::FrameLoop& loop, IGameTrace& trace, IScreenShotGallery* gallery,
                    Engine::UI::Node* noticeParent);
  ~PlayerScreenShots();

  // Takes one; ignored while one is being taken.
  void Take(ADV::Manager::ADVManager& manager, ADV::Manager::IWindowManager& window);
  // Waits for the pictures still being written and tells what became of them.
  void Finish();

  static constexpr const char* kCannotSaveNotice = "スクリーンショットを保存できませんでした";
  static constexpr double kNoticeSeconds = 3.0;

 private:
  void Taken(ADV::Manager::IWindowManager& window, bool windowWasShowing);
  void Poll();
  void ShowNotice();

  Engine::FrameLoop& loop_;
  IGameTrace& trace_;
  IScreenShotGallery* gallery_;
  // The screen's nodes may go before this does (the screen unloaded as the game closes).
  Engine::UI::Node* noticeParent_;
  Engine::LivenessToken parentAlive_;
  Engine::UI::Node* noticeNode_ = nullptr;
  Engine::LivenessToken noticeAlive_;
  Engine::UpdateHandle poll_;
  Engine::UpdateHandle noticeTimer_;
  int pending_ = 0;  // handed to the gallery, not yet heard of
  bool taking_ = false;
};

}  // namespace ADV::Screens
