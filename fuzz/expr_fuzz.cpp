// Feeds arbitrary bytes to the expression compiler: the strict tokenizer, the lenient
// compile and the text form of every tree. Besides memory errors it traps when a
// documented guarantee breaks: tokens in order and inside the text, token text valid
// UTF-8, lenient tokenizing never throwing, a successful compile never empty.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/utf8.h"
#include "expr/ast_builder.h"
#include "expr/filter_compiler.h"
#include "expr/parse_exception.h"
#include "expr/tokenizer.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckTokens(std::string_view text, bool errorRecovery) {
  const auto units = static_cast<int>(Engine::Utf8::Utf16Length(text));
  Tarvexa::Internal::Tokenizer tokenizer(text);
  int end = 0;
  try {
    while (auto token = tokenizer.Next(errorRecovery)) {
      Check(token->Position() >= end && token->Length() > 0);
      end = token->Position() + token->Length();
      Check(end <= units);
      Check(Engine::Utf8::IsValid(token->ValueText()));
    }
  } catch (const Tarvexa::ParseException& e) {
    Check(!errorRecovery);
    Check(e.Position() >= 0 && e.Position() <= units);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckTokens(text, false);
  CheckTokens(text, true);

  if (const auto forest = Tarvexa::FilterCompiler::Parse(text)) {
    Check(forest->Size() > 0);
    for (const auto* tree : *forest) Check(!tree->ToString().empty());
  }

  // The strict path through the builder must fail cleanly as well.
  Tarvexa::Internal::Tokenizer strict(text);
  if (const auto forest = Tarvexa::Internal::ASTBuilder::Generate(strict, false))
    for (const auto* tree : *forest) Check(!tree->Dump().empty());
  return 0;
}
