/*
 * Holds typed settings in memory, filled once from a file by the constructor and written back only
 * when Save is called. The setters all pass through Set, which checks the key, so what reaches the
 * entries is fit for the text format. Lookups go by key and then by stored type, and a value of
 * the wrong type is treated like an absent one. Nothing is saved on destruction: changes since the
 * last Save are lost.
 */
#include "engine/fs/key_value_store.h"

#include <cmath>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/fs/regular_file.h"

namespace Engine {

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  // Clears what killed writers left in the whole folder, not just the temporaries of this file.
  if (file_.has_parent_path()) RemoveStaleTemporaries(file_.parent_path());
  // At most one byte more than the reader takes, so that it can tell that the file was longer.
  const FileRead read = ReadRegularFileHead(file_, KeyValueText::kMaxTextBytes + 1);
  // A missing file is the normal state before the first save, so it is not logged.
  if (read.missing) return;
  if (!read.bytes) {
    Log::Warning("cannot read the settings file " + read.error + "; the defaults are used");
    return;
  }
  KeyValueText::Parsed parsed = KeyValueText::Parse(std::string_view(reinterpret_cast<const char*>(read.bytes->data()), read.bytes->size()));
  for (const std::string& problem : parsed.problems) Log::Warning(file_.string() + ", " + problem);
  // The parser may count more problems than it describes: with 50 counted and 20 described, the
  // last line reports 30 more.
  if (parsed.problemCount > parsed.problems.size()) {
    Log::Warning(file_.string() + ": " + std::to_string(parsed.problemCount - parsed.problems.size()) +
                 " more problems");
  }
  entries_ = std::move(parsed.entries);
}

bool KeyValueStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

// A stored float is not rounded to fit: 2.5 asked for as an int gives none, and GetInt then
// returns its fallback.
std::optional<std::int32_t> KeyValueStore::FindInt(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  return std::nullopt;
}

std::optional<float> KeyValueStore::FindFloat(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (const auto* value = std::get_if<float>(&it->second)) return *value;
  // Whole numbers beyond 16777216 may lose their last digits here, as a float has 24 bits of
  // precision: 16777217 becomes 16777216.
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return static_cast<float>(*value);
  return std::nullopt;
}

std::optional<std::string> KeyValueStore::FindString(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  return std::nullopt;
}

std::string KeyValueStore::GetString(std::string_view key, std::string fallback) const {
  std::optional<std::string> value = FindString(key);
  return value ? std::move(*value) : std::move(fallback);
}

bool KeyValueStore::Set(std::string_view key, KeyValue value) {
  if (!KeyValueText::IsValidKey(key)) {
    Log::Error("a settings key that the settings file cannot hold: " + std::string(key));
    return false;
  }
  // Replaces an earlier value even when its type differs, so a key has one value and one type at a
  // time.
  entries_.insert_or_assign(std::string(key), std::move(value));
  return true;
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) { return Set(key, value); }

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  // Refused before Set is reached, so an earlier value under the key stays.
  if (!std::isfinite(value)) return false;
  return Set(key, value);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  return Set(key, Utf8::IsValid(value) ? std::string(value) : Utf8::Sanitize(value));
}

// Deleting an absent key does nothing, and the file keeps the entry until the next Save.
void KeyValueStore::DeleteKey(std::string_view key) {
  if (const auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

WriteResult KeyValueStore::Save() const {
  // A store in memory reports success, so callers need not treat it differently.
  if (file_.empty()) return {};
  std::error_code error;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
  // Also passes when the path has no parent, since `error` then stays clear.
  if (error) return {"cannot make the folder " + file_.parent_path().string() + ": " + error.message()};
  const std::string text = KeyValueText::Format(entries_);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // The span points into `text`, which has to live until the write returns. No backup is asked
  // for, so the replaced settings are not kept.
  return WriteFileAtomically(file_, std::span<const std::uint8_t>(bytes, text.size()));
}

}  // namespace Engine
