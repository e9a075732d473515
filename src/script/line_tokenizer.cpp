#include "script/line_tokenizer.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ADV::Common {
namespace {

constexpr std::string_view kYenN = "\xC2\xA5n";

// Bytes that may start a separator: space, tab, comma and the lead byte of U+3000.
constexpr std::array<bool, 256> kMaySeparate = [] {
  std::array<bool, 256> table{};
  table[' '] = table['\t'] = table[','] = table[0xE3] = true;
  return table;
}();

// Bytes the parameter loop must look at: separators, the ideographic lead byte and ':'.
constexpr std::array<bool, 256> kParameterByte = [] {
  std::array<bool, 256> table = kMaySeparate;
  table[':'] = true;
  return table;
}();

// Length in bytes of a separator at `pos` (< size), 0 if none; sets `comma` for a comma.
inline std::size_t SeparatorAt(std::string_view text, std::size_t pos, bool& comma) {
  const char c = text[pos];
  comma = c == ',';
  if (c == ' ' || c == '\t' || c == ',') return 1;
  if (c == '\xE3' && pos + 2 < text.size() && text[pos + 1] == '\x80' && text[pos + 2] == '\x80') return 3;
  return 0;
}

// Separator starts among the 16 bytes at `src` (which may be read 18 bytes far).
[[gnu::always_inline]] inline std::uint32_t SeparatorMask16(const char* src) {
#if defined(__SSE2__)
  const auto at = [&](int offset) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + offset)); };
  const __m128i v0 = at(0);
  __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v0, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v0, _mm_set1_epi8('\t'))),
                             _mm_cmpeq_epi8(v0, _mm_set1_epi8(',')));
  const __m128i trail = _mm_set1_epi8('\x80');
  const __m128i ideographic = _mm_and_si128(
      _mm_and_si128(_mm_cmpeq_epi8(v0, _mm_set1_epi8('\xE3')), _mm_cmpeq_epi8(at(1), trail)), _mm_cmpeq_epi8(at(2), trail));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(hit, ideographic)));
#else
  std::uint32_t mask = 0;
  for (int i = 0; i < 16; ++i) {
    const char c = src[i];
    const bool ideographic = c == '\xE3' && src[i + 1] == '\x80' && src[i + 2] == '\x80';
    if (c == ' ' || c == '\t' || c == ',' || ideographic) mask |= 1u << i;
  }
  return mask;
#endif
}

}  // namespace

bool LineTokenizer::HasLineFeedMark(std::string_view line) {
  return line.find(kYenN) != std::string_view::npos;
}

std::string LineTokenizer::ReplaceLineFeedMarks(std::string_view line) {
  std::string replaced;
  replaced.reserve(line.size());
  for (std::size_t pos = 0;;) {
    const std::size_t hit = line.find(kYenN, pos);
    if (hit == std::string_view::npos) {
      replaced.append(line.substr(pos));
      return replaced;
    }
    replaced.append(line.substr(pos, hit - pos)).push_back('\n');
    pos = hit + kYenN.size();
  }
}

std::size_t LineTokenizer::FindSeparator(std::size_t pos) const {
  const std::size_t size = text_.size();
  const char* data = text_.data();
  // Long words (a text line is mostly one) go 64 bytes a step with a single test.
  for (; pos + 66 <= size; pos += 64) {
    const std::uint64_t mask = static_cast<std::uint64_t>(SeparatorMask16(data + pos)) |
                               static_cast<std::uint64_t>(SeparatorMask16(data + pos + 16)) << 16 |
                               static_cast<std::uint64_t>(SeparatorMask16(data + pos + 32)) << 32 |
                               static_cast<std::uint64_t>(SeparatorMask16(data + pos + 48)) << 48;
    if (mask != 0) return pos + static_cast<std::size_t>(__builtin_ctzll(mask));
  }
  while (pos < size) {
    std::uint32_t mask;
    if (pos + 18 <= size) {
      mask = SeparatorMask16(data + pos);
    } else if (readableAfter_) {
      // Bytes past the end belong to whatever follows the line: drop their bits.
      mask = SeparatorMask16(data + pos) & ((1u << (size - pos)) - 1u);
    } else {
      // The line's last bytes, padded with zeros: no separator can be found in the padding.
      char padded[34] = {};
      text_.copy(padded, size - pos, pos);
      mask = SeparatorMask16(padded);
    }
    if (mask != 0) return pos + static_cast<std::size_t>(__builtin_ctz(mask));
    pos += 16;
  }
  return size;
}

void LineTokenizer::ConsumeSeparators() {
  if (pos_ == text_.size()) {
    done_ = true;
    return;
  }
  // Consume the whole separator run: k commas make k separators, none makes one.
  int commas = 0;
  bool comma = false;
  while (pos_ < text_.size()) {
    const std::size_t len = SeparatorAt(text_, pos_, comma);
    if (len == 0) break;
    commas += comma ? 1 : 0;
    pos_ += len;
  }
  // A run that ends the line still owes the empty token after it, delivered as the last one.
  pendingEmpty_ = (commas > 1 ? commas : 1) - 1;
}

bool LineTokenizer::Next(std::string_view& token) {
  if (pendingEmpty_ > 0) {
    --pendingEmpty_;
    token = {};
    return true;
  }
  if (done_) return false;
  const std::size_t start = pos_;
  pos_ = FindSeparator(pos_);
  token = text_.substr(start, pos_ - start);
  ConsumeSeparators();
  return true;
}

bool LineTokenizer::NextPiece(Piece& piece) {
  piece = Piece{};
  if (pendingEmpty_ > 0) {
    --pendingEmpty_;
    return true;
  }
  if (done_) return false;
  const std::size_t start = pos_;
  const char* data = text_.data();
  const std::size_t size = text_.size();
  for (; pos_ < size; ++pos_) {
    const auto c = static_cast<unsigned char>(data[pos_]);
    if (!kParameterByte[c]) continue;
    if (c == ':') {
      if (piece.colon == std::string_view::npos)
        piece.colon = pos_ - start;
      else if (piece.secondColon == std::string_view::npos)
        piece.secondColon = pos_ - start;
      continue;
    }
    if (c != 0xE3 || (pos_ + 2 < size && data[pos_ + 1] == '\x80' && data[pos_ + 2] == '\x80')) break;
  }
  piece.text = text_.substr(start, pos_ - start);
  ConsumeSeparators();
  return true;
}

std::vector<std::string> LineTokenizer::Split(std::string_view line) {
  std::vector<std::string> tokens;
  const std::string replaced = HasLineFeedMark(line) ? ReplaceLineFeedMarks(line) : std::string();
  LineTokenizer tokenizer(replaced.empty() ? line : std::string_view(replaced));
  for (std::string_view token; tokenizer.Next(token);) tokens.emplace_back(token);
  return tokens;
}

std::string_view LineTokenizer::FirstWord(std::string_view line, bool readableAfter) {
  LineTokenizer tokenizer(line, readableAfter);
  return line.substr(0, tokenizer.FindSeparator(0));
}

}  // namespace ADV::Common
