// `if CONDITION`: compiles the condition with the expression compiler and, when it is false,
// goes on after the matching `else` or `endif`. Conditions compare flag and work values
// with integers and combine comparisons with && and ||; anything else is reported and the
// condition counts as false, so a bad line never stops the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "commands/simple_command.h"
#include "expr/iast_node.h"
#include "expr/syntax_forest.h"

namespace ADV::Commands {

class If : public NamedCommand<1> {
 public:
  using Value = std::variant<std::monostate, std::string, double, std::int64_t, std::uint64_t, bool>;
  struct Result {
    Value value;
    std::optional<std::string> error;  // the construct that could not be evaluated
  };

  If() : NamedCommand<1>({"if"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // Evaluates one tree; variables are read through the interpreter's reader.
  Result Eval(const Tarvexa::Types::IASTNode* node) const;
  // The condition's truth, or the error that made it unusable.
  Result Evaluate(std::string_view condition) const;

 private:
  Result Eval(const Tarvexa::Types::IASTNode* node, int depth) const;
  Result EvalLeaf(const Tarvexa::Types::IASTNode& node) const;
  Result EvalOperator(const Tarvexa::Types::IASTNode& node, const Value& left,
                      const Value& right) const;
  const Tarvexa::Types::SyntaxForest* Compiled(std::string_view condition) const;

  // Conditions compiled once: a rebuild through a long script meets the same few again and
  // again. Bounded, so a generated script cannot grow it without end.
  static constexpr std::size_t kCacheLimit = 4096;
  mutable std::unordered_map<std::string, std::optional<Tarvexa::Types::SyntaxForest>> compiled_;
};

}  // namespace ADV::Commands
