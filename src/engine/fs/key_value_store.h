// The platform's settings store: int, float and string values by key, kept in a text file of
// our own (see key_value_text.h and docs/settings.md). Opening never fails: an absent or
// unreadable file gives an empty store, bad lines are logged and skipped. Saving replaces the
// whole file atomically, so a crash leaves the old settings or the new ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/fs/atomic_file.h"
#include "engine/fs/key_value_text.h"

namespace Engine {

class KeyValueStore {
 public:
  // In memory only: Save writes nothing.
  KeyValueStore() = default;
  // Reads `file` now; its folder is made when the store is first saved.
  explicit KeyValueStore(std::filesystem::path file);

  bool HasKey(std::string_view key) const;
  // The stored value when it has the type asked for; a whole number also serves as a float.
  std::optional<std::int32_t> FindInt(std::string_view key) const;
  std::optional<float> FindFloat(std::string_view key) const;
  std::optional<std::string> FindString(std::string_view key) const;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const { return FindInt(key).value_or(fallback); }
  float GetFloat(std::string_view key, float fallback) const { return FindFloat(key).value_or(fallback); }
  std::string GetString(std::string_view key, std::string fallback) const;

  // False, and nothing stored, for a key that the file cannot hold or a float that is not
  // finite. A string that is not UTF-8 is stored with its bad bytes replaced.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  const KeyValueEntries& Entries() const { return entries_; }
  const std::filesystem::path& File() const { return file_; }
  // Writes every entry to the file (nothing for a store in memory).
  WriteResult Save() const;

 private:
  bool Set(std::string_view key, KeyValue value);

  std::filesystem::path file_;
  KeyValueEntries entries_;
};

}  // namespace Engine
