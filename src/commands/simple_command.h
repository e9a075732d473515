// The shape shared by handlers whose whole work fits in one function: the keywords are a
// constant list and Call does the work and continues.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "interpreter/adv_manager.h"
#include "interpreter/icommand.h"

namespace ADV::Commands {

using ADV::Common::ScriptCommand;
using ADV::Commands::Base::Next;

template <std::size_t N>
class NamedCommand : public ADV::Commands::Base::ICommand {
 public:
  explicit constexpr NamedCommand(std::array<std::string_view, N> names) : names_(names) {}
  std::vector<std::string_view> CommandNames() const override {
    return {names_.begin(), names_.end()};
  }

 private:
  std::array<std::string_view, N> names_;
};

// A keyword with no effect on this platform: it only continues.
class NoEffectCommand : public NamedCommand<1> {
 public:
  explicit constexpr NoEffectCommand(std::string_view name) : NamedCommand<1>({name}) {}
  void Call(const ScriptCommand&, Next next, int) override { next(); }
};

}  // namespace ADV::Commands
