/*
 * Builds expression trees from tokens by operator precedence, with one stack each for values,
 * operators and open brackets. Feed takes the tokens in order: an operator first reduces those on
 * the stack that bind before it, and a closing bracket finishes its group down to the stack
 * heights recorded when it opened. Finish closes what is still open and hands over the trees with
 * the arena that holds their nodes, so a builder serves one run. The Generate overloads turn
 * exceptions into an empty result; GenerateInternal lets them through.
 */
#include "expr/ast_builder.h"

#include <exception>
#include <utility>

#include "expr/ast_node.h"
#include "expr/node_arena.h"
#include "expr/operators.h"
#include "expr/parse_exception.h"
#include "expr/token_type_extensions.h"
#include "expr/tokenizer.h"

namespace Tarvexa::Internal {

using Tarvexa::Types::CompilerToken;
using Tarvexa::Types::SyntaxForest;
using Tarvexa::Types::TokenType;
using Types::Associativity;
using Types::ASTNode;
using Types::Operators;
namespace Ext = Extensions;

namespace {

constexpr char kIndexerError[] = "Indexer should be one token.";
constexpr char kArrayError[] = "Array elements must be delimitered ','.";
constexpr char kErrorText[] = "*ERROR*";

}  // namespace

ASTBuilder::ASTBuilder() : arena_(std::make_shared<Types::NodeArena>()) {
  values_.reserve(16);
  operators_.reserve(16);
  groups_.reserve(4);
}

ASTBuilder::~ASTBuilder() = default;

std::optional<SyntaxForest> ASTBuilder::Generate(std::span<const CompilerToken> list) {
  try {
    return GenerateInternal(list);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<SyntaxForest> ASTBuilder::Generate(Tokenizer& tokenizer, bool errorRecovery) {
  try {
    return GenerateInternal(tokenizer, errorRecovery);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

SyntaxForest ASTBuilder::GenerateInternal(std::span<const CompilerToken> list) {
  ASTBuilder builder;
  // Feed may rewrite its token and moves from it, so it gets a copy of the caller's.
  for (const CompilerToken& token : list) builder.Feed(CompilerToken(token));
  return builder.Finish();
}

SyntaxForest ASTBuilder::GenerateInternal(Tokenizer& tokenizer, bool errorRecovery) {
  ASTBuilder builder;
  while (auto token = tokenizer.Next(errorRecovery)) builder.Feed(std::move(*token));
  return builder.Finish();
}

void ASTBuilder::Feed(Token&& token) {
  // Has to run before the type is read, because it can change a binary sign into a unary one.
  ResolveSign(token);
  const TokenType type = token.Type();
  if (prev_ && Ext::IsSymbol(*prev_) && Ext::IsSymbol(type)) {
    StartNextExpression(std::move(token));
    return;
  }
  // Dispatch needs the type of the token before this one, so the old value is taken out as the new
  // one goes in. pendingBinary_ keeps its old value during the call, where the closers and
  // separators still consult it.
  const std::optional<TokenType> prev = std::exchange(prev_, type);
  pendingBinary_ = Dispatch(std::move(token), prev);
}

void ASTBuilder::ResolveSign(Token& token) const {
  // A sign at the start or after an operator is a sign, not a subtraction. After '(',
  // '[', '{' or a value it stays binary, so `(-x)` is Minus(Nop, x).
  const TokenType type = token.Type();
  if ((type != TokenType::Plus && type != TokenType::Minus) || (prev_ && !Ext::IsOperator(*prev_)))
    return;
  const TokenType sign = type == TokenType::Plus ? TokenType::UnaryPlus : TokenType::UnaryMinus;
  token = token.Value() ? Token(sign, *token.Value(), token.Position(), token.Length())
                        : Token(sign, token.Position(), token.Length());
}

void ASTBuilder::StartNextExpression(Token&& token) {
  // Two values in a row: the first expression is complete. The value that opens the
  // next one does not count as its predecessor, so `x = 1` (a stray '=' kept as a
  // symbol) gives the two trees x and 1.
  EndExpression();
  // EndExpression has also finished any open brackets and emptied the stacks, so this value lies
  // at the bottom.
  PushValue(std::move(token));
  prev_.reset();
  pendingBinary_ = false;
}

bool ASTBuilder::Dispatch(Token&& token, std::optional<TokenType> prev) {
  switch (token.Type()) {
    case TokenType::OpenBracket: OpenParen(token, prev); return false;
    // An opening bracket just before means empty parentheses, which CloseParen treats specially
    // for calls.
    case TokenType::CloseBracket: CloseParen(token, prev == TokenType::OpenBracket); return false;
    case TokenType::IndexerStart: OpenGroup(GroupKind::Indexer, std::move(token)); return false;
    case TokenType::IndexerEnd: CloseIndexer(token); return false;
    case TokenType::ArrayStart: OpenGroup(GroupKind::Array, std::move(token)); return false;
    case TokenType::ArrayEnd: CloseArray(); return false;
    default: break;
  }
  const TokenType type = token.Type();
  // A comma separates elements only directly inside braces. In `{f(1, 2)}` the innermost group is
  // the parenthesis, so the comma goes on to the operator test.
  if (type == TokenType::ArrayDelimiter && InnermostIs(GroupKind::Array)) {
    PushSeparator(std::move(token));
    return false;
  }
  if (Ext::IsOperator(type)) {
    PushOperator(std::move(token));
    return Ext::IsBinaryOperator(type);
  }
  PushValue(std::move(token));
  return false;
}

SyntaxForest ASTBuilder::Finish() {
  EndExpression();
  // Input that gave no tree still yields one: a Nop with the error text at position -1.
  if (trees_.empty())
    trees_.push_back(&arena_->Make(CompilerToken(TokenType::Nop, kErrorText, -1, 0)));
  // The trees point into the arena, so both move out together, and this builder can make no more
  // nodes.
  return SyntaxForest(std::move(arena_), std::move(trees_));
}

void ASTBuilder::PushValue(Token&& token) {
  values_.push_back({&arena_->Make(std::move(token)), false});
}

// Stands in for an operand that is missing; its length is 0.
ASTNode* ASTBuilder::MakeNop(int position) {
  return &arena_->Make(CompilerToken(TokenType::Nop, position, 0));
}

void ASTBuilder::PushOperator(Token&& token) {
  const TokenType type = token.Type();
  const int priority = Operators::Priority(type);
  // Operators outside the innermost open bracket must wait until it closes.
  const std::size_t floor = OpFloor();
  while (operators_.size() > floor) {
    const TokenType top = operators_.back()->Token().Type();
    const int topPriority = Operators::Priority(top);
    // A smaller number binds tighter. In `a - b - c` the priorities are equal and the top groups
    // to the left, so the loop goes on and the first minus is reduced. With a top that groups to
    // the right, equal priorities stop it, and `a => b => c` nests to the right.
    const bool stop = Operators::AssociativityOf(top) == Associativity::LeftToRight
                          ? priority < topPriority
                          : topPriority >= priority;
    if (stop) break;
    Reduce();
  }
  ASTNode& node = arena_->Make(std::move(token));
  operators_.push_back(&node);
  // The placeholder stands where a left operand would, so that the operand that
  // follows ends on top of it.
  if (Ext::IsUnaryOperator(type)) values_.push_back({MakeNop(node.Token().Position()), false});
}

void ASTBuilder::SupplyMissingOperand() {
  // `a ==` and `(a +)`: the operator gets an absent right operand instead of taking
  // its left one for the right.
  if (!pendingBinary_) return;
  pendingBinary_ = false;
  PushAbsent();
}

// Takes the top operator and up to two values, and pushes the operator's node back as a value for
// the operator below it.
void ASTBuilder::Reduce() {
  ASTNode* op = operators_.back();
  operators_.pop_back();
  const std::size_t floor = ValueFloor();
  const int position = op->Token().Position();
  auto pop = [&](ASTNode*& out) {
    // Operands outside the current bracket or element are out of reach; a Nop replaces them.
    if (values_.size() <= floor) return false;
    out = values_.back().node;
    values_.pop_back();
    return true;
  };
  ASTNode* right = nullptr;
  ASTNode* left = nullptr;
  // The right operand was pushed last, so it comes off first. In `a - !b` the values are a,
  // placeholder, b: reducing `!` removes b and the placeholder and leaves a for the minus.
  const bool hasRight = pop(right);
  const bool hasLeft = pop(left);
  if (Ext::IsUnaryOperator(op->Token().Type())) {
    op->SetLeft(hasRight ? right : MakeNop(position));  // `left` was the placeholder
  } else {
    op->SetLeft(hasLeft ? left : MakeNop(position));
    op->SetRight(hasRight ? right : MakeNop(position));
  }
  values_.push_back({op, false});
}

void ASTBuilder::ReduceDownTo(std::size_t opFloor) {
  while (operators_.size() > opFloor) Reduce();
}

// The bracket's own node lies in the value stack just below the group's floor, so operators inside
// cannot take it as an operand. In `a[`, a is slot 0, the marker 1 and the floor 2.
void ASTBuilder::OpenGroup(GroupKind kind, Token&& token) {
  const std::size_t marker = values_.size();
  PushValue(std::move(token));
  groups_.push_back({kind, false, marker, marker + 1, operators_.size()});
  ++openCount_[static_cast<std::size_t>(kind)];
}

// A parenthesis after a symbol or property access is a call. The InvokeMethod operator is pushed
// before the group records its operator floor, so closing the group leaves it on the stack: `f(x)`
// becomes InvokeMethod(f, x) only when that operator is reduced later.
void ASTBuilder::OpenParen(const Token& token, std::optional<TokenType> prev) {
  const bool call = prev == TokenType::Symbol || prev == TokenType::PropertyAccess;
  if (call) PushOperator(Token(TokenType::InvokeMethod, token.Position(), 0));
  groups_.push_back({GroupKind::Paren, call, 0, values_.size(), operators_.size()});
  ++openCount_[static_cast<std::size_t>(GroupKind::Paren)];
}

void ASTBuilder::PushSeparator(Token&& token) {
  SupplyMissingOperand();
  ReduceDownTo(groups_.back().opFloor);
  values_.push_back({&arena_->Make(std::move(token)), true});
  // Raising the floor shuts off the finished elements: in `{1, * 2}` the star gets a Nop on its
  // left, not the 1.
  groups_.back().valueFloor = values_.size();
}

bool ASTBuilder::CloseInnerGroupsUpTo(GroupKind kind) {
  // Without this check the loop below could run past the last group.
  if (openCount_[static_cast<std::size_t>(kind)] == 0) return false;
  // A closer also closes the brackets left open inside it, as the end of the text does.
  while (groups_.back().kind != kind) FinishGroup();
  return true;
}

void ASTBuilder::CloseParen(const Token& token, bool directlyAfterOpen) {
  SupplyMissingOperand();
  if (!CloseInnerGroupsUpTo(GroupKind::Paren)) {
    ReduceDownTo(OpFloor());  // an unmatched ')' only ends what precedes it
    return;
  }
  const bool call = groups_.back().isCall;
  FinishGroup();
  // `f()` gets a Nop as its argument; otherwise the call would take f as its right operand.
  if (call && directlyAfterOpen) values_.push_back({MakeNop(token.Position()), false});
}

void ASTBuilder::CloseIndexer(const Token& token) {
  // Directly inside the indexer nothing is supplied, because BuildIndexer rejects an operator left
  // there, as in `a[1+]`.
  if (!InnermostIs(GroupKind::Indexer)) SupplyMissingOperand();
  if (!CloseInnerGroupsUpTo(GroupKind::Indexer)) ThrowIndexerError(token.Position());
  FinishGroup();
}

void ASTBuilder::CloseArray() {
  SupplyMissingOperand();
  if (!CloseInnerGroupsUpTo(GroupKind::Array)) return;  // an unmatched '}' is ignored
  FinishGroup();
}

void ASTBuilder::FinishGroup() {
  // Copied because its kind is still needed after the group has been popped. The pop comes after
  // the building, since BuildIndexer looks for the enclosing group one below the top.
  const Group group = groups_.back();
  switch (group.kind) {
    case GroupKind::Paren:
      ReduceDownTo(group.opFloor);
      groups_.pop_back();
      break;
    case GroupKind::Indexer:
      BuildIndexer(group);
      groups_.pop_back();
      break;
    case GroupKind::Array:
      ReduceDownTo(group.opFloor);
      BuildArray(group);
      groups_.pop_back();
      break;
  }
  --openCount_[static_cast<std::size_t>(group.kind)];
}

// Reports the position of the value on top within the current group, or the fallback when there is
// none.
void ASTBuilder::ThrowIndexerError(int fallbackPosition) const {
  const std::size_t floor = ValueFloor();
  const ASTNode* top = values_.size() > floor ? values_.back().node : nullptr;
  throw ParseException(kIndexerError, top != nullptr ? top->Token().Position() : fallbackPosition);
}

void ASTBuilder::BuildIndexer(const Group& group) {
  ASTNode* marker = values_[group.marker].node;
  // The index is not reduced first: it must be a single value right above the '[', with
  // no operator left inside the brackets (`a[-1]` would otherwise index a by 1).
  if (values_.size() != group.valueFloor + 1 || values_.back().node == nullptr ||
      operators_.size() != group.opFloor)
    ThrowIndexerError(marker->Token().Position());
  ASTNode* index = values_.back().node;
  // The value below the '[' is the target only if it belongs to the same enclosing bracket and
  // element. In `{a, [1]}` the marker is slot 3 and the outer floor is 3 too, so the comma is not
  // taken and the target becomes a Nop.
  const std::size_t outerFloor =
      groups_.size() >= 2 ? groups_[groups_.size() - 2].valueFloor : 0;
  std::size_t keep = group.marker;
  ASTNode* target = nullptr;
  if (group.marker > outerFloor) {
    keep = group.marker - 1;
    target = values_[keep].node;
  }
  const int position = marker->Token().Position();
  marker->SetToken(Token(TokenType::IndexerNode, "[", position, marker->Token().Length()));
  marker->SetLeft(target != nullptr ? target : MakeNop(position));
  marker->SetRight(index);
  // Drops target, marker and index; the marker's node then returns as one value. For `a[1]`, slots
  // 0 to 2 shrink to one holding IndexerNode(a, 1).
  values_.resize(keep);
  values_.push_back({marker, false});
}

void ASTBuilder::BuildArray(const Group& group) {
  ASTNode* marker = values_[group.marker].node;
  // Both lists are members used again for each array. Inner arrays are complete before the outer
  // one gets here, so they cannot mix.
  elements_.clear();
  separators_.clear();
  bool afterElement = false;
  for (std::size_t i = group.marker + 1; i < values_.size(); ++i) {
    const Slot slot = values_[i];
    if (slot.separator) {
      // Surplus commas (`{1,,2}`, `{1,}`) separate nothing and are dropped.
      if (afterElement) separators_.push_back(slot.node);
      afterElement = false;
      continue;
    }
    ASTNode* element = slot.node != nullptr ? slot.node : MakeNop(marker->Token().Position());
    // `{(a) b}`: a value that neither a comma nor a new expression separated.
    if (afterElement) throw ParseException(kArrayError, element->Token().Position());
    elements_.push_back(element);
    afterElement = true;
  }
  const int position = marker->Token().Position();
  marker->SetToken(Token(TokenType::ArrayNode, "{", position, marker->Token().Length()));
  if (!elements_.empty()) {
    // Right-nested: {1, 2, 3} is ArrayDelimiter(1, ArrayDelimiter(2, 3)).
    const Tarvexa::Types::IASTNode* chain = elements_.back();
    // Each element but the last has a kept comma at the same index, since two elements without one
    // have thrown above. For three elements i runs 1, 0; for one the loop is skipped and the
    // element itself is the chain.
    for (std::size_t i = elements_.size() - 1; i-- > 0;) {
      separators_[i]->SetLeft(elements_[i]);
      separators_[i]->SetRight(chain);
      chain = separators_[i];
    }
    marker->SetLeft(chain);
    marker->SetRight(MakeNop(position));
  }
  values_.resize(group.marker);
  values_.push_back({marker, false});
}

void ASTBuilder::EndExpression() {
  SupplyMissingOperand();
  while (!groups_.empty()) FinishGroup();
  // With all groups finished, no floor is left to hold back the remaining operators.
  while (!operators_.empty()) {
    // A lone value left for an operator is its left operand, not its right.
    if (values_.size() == 1) PushAbsent();
    Reduce();
  }
  // Input that left no value adds no tree; a null node on top is replaced by a Nop at position -1.
  if (!values_.empty()) {
    ASTNode* top = values_.back().node;
    trees_.push_back(top != nullptr ? top : MakeNop(-1));
  }
  values_.clear();
}

}  // namespace Tarvexa::Internal
