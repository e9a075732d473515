// `message`: one spoken or narrated line. It marks the line as read, converts the inline
// markup, logs the line, hands it to the message window and decides how the script goes
// on: at once during a rebuild, after the skip frames, by itself in auto mode, or at a tap.
#pragma once

#include <string>

#include "commands/simple_command.h"

namespace ADV::Commands {

class Message : public NamedCommand<1> {
 public:
  Message() : NamedCommand<1>({"message"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // The script's markup in the form the text display reads.
  static std::string ConvertMarkup(std::string_view message);
  void OnMessageShow() const;
  void OnNextMessage() const;

 private:
  bool MarkAsRead(int lineNumber);
  void Advance(int skip, bool continues, bool clickWait, std::size_t characters, Next next);
  void Finish(const Next& next);

  Engine::Rx::Subscription taps_;
  Engine::Rx::Subscription frames_;
};

}  // namespace ADV::Commands
