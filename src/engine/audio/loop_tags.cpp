/*
 * Finds where a music file loops in two steps: Read collects the raw tag numbers from the
 * comments, and Section checks them against the file length and turns them into a start and a
 * length. Tags that Section refuses are logged and give no section, but a loop reaching past a
 * known end is shortened instead.
 */
#include "engine/audio/loop_tags.h"

#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace Engine::Audio {

namespace {

// Only key is upper-cased, so name must be given in capitals. The cast matters because toupper is
// undefined for negative char values.
bool KeyIs(std::string_view key, std::string_view name) {
  if (key.size() != name.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(key[i])) != name[i]) return false;
  }
  return true;
}

void Reject(std::string_view clipName, const std::string& why) {
  Log::Warning(std::string(clipName) + ": " + why + "; the whole file loops");
}

}  // namespace

LoopTags LoopTagReader::Read(std::span<const std::string_view> comments) {
  LoopTags tags;
  for (std::string_view comment : comments) {
    const std::size_t equals = comment.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = comment.substr(0, equals);
    // A repeated key overwrites the slot, so the last one counts; a space before the equals sign
    // keeps a key from matching.
    std::optional<std::int64_t>* slot = KeyIs(key, "LOOPSTART")    ? &tags.start
                                        : KeyIs(key, "LOOPLENGTH") ? &tags.length
                                        : KeyIs(key, "LOOPEND")    ? &tags.end
                                                                   : nullptr;
    if (!slot) continue;
    std::string_view value = comment.substr(equals + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    *slot = NumberText::ParseInt64(value);
  }
  return tags;
}

std::optional<LoopSection> LoopTagReader::Section(const LoopTags& tags, std::int64_t lengthFrames,
                                                  std::string_view clipName) {
  if (!tags.Any()) return std::nullopt;
  const std::int64_t start = tags.start.value_or(0);
  if (start < 0) {
    Reject(clipName, "LOOPSTART is negative");
    return std::nullopt;
  }
  if (lengthFrames >= 0 && start >= lengthFrames) {
    Reject(clipName, "LOOPSTART " + std::to_string(start) + " is beyond the end (" +
                         std::to_string(lengthFrames) + " samples)");
    return std::nullopt;
  }
  // LOOPLENGTH wins over LOOPEND: start 1000 and end 5000 give 4000 frames only without a length
  // tag. A lone start runs to a known end; with an unknown one it gives 0, which is refused below.
  std::int64_t length = tags.length  ? *tags.length
                        : tags.end   ? *tags.end - start
                        : lengthFrames >= 0 ? lengthFrames - start
                                            : 0;
  if (length <= 0) {
    Reject(clipName, "the loop section is empty");
    return std::nullopt;
  }
  if (lengthFrames >= 0 && start + length > lengthFrames) {
    Log::Warning(std::string(clipName) + ": the loop section runs past the end; it ends with the file");
    length = lengthFrames - start;
  }
  return LoopSection{start, length};
}

}  // namespace Engine::Audio
