// The answer buttons of the game screen as the trace sees them: every offer and every answer
// of the buttons it wraps, whichever way the answer came (a tap, a key, the input script).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interpreter/game_screen_services.h"

namespace ADV::Screens {

class TracingChoices final : public ADV::Manager::IChooseManager {
 public:
  using Listener = std::function<void(const std::vector<std::string>& labels, int taken)>;
  TracingChoices(ADV::Manager::IChooseManager& inner, Listener listener)
      : inner_(inner), listener_(std::move(listener)) {}

  void Open(const std::vector<std::string>& labels, std::function<void(int)> chosen) override {
    if (listener_) listener_(labels, -1);
    inner_.Open(labels, [this, labels, chosen = std::move(chosen)](int n) {
      if (listener_ && n >= 0 && n < static_cast<int>(labels.size())) listener_(labels, n);
      chosen(n);
    });
  }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  int MaxChooseCount() const override { return inner_.MaxChooseCount(); }
  bool Choose(int n) override { return inner_.Choose(n); }

 private:
  ADV::Manager::IChooseManager& inner_;
  Listener listener_;
};

}  // namespace ADV::Screens
