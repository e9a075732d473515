// The stage of a drawn game screen as the interpreter sees it: the background and film of the
// scene manager, the character sprites of the sprite manager (either may be missing).
#pragma once

#include "interpreter/game_screen_services.h"
#include "stage/scene_manager.h"

namespace App {

class GameStage final : public ADV::Manager::IStage {
 public:
  explicit GameStage(ADV::Stage::SceneManager& scene) : scene_(scene) {}

  void ResetBackground() override { scene_.ResetBackground(); }
  void SetFilmTime(float time) override { scene_.SetFilmTime(time); }
  void ExecuteBustshots(ADV::Manager::Action next) override {
    if (next) next();
  }
  bool IsMovingByEvent() const override { return false; }
  bool MovingByLastEvent() const override { return false; }
  void LastEventSkip() override {}

 private:
  ADV::Stage::SceneManager& scene_;
};

}  // namespace App
