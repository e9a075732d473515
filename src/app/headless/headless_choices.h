// The answer buttons of a headless run: a choice is offered to the trace, and answered by
// the input file's `choose N` or, in auto play, with answer 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interpreter/game_screen_services.h"

namespace App {

class HeadlessChoices : public ADV::Manager::IChooseManager {
 public:
  using Listener = std::function<void(const std::vector<std::string>& labels, int taken)>;
  // `listener` hears each offer (taken -1) and each answer.
  explicit HeadlessChoices(Listener listener) : listener_(std::move(listener)) {}

  void Open(const std::vector<std::string>& labels, std::function<void(int)> chosen) override;
  void Close() override;
  bool IsOpen() const override { return open_; }

  // The player releases answer button `n`; false when no such button is shown.
  bool Choose(int n) override;
  const std::vector<std::string>& Labels() const { return labels_; }

 private:
  Listener listener_;
  std::vector<std::string> labels_;
  std::function<void(int)> chosen_;
  bool open_ = false;
};

}  // namespace App
