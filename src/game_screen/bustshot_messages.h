// The character sprites as the interpreter's message receiver: the stage knows nothing of the
// interpreter, so the game screen tells the sprites when a message starts and when it is left.
#pragma once

#include "interpreter/message_receiver.h"
#include "stage/bustshot_manager.h"

namespace ADV::Screens {

class BustshotMessages final : public ADV::Commands::IMessageReceiver {
 public:
  explicit BustshotMessages(const ADV::Stage::BustshotManager& bustshots) : bustshots_(bustshots) {}
  void OnMessageShow() override { bustshots_.OnMessageShow(); }
  void OnMessageNext() override { bustshots_.OnMessageNext(); }

 private:
  const ADV::Stage::BustshotManager& bustshots_;
};

}  // namespace ADV::Screens
