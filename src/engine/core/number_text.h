// Text-to-value conversions with the rules every format here shares: surrounding ASCII white
// space is allowed, a leading sign is allowed, digits are ASCII, overflow is a failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::NumberText {

std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::uint64_t> ParseUInt64(std::string_view text);
// Decimal number with a dot as separator and an optional exponent.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

// The general format with seven significant digits: fixed notation for exponents -4..6,
// otherwise d.ddddddE+dd; trailing zeros dropped (12345678 gives "1.234568E+07").
std::string FormatGeneral7(float value);

}  // namespace Engine::NumberText
