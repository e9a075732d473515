// Substring search for short patterns in UTF-8 text. The script formats search for
// multi-byte brackets in Japanese text, where a pattern's first byte (0xE3) starts almost
// every character, so a first-byte search degenerates; this one compares three bytes a
// position, sixteen positions a step.
#pragma once

#include <cstddef>
#include <string_view>

namespace Engine::TextSearch {

// Index of the first occurrence of `pattern` at or after `from`, or npos.
std::size_t Find(std::string_view text, std::string_view pattern, std::size_t from = 0);

}  // namespace Engine::TextSearch
