/*
 * Five literal replacements run in order over a copy of the message, each seeing the result of the
 * one before.
 */
#include "script/message_markup.h"

namespace ADV::Common {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Resuming after the inserted text keeps "<color=#", which itself contains "<c", from matching
  // forever.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string ConvertMessageMarkup(std::string_view message) {
  std::string text(message);
  ReplaceAll(text, "\\n", "\n");
  ReplaceAll(text, "<T 0>", "");
  ReplaceAll(text, "<c", "<color=#");
  ReplaceAll(text, "</c>", "</color>");
  ReplaceAll(text, " ", "\u3000");
  return text;
}

}  // namespace ADV::Common
