// Builds expression trees from tokens with an operator-precedence (shunting-yard) pass:
// an operator stack, a value stack, and a stack of open brackets that bounds how far a
// reduction may reach. Consecutive expressions (`a b`) give one tree each. The pass is
// a loop over the tokens; nothing in it recurses, so input depth cannot exhaust the stack.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "expr/compiler_token.h"
#include "expr/syntax_forest.h"

namespace Tarvexa::Internal {

class Tokenizer;

namespace Types {
class ASTNode;
class NodeArena;
}  // namespace Types

class ASTBuilder {
 public:
  // The trees, or nothing when the tokens do not form trees (any error is swallowed).
  static std::optional<Tarvexa::Types::SyntaxForest> Generate(
      std::span<const Tarvexa::Types::CompilerToken> list);
  // Same, pulling the tokens from the tokenizer one at a time.
  static std::optional<Tarvexa::Types::SyntaxForest> Generate(Tokenizer& tokenizer,
                                                              bool errorRecovery);

  // As Generate, but a malformed input throws its ParseException.
  static Tarvexa::Types::SyntaxForest GenerateInternal(
      std::span<const Tarvexa::Types::CompilerToken> list);
  static Tarvexa::Types::SyntaxForest GenerateInternal(Tokenizer& tokenizer, bool errorRecovery);

  ASTBuilder(const ASTBuilder&) = delete;
  ASTBuilder& operator=(const ASTBuilder&) = delete;
  ~ASTBuilder();

 private:
  using Token = Tarvexa::Types::CompilerToken;
  using TokenType = Tarvexa::Types::TokenType;

  enum class GroupKind : std::uint8_t { Paren, Indexer, Array };
  static constexpr std::size_t kGroupKinds = 3;

  // An open bracket. Operators above opFloor and values above valueFloor belong to it;
  // an array moves its valueFloor past each ',' so that one element cannot reach into
  // the previous one.
  struct Group {
    GroupKind kind;
    bool isCall;             // the '(' of a method call
    std::size_t marker;      // value index of the '[' or '{' node
    std::size_t valueFloor;
    std::size_t opFloor;
  };

  // A value stack entry; node is null for an absent operand. Separators are the ','
  // between array elements, kept apart from ',' operators that already have operands.
  struct Slot {
    Types::ASTNode* node;
    bool separator;
  };

  ASTBuilder();
  void Feed(Token&& token);
  void ResolveSign(Token& token) const;
  void StartNextExpression(Token&& token);
  // Handles one token; true when it left a binary operator waiting for its operand.
  bool Dispatch(Token&& token, std::optional<TokenType> prev);
  Tarvexa::Types::SyntaxForest Finish();

  void PushValue(Token&& token);
  void PushAbsent() { values_.push_back({nullptr, false}); }
  Types::ASTNode* MakeNop(int position);
  void PushOperator(Token&& token);
  void SupplyMissingOperand();
  void Reduce();
  void ReduceDownTo(std::size_t opFloor);
  std::size_t ValueFloor() const { return groups_.empty() ? 0 : groups_.back().valueFloor; }
  std::size_t OpFloor() const { return groups_.empty() ? 0 : groups_.back().opFloor; }

  void OpenGroup(GroupKind kind, Token&& token);
  void OpenParen(const Token& token, std::optional<TokenType> prev);
  void PushSeparator(Token&& token);
  bool InnermostIs(GroupKind kind) const { return !groups_.empty() && groups_.back().kind == kind; }
  bool CloseInnerGroupsUpTo(GroupKind kind);
  void CloseParen(const Token& token, bool directlyAfterOpen);
  void CloseIndexer(const Token& token);
  void CloseArray();
  void FinishGroup();
  void BuildIndexer(const Group& group);
  void BuildArray(const Group& group);
  [[noreturn]] void ThrowIndexerError(int fallbackPosition) const;
  void EndExpression();

  std::shared_ptr<Types::NodeArena> arena_;
  std::vector<Slot> values_;
  std::vector<Types::ASTNode*> operators_;
  std::vector<Group> groups_;
  std::array<std::size_t, kGroupKinds> openCount_{};
  std::vector<const Tarvexa::Types::IASTNode*> trees_;
  std::vector<Types::ASTNode*> elements_;    // scratch of BuildArray
  std::vector<Types::ASTNode*> separators_;  // scratch of BuildArray
  std::optional<TokenType> prev_;            // previous token, none at an expression's start
  bool pendingBinary_ = false;               // the previous token was a binary operator
};

}  // namespace Tarvexa::Internal
