/*
 * Converts between text and numbers or booleans without throwing on bad input. The integer and
 * real parsers trim the text, check its form, let from_chars do the conversion and then insist
 * that the whole text was used. Formatting goes through snprintf twice, first to learn the decimal
 * exponent and then to produce the chosen notation.
 */
#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace Engine::NumberText {
namespace {

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimAscii(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  text = TrimAscii(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Demanding a digit right after the optional sign refuses "--5" and "- 5".
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  // Parse the magnitude wide so that the most negative value is reachable.
  unsigned long long magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // Fails when the digits exceed 64 bits or when something follows them, as in "12a".
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_signed_v<T>) {
    const auto limit = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    // A minus sign allows one more: for int32, 2147483648 passes as a negative but not as a
    // positive.
    if (magnitude > limit + (negative ? 1ULL : 0ULL)) return std::nullopt;
    // Negating while still unsigned avoids signed overflow at the most negative value, whose
    // magnitude does not fit in T.
    if (negative) return static_cast<T>(0ULL - magnitude);
    return static_cast<T>(magnitude);
  } else {
    // For unsigned types "-0" is accepted as zero, while "-1" is refused.
    if (negative && magnitude != 0) return std::nullopt;
    if (magnitude > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(magnitude);
  }
}

// Checks the shape [sign] digits [. digits] [e [sign] digits] with at least one mantissa digit.
bool IsDecimalShape(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  // Digits on either side of the dot are enough: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
  text = TrimAscii(text);
  // from_chars would also take words such as "inf" and "nan"; the shape check keeps them out. It
  // also guarantees that the text is not empty for front() below.
  if (!IsDecimalShape(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);  // from_chars takes no plus sign
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Out of range: huge magnitudes become infinities, tiny ones zero.
    const bool negative = text.front() == '-';
    // from_chars leaves value untouched when out of range and does not say in which direction, so
    // a second parse as double decides. For float, "1e39" is finite as a double but above the
    // float maximum and gives infinity; "-1e-50" gives negative zero.
    const double probe = std::strtod(std::string(text).c_str(), nullptr);
    if (std::isinf(probe) || std::fabs(probe) > std::numeric_limits<T>::max())
      return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return negative ? T(-0.0) : T(0);
  }
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }
std::optional<std::uint64_t> ParseUInt64(std::string_view text) { return ParseInteger<std::uint64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
  text = TrimAscii(text);
  // Only a is lowered, so b must be passed in lower case.
  auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
      if (c != b[i]) return false;
    }
    return true;
  };
  if (equalsIgnoreCase(text, "true")) return true;
  if (equalsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

std::string FormatGeneral7(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero compares equal too, so its sign is dropped.
  if (value == 0.0f) return "0";
  char buffer[64];
  // Taking the exponent from the printed text means that it already reflects rounding to seven
  // digits. 1234.5 prints as 1.234500e+03, so the exponent is 3.
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
  std::string text(buffer);
  const std::size_t ePos = text.find('e');
  const int exponent = std::atoi(text.c_str() + ePos + 1);
  auto stripZeros = [](std::string s) {
    // Text without a dot is left alone, or 1000000 would lose its significant zeros.
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  if (exponent > -5 && exponent < 7) {
    // 6 - exponent decimals keep seven significant digits: 1234.5 gets 3, prints as "1234.500" and
    // is stripped to "1234.5".
    std::snprintf(buffer, sizeof buffer, "%.*f", 6 - exponent, static_cast<double>(value));
    return stripZeros(buffer);
  }
  std::string mantissa = stripZeros(text.substr(0, ePos));
  // The exponent has a sign and at least two digits: 0.00001 gives "1E-05".
  std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return mantissa + buffer;
}

}  // namespace Engine::NumberText
