// The stage of a drawn game screen as the interpreter sees it: the background and film of the
// scene manager, the character sprites of the sprite manager (either may be missing).
#pragma once

#include "interpreter/game_screen_services.h"
#include "stage/bustshot_manager.h"
#include "stage/scene_manager.h"

namespace ADV::Screens {

class GameStage final : public ADV::Manager::IStage {
 public:
  // `bustshots` may be null: a layout without a sprite layer.
  GameStage(ADV::Stage::SceneManager& scene, ADV::Stage::BustshotManager* bustshots)
      : scene_(scene), bustshots_(bustshots) {}

  void ResetBackground() override { scene_.ResetBackground(); }
  void SetFilmTime(float time) override { scene_.SetFilmTime(time); }
  void ExecuteBustshots(ADV::Manager::Action next) override {
    if (bustshots_) {
      bustshots_->Execute(std::move(next));
    } else if (next) {
      next();
    }
  }
  bool IsMovingByEvent() const override { return bustshots_ && bustshots_->IsMovingByEvent(); }
  bool MovingByLastEvent() const override { return bustshots_ && bustshots_->MovingByLastEvent(); }
  void LastEventSkip() override {
    if (bustshots_) bustshots_->LastEventSkip();
  }

 private:
  ADV::Stage::SceneManager& scene_;
  ADV::Stage::BustshotManager* bustshots_;
};

}  // namespace ADV::Screens
