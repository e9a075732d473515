// Colour tags of message text as the letter-by-letter reveal reads them. Only a whole pair
// "<color=#RRGGBB>…</color>" is a tag here; anything else (other digit counts, a tag left
// open, nested tags) stays in the text as letters. The writers wrap letters in tags so that
// a letter '<' can never join its neighbours into a tag that hides or recolours text.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace ADV::Manager {

class ColorTagText {
 public:
  struct Stripped {
    std::string text;                   // without the tag pairs
    std::map<int, std::string> colors;  // code point index in `text` -> "#RRGGBB" as written
  };
  static Stripped Strip(std::string_view message);

  // "<color=" + colour + ">" + letters + "</color>", each '<' in a wrapper of its own.
  static void AppendColored(std::string& out, std::string_view colour, std::string_view letters);
  // One letter without a tag; a '<' is wrapped in `colour` all the same.
  static void AppendBare(std::string& out, std::string_view colour, std::string_view letter);
  // "#RRGGBB", each channel times 255 and truncated; upper case unless asked otherwise.
  static std::string Hex(Engine::Color color, bool lowerCase = false);
  // Byte offset of every code point of `text`, and its size at the end.
  static std::vector<std::size_t> LetterOffsets(std::string_view text);
};

}  // namespace ADV::Manager
