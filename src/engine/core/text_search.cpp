/*
 * Finds a short pattern by testing its first three bytes at sixteen positions at once, then
 * confirming each hit with Matches. Patterns under three bytes and starts at or past the end are
 * answered before the vector loop. What that loop cannot cover, or the whole text without SSE2,
 * falls to a plain loop that carries on from the same position.
 */
#include "engine/core/text_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::TextSearch {
namespace {

// The rest of a candidate after its first three bytes; patterns here are a few bytes long.
bool Matches(const char* at, std::string_view rest) {
  for (std::size_t i = 0; i < rest.size(); ++i)
    if (at[i] != rest[i]) return false;
  return true;
}

}  // namespace

std::size_t Find(std::string_view text, std::string_view pattern, std::size_t from) {
  const std::size_t n = text.size();
  const std::size_t m = pattern.size();
  if (m == 0) return from <= n ? from : std::string_view::npos;
  if (m < 3 || from >= n) return text.find(pattern, from);
  const char* data = text.data();
  std::size_t pos = from;
#if defined(__SSE2__)
  const __m128i p0 = _mm_set1_epi8(pattern[0]);
  const __m128i p1 = _mm_set1_epi8(pattern[1]);
  const __m128i p2 = _mm_set1_epi8(pattern[2]);
  // The load at offset 2 reads up to pos + 17, hence 18 bytes. With n = 20, one step covers
  // positions 0 to 15 and the last loop takes the rest.
  for (; pos + 18 <= n; pos += 16) {
    const auto at = [&](std::size_t offset) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + offset));
    };
    const __m128i hit = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(at(0), p0), _mm_cmpeq_epi8(at(1), p1)),
                                      _mm_cmpeq_epi8(at(2), p2));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1) {
      const std::size_t candidate = pos + static_cast<std::size_t>(__builtin_ctz(mask));
      // The pattern may reach beyond the 18 bytes checked above, so its end needs its own bound.
      if (candidate + m <= n && Matches(data + candidate + 3, pattern.substr(3))) return candidate;
    }
  }
#endif
  for (; pos + m <= n; ++pos) {
    if (data[pos] == pattern[0] && std::memcmp(data + pos, pattern.data(), m) == 0) return pos;
  }
  return std::string_view::npos;
}

}  // namespace Engine::TextSearch
