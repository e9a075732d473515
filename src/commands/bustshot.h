// `bustshot` and `sprite`: one line shows, moves, erases, hops, shakes or changes the layers of
// one character sprite over time. "<n" and ">n" move a shown sprite to x = -n or n, "^n" and
// "_n" hop it n units up or down; "erase", "quake", "quakestop" and "change" are the other verbs,
// and any other first token shows or moves it. Durations are 0 while skipping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands {

class Bustshot : public NamedCommand<2> {
 public:
  Bustshot() : NamedCommand<2>({"bustshot", "sprite"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // The whole command on a pool; `seenImages` (may be null) collects first layer names.
  static void Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& command, Next next, int skip,
                  std::vector<std::string>* seenImages);

  // The pictures a line shows (its layers), as written: a verb that shows none gives none.
  static std::vector<std::string> PicturesOf(const ScriptCommand& command);

  // The skip value of the command being handled.
  static inline int Skip = -1;

 private:
  using Controller = ADV::Stage::BustshotController;
  // "<n", ">n", "^n", "_n" rewritten as the move or hop they stand for; false when the target is
  // hidden (the line then only continues).
  static bool ExpandShorthand(const Controller& target, ScriptCommand& command, std::string_view& subAction);
  static void Dispatch(Controller& target, const ScriptCommand& command, std::string_view subAction, Next next,
                       std::vector<std::string>* seenImages);
  static void Update(Controller& target, const ScriptCommand& command, Next next, std::vector<std::string>* seen);
  static void Erase(Controller& target, const ScriptCommand& command, Next next);
  static void Quake(Controller& target, const ScriptCommand& command, Next next);
  static void Hop(Controller& target, const ScriptCommand& command, Next next);
  static void Change(Controller& target, const ScriptCommand& command, Next next);
  static Controller::Placement StartValues(const Controller& target, const ScriptCommand& command);
  static float Duration(const ScriptCommand& command, float defaultMilliseconds);
};

}  // namespace ADV::Commands
