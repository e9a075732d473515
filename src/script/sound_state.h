// What a save remembers of the music and of the stream effect: the file and whether it was
// paused, enough to start the same sound again when the save is loaded.
#pragma once

#include <string>

namespace ADV::Manager {

struct SoundState {
  std::string FileName;
  bool IsPause = false;
  bool operator==(const SoundState&) const = default;
};

struct BGMState {
  std::string FileName;
  bool IsPause = false;
  bool operator==(const BGMState&) const = default;
};

}  // namespace ADV::Manager
