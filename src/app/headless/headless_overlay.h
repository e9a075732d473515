// The full-screen black overlay of a headless run: its fades take their half second of game
// time, so the flow around them (start, load, exit) runs in the same frames as on screen.
#pragma once

#include "engine/loop/frame_loop.h"
#include "engine/rx/rx.h"
#include "interpreter/game_screen_services.h"

namespace App {

class HeadlessOverlay : public ADV::Manager::ISystemOverlay {
 public:
  static constexpr double kFadeSeconds = 0.5;
  explicit HeadlessOverlay(Engine::FrameLoop& loop) : loop_(loop) {}

  void ShowBlack() override { alpha_ = 1; }
  void FadeIn(ADV::Manager::Action next) override { Fade(0, std::move(next)); }
  void FadeOut(ADV::Manager::Action next) override { Fade(1, std::move(next)); }
  float Alpha() const { return alpha_; }

 private:
  void Fade(float target, ADV::Manager::Action next);

  Engine::FrameLoop& loop_;
  Engine::Rx::Subscription fade_;
  float alpha_ = 0;
};

}  // namespace App
