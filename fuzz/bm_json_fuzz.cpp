// Feeds arbitrary bytes to the timing description of a frame-folder animation and asks it for
// the time each picture is held, as drawing the animation does. Besides memory errors it traps
// when a guarantee breaks: a description that reads gives a time that is either none or a
// positive finite number of seconds, the one its duration and frame rate say.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "quiet_log.h"
#include "stage/bm_json.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<ADV::Stage::BMJson> description = ADV::Stage::BMJson::CreateFromJSON(text);
  if (!description) return 0;
  const std::optional<float> seconds = description->SecondsPerFrame();
  const bool usable = description->framerate != 0 && (description->duration > 0) == (description->framerate > 0) &&
                      description->duration != 0;
  Check(seconds.has_value() == usable);
  if (seconds) {
    Check(std::isfinite(*seconds) && *seconds > 0.0f);
    Check(*seconds == static_cast<float>(description->duration) / static_cast<float>(description->framerate));
  }
  return 0;
}
