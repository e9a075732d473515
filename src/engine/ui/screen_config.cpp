/*
 * Reads typed settings from a screen's configuration values, with a fallback for whatever is
 * missing or unusable. The getters go through Find, which looks up the key and checks the stored
 * kind; those for floats, whole numbers and colours then check the value itself. A missing key is
 * silent, while a value that cannot be used is logged against the layout file.
 */
#include "engine/ui/screen_config.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/ui/rich_text.h"

namespace Engine::UI {

// Null means either missing or of the wrong kind, and only the second is logged. `expected`
// completes the warning's sentence. The result points into the stored values, so the getters copy
// from it.
template <class T>
const T* ScreenConfig::Find(std::string_view key, const char* expected) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  const T* value = std::get_if<T>(&it->second);
  if (value == nullptr) {
    Log::At(Log::Level::Warning, Log::Location{file_}, "config \"" + std::string(key) + "\" is not " + expected + "; the default is used");
  }
  return value;
}

bool ScreenConfig::GetBool(std::string_view key, bool fallback) const {
  const bool* value = Find<bool>(key, "true or false");
  return value != nullptr ? *value : fallback;
}

float ScreenConfig::GetFloat(std::string_view key, float fallback) const {
  const double* value = Find<double>(key, "a number");
  if (value == nullptr) return fallback;
  // Beyond the float range the number would read as infinite, which no timing or size means.
  const auto number = static_cast<float>(*value);
  if (std::isfinite(number)) return number;
  Log::At(Log::Level::Warning, Log::Location{file_}, "config \"" + std::string(key) + "\" is beyond the float range; the default is used");
  return fallback;
}

namespace {

// The range is checked before the cast, since converting a double outside int's range is
// undefined. 3.0 gives 3, while 2.5, 1e10 and NaN give the fallback.
int GetIntFrom(double value, int fallback) {
  const bool whole = std::floor(value) == value && value >= std::numeric_limits<int>::min() &&
                     value <= std::numeric_limits<int>::max();
  return whole ? static_cast<int>(value) : fallback;
}

}  // namespace

int ScreenConfig::GetInt(std::string_view key, int fallback) const {
  const double* value = Find<double>(key, "a number");
  if (value == nullptr) return fallback;
  const int result = GetIntFrom(*value, fallback);
  // The helper reports a rejected value only by returning the fallback, so the stored number is
  // compared too: with fallback 5, a stored 5 stays silent and a stored 2.5 is logged.
  if (result == fallback && *value != fallback) {
    Log::At(Log::Level::Warning, Log::Location{file_}, "config \"" + std::string(key) + "\" is not a whole number; the default is used");
  }
  return result;
}

std::string ScreenConfig::GetString(std::string_view key, std::string fallback) const {
  const std::string* value = Find<std::string>(key, "a string");
  return value != nullptr ? *value : fallback;
}

Color ScreenConfig::GetColor(std::string_view key, Color fallback) const {
  const std::string* value = Find<std::string>(key, "a colour");
  if (value == nullptr) return fallback;
  // A string that is not a colour passes Find's kind check, so it needs its own warning below.
  if (const std::optional<Color> color = RichText::ParseColor(*value)) return *color;
  Log::At(Log::Level::Warning, Log::Location{file_}, "config \"" + std::string(key) + "\" is not #RRGGBB or #RRGGBBAA; the default is used");
  return fallback;
}

// There is no fallback parameter: a missing key and a list of the wrong kind both give an empty
// list.
std::vector<double> ScreenConfig::GetNumbers(std::string_view key) const {
  // An empty list is a list of anything.
  if (const auto it = values_.find(key); it != values_.end()) {
    if (const auto* strings = std::get_if<std::vector<std::string>>(&it->second); strings && strings->empty()) return {};
  }
  const auto* value = Find<std::vector<double>>(key, "a list of numbers");
  return value != nullptr ? *value : std::vector<double>{};
}

std::vector<std::string> ScreenConfig::GetStrings(std::string_view key) const {
  if (const auto it = values_.find(key); it != values_.end()) {
    // An empty list may be stored as numbers; returning here keeps Find from logging it as the
    // wrong kind.
    if (const auto* numbers = std::get_if<std::vector<double>>(&it->second); numbers && numbers->empty()) return {};
  }
  const auto* value = Find<std::vector<std::string>>(key, "a list of strings");
  return value != nullptr ? *value : std::vector<std::string>{};
}

}  // namespace Engine::UI
