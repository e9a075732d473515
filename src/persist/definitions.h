// The configured tables about characters (pictures, names, voice-file patterns, flag numbers)
// and the labels of choices, with the look-ups the screens need. One instance, reachable
// through Instance while it exists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persist/definitions_config.h"
#include "persist/touch_state.h"

namespace Engine {
class Regex;
}

class Definitions {
 public:
  explicit Definitions(DefinitionsConfig config, const ITouchState* touchState = nullptr);
  ~Definitions();
  Definitions(const Definitions&) = delete;
  Definitions& operator=(const Definitions&) = delete;

  // The instance created last, or none once it is gone.
  static Definitions* Instance();

  // Picture names for now; the renderer turns them into sprites.
  const std::vector<std::string>& CharacterSpriteList() const { return config_.characterSpriteList; }
  const std::vector<std::string>& CharacterNameNumberList() const { return config_.characterNameNumberList; }
  const std::vector<std::string>& CharacterVoiceName() const { return config_.characterVoiceName; }
  const std::vector<int>& CharacterFlagNumberList() const { return config_.characterFlagNumberList; }
  const std::vector<std::string>& ChoiceNames() const { return config_.choiceNames; }

  // The picture of the character of that name; none when the name is not listed or the
  // character has no picture.
  std::optional<std::string_view> GetCharacterSprite(std::string_view characterName) const;
  // The number of the first character whose voice pattern matches somewhere in `fileName`;
  // -1 when none does. Empty patterns and patterns that do not compile match nothing.
  int GetCharacterNo(std::string_view fileName) const;
  // Pressure is usable when a finger is down on a device that reports pressure, and the touch
  // is indirect or its pressure is not the constant 1 of devices that only pretend.
  bool CanUseForceTouch() const;
  void TouchState(const ITouchState* touchState) { touchState_ = touchState; }

 private:
  DefinitionsConfig config_;
  std::vector<std::unique_ptr<Engine::Regex>> voicePatterns_;  // none for a pattern that failed
  const ITouchState* touchState_;
};
