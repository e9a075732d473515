// The player's settings for the whole run: current values that every screen reads through
// `Instance`, the defaults the reset buttons go back to, and their keys in the settings store.
// Whatever the store holds is checked on the way in: values out of range are clamped, values of
// the wrong type or unreadable text keep the default, so a damaged file never breaks a game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fs/key_value_store.h"
#include "persist/user_settings.h"

namespace ADV::Manager {

class UserSettingsManager : public UserSettings {
 public:
  // Set by Init, cleared when that object goes.
  static UserSettingsManager* Instance;

  // The settings live in `store`, which must outlive the manager.
  explicit UserSettingsManager(Engine::KeyValueStore& store) : store_(store) {}
  ~UserSettingsManager();
  UserSettingsManager(const UserSettingsManager&) = delete;
  UserSettingsManager& operator=(const UserSettingsManager&) = delete;

  // The values set before this call become the defaults; then the store's values are read.
  // Writes nothing.
  void Init();
  void LoadAllSettings();
  // Every key into the store and the store to its file; false (logged) when the file could
  // not be written, the values staying as they are.
  bool SaveAllSettings();
  // Whether SaveAllSettings would change what the store holds: a value the player changed, a
  // key the file lacks (a first run, an older file), or a value that was out of range or
  // unreadable in the file.
  bool HasUnsavedChanges() const;
  // Copies the defaults back into one group: 0 sound, 1 character voices, 2 text and auto
  // mode, 3 skip and other behaviour. Other numbers do nothing. The store is not touched.
  void SetDefaultValue(int windowNum);
  const UserSettings& Defaults() const { return defaults_; }

  float GetCharacterVoiceVolume(int characterNumber) const;
  bool GetCharacterVoiceIsMute(int characterNumber) const;

  // Runs after every SaveAllSettings, so that the game takes up what the player changed.
  void SetSavedListener(std::function<void(const UserSettingsManager&)> listener) {
    savedListener_ = std::move(listener);
  }

  // One value per key; a list one key per entry, the key followed by the entry's index.
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, std::int32_t value);
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, float value);
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, bool value);
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, std::string_view value);
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, const char* value) {
    SaveValue(store, key, std::string_view(value));
  }
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, SkipModeType value);
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, AutoQuickSaveType value);
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, const std::vector<float>& value);
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, const std::vector<std::int32_t>& value);
  static void SaveValue(Engine::KeyValueStore& store, std::string_view key, const std::vector<bool>& value);

  // Each sets `item` from the store and returns it; an absent key, a value of the wrong type
  // or a flag other than 0 or 1 leaves `item` as it is. A list is read only when the key of
  // its entry 0 is there; it keeps its length, and an entry without a good value keeps its own.
  static std::int32_t LoadValue(const Engine::KeyValueStore& store, std::string_view key, std::int32_t& item);
  static float LoadValue(const Engine::KeyValueStore& store, std::string_view key, float& item);
  static bool LoadValue(const Engine::KeyValueStore& store, std::string_view key, bool& item);
  static std::string LoadValue(const Engine::KeyValueStore& store, std::string_view key, std::string& item);
  // "All" gives All, any other text ReadTextOnly.
  static SkipModeType LoadValue(const Engine::KeyValueStore& store, std::string_view key, SkipModeType& item);
  // A value's name gives that value, any other text SaveAtChoice.
  static AutoQuickSaveType LoadValue(const Engine::KeyValueStore& store, std::string_view key,
                                     AutoQuickSaveType& item);
  static const std::vector<float>& LoadValue(const Engine::KeyValueStore& store, std::string_view key,
                                             std::vector<float>& item);
  static const std::vector<std::int32_t>& LoadValue(const Engine::KeyValueStore& store, std::string_view key,
                                                    std::vector<std::int32_t>& item);
  static const std::vector<bool>& LoadValue(const Engine::KeyValueStore& store, std::string_view key,
                                            std::vector<bool>& item);

  static const char* Name(SkipModeType value);
  static const char* Name(AutoQuickSaveType value);

 private:
  // Clamps every number into its range and gives the character lists at least one entry.
  void Validate();
  // Every key's current value into `store`.
  void StoreAllValues(Engine::KeyValueStore& store) const;

  Engine::KeyValueStore& store_;
  UserSettings defaults_;
  std::function<void(const UserSettingsManager&)> savedListener_;
};

}  // namespace ADV::Manager
