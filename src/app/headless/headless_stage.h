// Background, film, sprites and choice box of a headless run, as far as the interpreter
// touches them so far: it records what it was asked.
#pragma once

#include <string>

#include "interpreter/game_screen_services.h"

namespace App {

class HeadlessStage : public ADV::Manager::IStage {
 public:
  void ResetBackground() override { background_.clear(); }
  void SetFilmTime(float time) override { filmTime_ = time; }
  void ExecuteBustshots(ADV::Manager::Action next) override {
    ++executes_;
    if (next) next();
  }
  bool IsMovingByEvent() const override { return false; }
  bool MovingByLastEvent() const override { return false; }
  void LastEventSkip() override {}

  const std::string& Background() const { return background_; }
  int Executes() const { return executes_; }

 private:
  std::string background_;
  float filmTime_ = 0;
  int executes_ = 0;
};

}  // namespace App
