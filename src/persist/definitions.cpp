/*
 * Answers questions about characters from parallel tables, where one index stands for the same
 * character in each. The constructor compiles the voice patterns once, and the look-up by file
 * name then searches those compiled forms instead of the configured text. A process-wide pointer,
 * set on construction, leads to the instance made last.
 */
#include "persist/definitions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/regex.h"

namespace {

Definitions*& CurrentInstance() {
  static Definitions* instance = nullptr;
  return instance;
}

}  // namespace

Definitions::Definitions(DefinitionsConfig config, const ITouchState* touchState)
    : config_(std::move(config)), touchState_(touchState) {
  voicePatterns_.reserve(config_.characterVoiceName.size());
  for (std::size_t i = 0; i < config_.characterVoiceName.size(); ++i) {
    const std::string& pattern = config_.characterVoiceName[i];
    // A character without voices has no pattern; an empty one would match every file.
    if (pattern.empty()) {
      // The null holds the character's place, because the position in voicePatterns_ is the number
      // GetCharacterNo returns. With patterns {"", "a_"}, a file named "a_01" must give 1, not 0.
      voicePatterns_.push_back(nullptr);
      continue;
    }
    std::string error;
    std::unique_ptr<Engine::Regex> regex = Engine::Regex::TryCompile(pattern, &error);
    if (!regex) {
      Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{"game.json"},
                      "definitions.characterVoiceName[" + std::to_string(i) + "] (\"" + pattern +
                          "\") does not compile: " + error + "; it matches no voice");
    }
    voicePatterns_.push_back(std::move(regex));
  }
  CurrentInstance() = this;
}

Definitions::~Definitions() {
  // An older instance destroyed after a newer one was made must not clear the newer one's pointer.
  if (CurrentInstance() == this) CurrentInstance() = nullptr;
}

Definitions* Definitions::Instance() { return CurrentInstance(); }

std::optional<std::string_view> Definitions::GetCharacterSprite(std::string_view characterName) const {
  const auto& names = config_.characterNameNumberList;
  const auto found = std::find(names.begin(), names.end(), characterName);
  if (found == names.end()) return std::nullopt;
  const auto index = static_cast<std::size_t>(found - names.begin());
  // The two lists may differ in length: a name at index 3 with only three sprites has no picture.
  // The returned view points into config_, so it must not outlive this object.
  if (index >= config_.characterSpriteList.size() || config_.characterSpriteList[index].empty()) {
    return std::nullopt;
  }
  return config_.characterSpriteList[index];
}

int Definitions::GetCharacterNo(std::string_view fileName) const {
  for (std::size_t i = 0; i < voicePatterns_.size(); ++i) {
    if (voicePatterns_[i] && voicePatterns_[i]->Search(fileName)) return static_cast<int>(i);
  }
  return -1;
}

bool Definitions::CanUseForceTouch() const {
  if (touchState_ == nullptr || touchState_->TouchCount() <= 0 || !touchState_->PressureSupported()) {
    return false;
  }
  const TouchPoint first = touchState_->Touch(0);
  // On a direct touch, a pressure of 0.95 counts as the constant 1 and gives false, while 0.5
  // gives true.
  return !first.isDirect || std::fabs(first.pressure - 1.0f) >= 0.1f;
}
