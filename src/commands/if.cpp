/*
 * Decides whether the block after an `if` runs. The text after the keyword is compiled to a tree,
 * or taken from the cache, and the tree is evaluated from the leaves up, with the first error
 * passed unchanged to the top. With lflg[3] at 1 and lwrk[2] at 4, `lflg[3] == 1 && lwrk[2] >= 5`
 * becomes true && false, so the parser jumps ahead before the script continues.
 */
#include "commands/if.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/unicode_text.h"
#include "expr/filter_compiler.h"

namespace ADV::Commands {

using Tarvexa::Types::IASTNode;
using Tarvexa::Types::TokenType;

namespace {

constexpr int kMaxDepth = 2000;  // deeper trees would exhaust the stack; no script needs them

If::Result Fail(std::string message) { return If::Result{std::monostate{}, std::move(message)}; }

// Brings both integer types to one for ordering and indexing. An unsigned value above INT64_MAX, a
// double, a string or a boolean gives no integer.
std::optional<std::int64_t> AsInteger(const If::Value& value) {
  if (const auto* v = std::get_if<std::int64_t>(&value)) return *v;
  if (const auto* v = std::get_if<std::uint64_t>(&value)) {
    if (*v <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(*v);
  }
  return std::nullopt;
}

std::optional<bool> AsBool(const If::Value& value) {
  if (const auto* v = std::get_if<bool>(&value)) return *v;
  return std::nullopt;
}

std::optional<bool> Compare(TokenType type, std::int64_t a, std::int64_t b) {
  switch (type) {
    case TokenType::GreaterThanEquals: return a >= b;
    case TokenType::GreaterThan: return a > b;
    case TokenType::LessThanEquals: return a <= b;
    case TokenType::LessThan: return a < b;
    default: return std::nullopt;
  }
}

}  // namespace

// A condition that fails to compile is cached as an empty entry, so it is not parsed again. The
// returned pointer lasts only until the cache is next cleared: use it at once and do not store it.
const Tarvexa::Types::SyntaxForest* If::Compiled(std::string_view condition) const {
  std::string key(condition);
  auto it = compiled_.find(key);
  if (it == compiled_.end()) {
    if (compiled_.size() >= kCacheLimit) compiled_.clear();
    it = compiled_.emplace(std::move(key), Tarvexa::FilterCompiler::Parse(condition)).first;
  }
  return it->second ? &*it->second : nullptr;
}

If::Result If::Evaluate(std::string_view condition) const {
  const Tarvexa::Types::SyntaxForest* forest = Compiled(condition);
  if (!forest) return Fail("the condition does not compile");
  return Eval(&forest->First());
}

If::Result If::Eval(const IASTNode* node) const { return Eval(node, 0); }

// Both sides are evaluated before the operator is looked at, so && and || do not short-circuit: an
// error on the right makes the condition fail even if the left side is already false. An absent
// child gives an empty value without an error, which lets leaves and one-sided operators pass
// through here.
If::Result If::Eval(const IASTNode* node, int depth) const {
  if (!node) return Result{};
  if (depth > kMaxDepth) return Fail("the condition is nested too deeply");
  const Result left = Eval(node->Left(), depth + 1);
  if (left.error) return left;
  const Result right = Eval(node->Right(), depth + 1);
  if (right.error) return right;
  const auto& token = node->Token();
  if (token.IsSymbol()) return EvalLeaf(*node);
  // For `lflg[3]` the left child gives the name `lflg` and the right one the index 3. The value
  // read is widened to 64 bits so that it has the same type as an integer literal and == can match
  // them.
  if (token.Type() == TokenType::IndexerNode) {
    const auto* name = std::get_if<std::string>(&left.value);
    const auto index = AsInteger(right.value);
    if (!name || !index) return Fail("Not supported: " + token.ToString());
    const auto value = Manager().Parser().GetValueFromName(*name, static_cast<int>(*index));
    if (!value) return Fail("unknown variable " + *name);
    return Result{static_cast<std::int64_t>(*value), std::nullopt};
  }
  if (!token.IsOperator()) return Fail("Not supported: " + token.ToString());
  if (!token.IsBooleanOperator()) return Fail("If evaluator not supported Arithmetic Operators.");
  return EvalOperator(*node, left.value, right.value);
}

If::Result If::EvalLeaf(const IASTNode& node) const {
  const auto& token = node.Token();
  const std::string_view text = token.ValueText();
  switch (token.Type()) {
    // A bare name is not looked up as a variable; it stays text, which is what the indexer needs
    // for its left side.
    case TokenType::Symbol:
    case TokenType::String: return Result{std::string(text), std::nullopt};
    case TokenType::Double:
      if (const auto v = Engine::NumberText::ParseDouble(text)) return Result{*v, std::nullopt};
      break;
    case TokenType::Long:
      if (const auto v = Engine::NumberText::ParseInt64(text)) return Result{*v, std::nullopt};
      break;
    case TokenType::ULong:
      if (const auto v = Engine::NumberText::ParseUInt64(text)) return Result{*v, std::nullopt};
      break;
    case TokenType::Bool:
      if (const auto v = Engine::NumberText::ParseBool(text)) return Result{*v, std::nullopt};
      break;
    case TokenType::Null: return Result{};
    default: break;
  }
  return Fail("Not supported: " + token.ToString());
}

If::Result If::EvalOperator(const IASTNode& node, const Value& left, const Value& right) const {
  const auto& token = node.Token();
  const TokenType type = token.Type();
  switch (type) {
    // Variants are equal only if they hold the same type, so comparing 5 with 5.0 or with `true`
    // gives false, not an error. The ordering operators below do report operands that are not
    // integers.
    case TokenType::Equals: return Result{left == right, std::nullopt};
    case TokenType::NotEquals: return Result{left != right, std::nullopt};
    case TokenType::And:
    case TokenType::Or: {
      const auto a = AsBool(left);
      const auto b = AsBool(right);
      if (!a || !b) break;
      return Result{type == TokenType::And ? (*a && *b) : (*a || *b), std::nullopt};
    }
    // The operand of a negation is the left child; the right one is ignored.
    case TokenType::Not:
      if (const auto a = AsBool(left)) return Result{!*a, std::nullopt};
      break;
    case TokenType::GreaterThanEquals:
    case TokenType::GreaterThan:
    case TokenType::LessThanEquals:
    case TokenType::LessThan: {
      const auto a = AsInteger(left);
      const auto b = AsInteger(right);
      if (!a || !b) break;
      return Result{*Compare(type, *a, *b), std::nullopt};
    }
    default: return Fail("Implement Needed: " + token.ToString());
  }
  return Fail("the operands of " + token.ToString() + " are not of the right type");
}

void If::Call(const ScriptCommand& command, Next next, int) {
  const std::string_view line = command.line;
  const std::string_view condition =
      Engine::UnicodeText::Trim(line.size() >= 2 ? line.substr(2) : std::string_view());
  const Result result = Evaluate(condition);
  // A condition that evaluates without error can still lack a truth value: `if lflg[1]` gives an
  // integer, which is logged and taken as false even when it is 1.
  const bool* truth = std::get_if<bool>(&result.value);
  if (result.error || !truth) {
    Engine::Log::At(Engine::Log::Level::Error, Manager().Where(command.lineNumber),
                    "`" + std::string(condition) + "`: " +
                       result.error.value_or("the condition is not true or false") +
                       "; taken as false");
  }
  // The jump has to be made before next(), which continues from wherever the parser then stands.
  if (!truth || !*truth) Manager().Parser().JumpToLabel("endif", true);
  next();
}

}  // namespace ADV::Commands
