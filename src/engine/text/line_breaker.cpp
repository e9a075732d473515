/*
 * Asks ICU where a paragraph may be broken and reports the answers as code point indices. The
 * constructor makes the iterator; Opportunities points it at a UTF-16 copy of the text and
 * translates the boundaries back. The iterator holds its text and position between steps, so one
 * breaker cannot serve two threads at once.
 */
#include "engine/text/line_breaker.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "engine/core/log.h"

namespace Engine::Text {

struct LineBreaker::Impl {
  std::unique_ptr<icu::BreakIterator> iterator;
};

LineBreaker::LineBreaker() : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->iterator.reset(icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
  if (U_FAILURE(status)) {
    impl_->iterator.reset();
    Log::Warning(std::string("ICU line breaking is unavailable: ") + u_errorName(status));
  }
}

LineBreaker::~LineBreaker() = default;

std::vector<int> LineBreaker::Opportunities(std::u32string_view paragraph) {
  std::vector<int> out;
  const int count = static_cast<int>(paragraph.size());
  if (!impl_->iterator) {
    for (int i = 1; i < count; ++i) out.push_back(i);
    return out;
  }
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(paragraph.data()), count);
  // ICU counts UTF-16 units; map them back to code points as we walk.
  std::vector<int> unitToCodePoint(static_cast<std::size_t>(text.length()) + 1, 0);
  // For "a", a character beyond U+FFFF and "b", units 0, 1, 3 and 4 map to 0, 1, 2 and 3.
  for (int unit = 0, cp = 0; unit <= text.length(); ++cp) {
    unitToCodePoint[static_cast<std::size_t>(unit)] = cp;
    if (unit == text.length()) break;
    unit += U16_IS_LEAD(text.charAt(unit)) && unit + 1 < text.length() ? 2 : 1;
  }
  // ICU reads the string in place, so it must live until the walk ends.
  impl_->iterator->setText(text);
  for (int unit = impl_->iterator->next(); unit != icu::BreakIterator::DONE; unit = impl_->iterator->next()) {
    if (unit > 0 && unit < text.length()) out.push_back(unitToCodePoint[static_cast<std::size_t>(unit)]);
  }
  return out;
}

}  // namespace Engine::Text
