// The contract of every command handler: it gets the command, the continuation and the
// skip value, and calls the continuation exactly once when the script may go on.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "script/script_command.h"

namespace ADV::Manager {
class ADVManager;
}

namespace ADV::Commands::Base {

using Next = std::function<void()>;

class ICommand {
 public:
  virtual ~ICommand() = default;
  // The keywords this handler serves; it is registered under each of them.
  virtual std::vector<std::string_view> CommandNames() const = 0;
  virtual void Call(const ADV::Common::ScriptCommand& command, Next next, int skip) = 0;

  ADV::Manager::ADVManager& Manager() const { return *manager_; }
  void Manager(ADV::Manager::ADVManager* manager) { manager_ = manager; }

 private:
  ADV::Manager::ADVManager* manager_ = nullptr;
};

}  // namespace ADV::Commands::Base
