#include "app/headless/headless_choices.h"

namespace App {

void HeadlessChoices::Open(const std::vector<std::string>& labels, std::function<void(int)> chosen) {
  labels_ = labels;
  chosen_ = std::move(chosen);
  open_ = true;
  if (listener_) listener_(labels_, -1);
}

void HeadlessChoices::Close() {
  open_ = false;
  labels_.clear();
  chosen_ = nullptr;
}

bool HeadlessChoices::Choose(int n) {
  if (!open_ || n < 0 || n >= static_cast<int>(labels_.size())) return false;
  if (listener_) listener_(labels_, n);
  // The callback closes the choice, which drops it; keep it alive for the call.
  const std::function<void(int)> chosen = chosen_;
  chosen(n);
  return true;
}

}  // namespace App
