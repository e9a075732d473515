/*
 * Reads animation timing from JSON text and turns it into seconds per picture, rejecting unusable
 * values only when the time is asked for.
 */
#include "stage/bm_json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace ADV::Stage {
namespace {

// A fraction such as 2.0 is not an integer to the parser, so it reads as 0.
std::int32_t Member(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) return 0;
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) return 0;
    return static_cast<std::int32_t>(value);
  }
  return 0;
}

}  // namespace

std::optional<BMJson> BMJson::CreateFromJSON(std::string_view text) {
  // The false argument turns exceptions off; bad text comes back as a discarded value.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  BMJson result;
  result.framerate = Member(parsed, "framerate");
  result.num = Member(parsed, "num");
  result.duration = Member(parsed, "duration");
  return result;
}

std::optional<float> BMJson::SecondsPerFrame() const {
  // 2 / 30 gives about 0.067; a zero framerate gives infinity or NaN, rejected below.
  const float seconds = static_cast<float>(duration) / static_cast<float>(framerate);
  if (!std::isfinite(seconds) || seconds <= 0.0f) return std::nullopt;
  return seconds;
}

}  // namespace ADV::Stage
