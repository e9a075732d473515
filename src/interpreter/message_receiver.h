// Objects that want to know when a message starts and when the script moves on from it
// (character sprites end their timed layer changes there, the menu updates itself).
#pragma once

namespace ADV::Commands {

class IMessageReceiver {
 public:
  virtual ~IMessageReceiver() = default;
  virtual void OnMessageShow() = 0;
  virtual void OnMessageNext() = 0;
};

}  // namespace ADV::Commands
