// The screen host as the game screen sees it: every request goes on to the host it was given,
// and the game screen's own unload is remembered, for that is where a run ends.
#pragma once

#include "interpreter/game_screen_services.h"

namespace ADV::Screens {

class ClosingScreenHost final : public ADV::Manager::IScreenHost {
 public:
  static constexpr std::string_view kGameScreen = "ADV";
  explicit ClosingScreenHost(ADV::Manager::IScreenHost& host) : host_(host) {}

  void LoadScene(std::string_view name) override { host_.LoadScene(name); }
  void UnloadScene(std::string_view name) override {
    if (name == kGameScreen) closed_ = true;
    host_.UnloadScene(name);
  }
  void KeepScreenOn(bool on) override { host_.KeepScreenOn(on); }
  void TakeScreenShot(std::function<void(std::vector<std::uint8_t>)> done) override {
    host_.TakeScreenShot(std::move(done));
  }

  bool Closed() const { return closed_; }

 private:
  ADV::Manager::IScreenHost& host_;
  bool closed_ = false;
};

}  // namespace ADV::Screens
