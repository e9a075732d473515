// The message window of a headless run: it shows a text at once and remembers what it was
// asked to show, for the trace and the state dump.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/game_screen_services.h"

namespace App {

// Nothing here takes frames: showing, hiding and setting a text finish inside the call, and a
// given `next` runs before it returns.
class HeadlessWindow : public ADV::Manager::IWindowManager {
 public:
  using MessageListener = std::function<void(const std::string& name, const std::string& text)>;
  explicit HeadlessWindow(MessageListener onMessage) : onMessage_(std::move(onMessage)) {}

  void Show() override { shown_ = true; }
  bool IsShowing() const override { return shown_; }
  bool IsOpaque() const override { return true; }
  void SetTextsAlpha(float alpha) override { textsAlpha_ = alpha; }
  // The alpha is 0 before `next` runs, so a ShowTexts made from inside the callback is not
  // overwritten. An empty callback is allowed.
  void HideTexts(ADV::Manager::Action next) override {
    textsAlpha_ = 0;
    if (next) next();
  }
  void ShowTexts() override { textsAlpha_ = 1; }
  float TextsAlpha() const { return textsAlpha_; }
  void Hide(float seconds, ADV::Manager::Action next, bool temporary = false) override;
  // Pairs are kept in call order, duplicates included; a state dump without a view lists them as
  // `ruby`.
  void RegisterRubyPair(const std::string& word, const std::string& kana) override {
    rubyPairs_.emplace_back(word, kana);
  }
  const std::vector<std::pair<std::string, std::string>>& RubyPairs() const { return rubyPairs_; }
  void SetMessage(const std::string& name, const std::string& text, bool isRead,
                  bool isContinue, bool isClickWait) override;
  std::string ShownName() const override { return name_; }
  void ShowMessageTexts() override { shown_ = true; }
  // The whole text is there once SetMessage returns, so there is nothing left to reveal and
  // FinishText has no work.
  bool IsTextComplete() const override { return true; }
  void FinishText() override {}

  bool Shown() const { return shown_; }
  const std::string& Text() const { return text_; }

 private:
  // May be empty; SetMessage tests it before the call.
  MessageListener onMessage_;
  std::string name_;
  std::string text_;
  // The isContinue of the last SetMessage, which decides whether the next text is appended or
  // replaces the old one.
  bool continuing_ = false;
  bool shown_ = false;
  std::vector<std::pair<std::string, std::string>> rubyPairs_;
  float textsAlpha_ = 1;
};

}  // namespace App
