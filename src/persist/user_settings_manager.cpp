/*
 * Moves the player's settings between the members inherited from UserSettings and a key-value
 * store, and checks them on the way. Two tables of member pointers drive loading, storing,
 * resetting and clamping for the plain float and bool settings; the remaining ones are named one
 * by one in the same methods. Init must run before Instance can be used: it checks the preset
 * values, copies them as defaults, then loads the store over them. Saving goes through
 * StoreAllValues, which also fills the scratch copy that HasUnsavedChanges compares with the
 * store.
 */
#include "persist/user_settings_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace ADV::Manager {

UserSettingsManager* UserSettingsManager::Instance = nullptr;

namespace {

// Lies below the range SetDefaultValue accepts, so no group number passed in can match it.
constexpr int kNoGroup = -1;  // kept, but no reset button brings it back
constexpr int kSoundGroup = 0;
constexpr int kCharacterGroup = 1;
constexpr int kTextGroup = 2;
constexpr int kBehaviourGroup = 3;

// Upper bounds of the timings: far beyond what a configuration screen offers, low enough that a
// damaged value cannot stall the game for hours.
constexpr float kMaxTextShowInterval = 1.0f;
constexpr float kMaxAutoModeWaitTimeBasic = 60.0f;
constexpr float kMaxAutoModeWaitTimeChar = 10.0f;
// 0 and below mean fast-forward and normal play to the interpreter, never skip mode.
constexpr int kMinSkipSpeed = 1;
constexpr int kMaxSkipSpeed = 600;

// One row ties a stored key to its member, its reset group and its inclusive range. A new float
// setting needs only a row here to be loaded, saved, reset and clamped. The key text is what the
// store is searched for, so renaming it leaves an already stored value unread and the default in
// force.
struct FloatKey {
  const char* key;
  float UserSettings::*member;
  int group;
  float min;
  float max;
};

constexpr FloatKey kFloatKeys[] = {
    {"BGMVolume", &UserSettings::BGMVolume, kSoundGroup, 0, 1},
    {"VoiceVolume", &UserSettings::VoiceVolume, kSoundGroup, 0, 1},
    {"SEVolume", &UserSettings::SEVolume, kSoundGroup, 0, 1},
    {"SystemSEVolume", &UserSettings::SystemSEVolume, kSoundGroup, 0, 1},
    {"MovieVolume", &UserSettings::MovieVolume, kSoundGroup, 0, 1},
    {"TextShowInterval", &UserSettings::TextShowInterval, kTextGroup, 0, kMaxTextShowInterval},
    {"AutoModeWaitTimeBasic", &UserSettings::AutoModeWaitTimeBasic, kTextGroup, 0, kMaxAutoModeWaitTimeBasic},
    {"AutoModeWaitTimeChar", &UserSettings::AutoModeWaitTimeChar, kTextGroup, 0, kMaxAutoModeWaitTimeChar},
    {"WindowTransparency", &UserSettings::WindowTransparency, kTextGroup, 0, 1},
    {"SaveDataScrollPosition", &UserSettings::SaveDataScrollPosition, kNoGroup, 0, 1},
};

// Has no range, since LoadValue takes only 0 or 1 for a flag.
struct BoolKey {
  const char* key;
  bool UserSettings::*member;
  int group;
};

constexpr BoolKey kBoolKeys[] = {
    {"VoiceCut", &UserSettings::VoiceCut, kSoundGroup},
    {"BGMAutoAdjust", &UserSettings::BGMAutoAdjust, kSoundGroup},
    {"IsSetOutlineText", &UserSettings::IsSetOutlineText, kTextGroup},
    {"IsSetAlreadyReadTextColor", &UserSettings::IsSetAlreadyReadTextColor, kTextGroup},
    {"IsCancelSkipAfterShowChoices", &UserSettings::IsCancelSkipAfterShowChoices, kBehaviourGroup},
    {"IsVibrate", &UserSettings::IsVibrate, kBehaviourGroup},
};

// Keys of the settings that do not fit the tables. Each needs its own line in LoadAllSettings and
// StoreAllValues, in SetDefaultValue if a button resets it, and in Validate if it has a range.
constexpr const char* kSkipSpeed = "SkipSpeed";
constexpr const char* kSkipType = "SkipType";
constexpr const char* kAutoQuickSave = "AutoQuickSave";
constexpr const char* kForceTouchBehaviour = "ForceTouchBehaviour";
constexpr const char* kCharacterVoiceVolumeList = "CharacterVoiceVolumeList";
constexpr const char* kCharacterVoiceMuteList = "CharacterVoiceMuteList";

void KeepsItsValue(std::string_view key, const char* expected) {
  Engine::Log::Warning("settings: " + std::string(key) + " is not " + expected + "; it keeps its value");
}

// Looks up `key`, complaining when it is there with a value that `find` does not accept.
template <class T, class Find>
std::optional<T> Lookup(const Engine::KeyValueStore& store, std::string_view key, Find find, const char* expected) {
  // An absent key is normal, as on a first run, and stays silent. Only a key that is there with an
  // unusable value is worth a warning.
  if (!store.HasKey(key)) return std::nullopt;
  std::optional<T> value = find(key);
  if (!value) KeepsItsValue(key, expected);
  return value;
}

// Entry 3 of CharacterVoiceVolumeList is stored under "CharacterVoiceVolumeList3".
std::string EntryKey(std::string_view key, std::size_t index) { return std::string(key) + std::to_string(index); }

template <class T>
void SaveList(Engine::KeyValueStore& store, std::string_view key, const std::vector<T>& list) {
  // T(...) turns the proxy that vector<bool> yields into a real bool, so that the call picks the
  // bool overload of SaveValue.
  for (std::size_t i = 0; i < list.size(); ++i) UserSettingsManager::SaveValue(store, EntryKey(key, i), T(list[i]));
}

// Entries are read through a value of their own type, so that vector<bool>'s proxies need no
// overload; the length never changes.
template <class T>
void LoadList(const Engine::KeyValueStore& store, std::string_view key, std::vector<T>& list) {
  // Entry 0 stands for the whole list: without it the list counts as never saved, and the keys of
  // later entries are not looked at.
  if (!store.HasKey(EntryKey(key, 0))) return;
  // The bound is the list's present length, not what the store holds. A list of 8 reads the keys 0
  // to 7, and a stored entry 8 is ignored.
  for (std::size_t i = 0; i < list.size(); ++i) {
    T entry = list[i];
    list[i] = UserSettingsManager::LoadValue(store, EntryKey(key, i), entry);
  }
}

template <class T>
T Clamped(std::string_view key, T value, T min, T max) {
  // Both bounds are allowed values. With a range of 0 to 1, 1.5 becomes 1 and is logged, while 1
  // itself passes without a warning.
  const T clamped = std::clamp(value, min, max);
  if (clamped != value) {
    Engine::Log::Warning("settings: " + std::string(key) + " out of range; " + std::to_string(clamped) + " is used");
  }
  return clamped;
}

template <class List>
typename List::value_type Entry(const List& list, int n) {
  // The sign is tested before the cast, which would turn -1 into a huge index. In a list of 8,
  // number 3 gives entry 3, while 8 and -1 both give entry 7. The list must not be empty, because
  // back() needs an element.
  if (n >= 0 && static_cast<std::size_t>(n) < list.size()) return list[static_cast<std::size_t>(n)];
  return list.back();
}

}  // namespace

UserSettingsManager::~UserSettingsManager() {
  // The pointer is cleared only by the manager it points to, so destroying another one leaves the
  // active manager reachable.
  if (Instance == this) Instance = nullptr;
}

void UserSettingsManager::Init() {
  // Runs before the copy so that the defaults are in range themselves and the character lists have
  // entries. LoadList never adds any, so an empty list would take nothing from the store.
  Validate();
  // The cast picks the UserSettings part of this object. The copy has to come before loading;
  // afterwards the reset buttons would bring back the stored values instead of the presets.
  defaults_ = static_cast<const UserSettings&>(*this);
  LoadAllSettings();
  // Comes last, so that readers going through Instance meet loaded and checked values.
  Instance = this;
}

// Loads over the current values, so a key the store lacks keeps what the member holds now, which
// is the default only when called from Init.
void UserSettingsManager::LoadAllSettings() {
  for (const FloatKey& entry : kFloatKeys) LoadValue(store_, entry.key, this->*entry.member);
  for (const BoolKey& entry : kBoolKeys) LoadValue(store_, entry.key, this->*entry.member);
  LoadValue(store_, kSkipSpeed, SkipSpeed);
  LoadValue(store_, kSkipType, SkipType);
  LoadValue(store_, kAutoQuickSave, AutoQuickSave);
  LoadValue(store_, kForceTouchBehaviour, ForceTouchBehaviour);
  LoadValue(store_, kCharacterVoiceVolumeList, CharacterVoiceVolumeList);
  LoadValue(store_, kCharacterVoiceMuteList, CharacterVoiceMuteList);
  // LoadValue checks a value's type but not its range, so a stored volume of 1.5 sits in its
  // member until this call clamps it to 1.
  Validate();
}

// Writes to the store it is given rather than to store_, which lets HasUnsavedChanges run the same
// code on a copy. A key missing here would be neither saved nor noticed as changed.
void UserSettingsManager::StoreAllValues(Engine::KeyValueStore& store) const {
  for (const FloatKey& entry : kFloatKeys) SaveValue(store, entry.key, this->*entry.member);
  for (const BoolKey& entry : kBoolKeys) SaveValue(store, entry.key, this->*entry.member);
  SaveValue(store, kSkipSpeed, SkipSpeed);
  SaveValue(store, kSkipType, SkipType);
  SaveValue(store, kAutoQuickSave, AutoQuickSave);
  SaveValue(store, kForceTouchBehaviour, std::string_view(ForceTouchBehaviour));
  SaveValue(store, kCharacterVoiceVolumeList, CharacterVoiceVolumeList);
  SaveValue(store, kCharacterVoiceMuteList, CharacterVoiceMuteList);
}

bool UserSettingsManager::HasUnsavedChanges() const {
  // A copy that is never saved: what the store would hold after SaveAllSettings.
  Engine::KeyValueStore wouldHold = store_;
  StoreAllValues(wouldHold);
  // Compares whole stores rather than members, so a value corrected while loading counts as a
  // change too: a stored volume of 1.5 was clamped to 1, and the entries differ.
  return wouldHold.Entries() != store_.Entries();
}

bool UserSettingsManager::SaveAllSettings() {
  StoreAllValues(store_);
  const Engine::WriteResult written = store_.Save();
  if (!written.Ok()) Engine::Log::Error("the settings were not saved: " + written.error);
  // Called even when the file could not be written, because the current values apply to the
  // running game either way.
  if (savedListener_) savedListener_(*this);
  return written.Ok();
}

void UserSettingsManager::SetDefaultValue(int windowNum) {
  // Also turns away kNoGroup. With -1 let through, the loop below would match
  // SaveDataScrollPosition, which is meant to survive every reset.
  if (windowNum < kSoundGroup || windowNum > kBehaviourGroup) return;
  for (const FloatKey& entry : kFloatKeys) {
    if (entry.group == windowNum) this->*entry.member = defaults_.*entry.member;
  }
  for (const BoolKey& entry : kBoolKeys) {
    if (entry.group == windowNum) this->*entry.member = defaults_.*entry.member;
  }
  // The settings outside the tables, by group. The sound group has none, so it needs no branch.
  if (windowNum == kCharacterGroup) {
    CharacterVoiceVolumeList = defaults_.CharacterVoiceVolumeList;
    CharacterVoiceMuteList = defaults_.CharacterVoiceMuteList;
  } else if (windowNum == kTextGroup) {
    SkipSpeed = defaults_.SkipSpeed;
  } else if (windowNum == kBehaviourGroup) {
    SkipType = defaults_.SkipType;
    AutoQuickSave = defaults_.AutoQuickSave;
    ForceTouchBehaviour = defaults_.ForceTouchBehaviour;
  }
}

float UserSettingsManager::GetCharacterVoiceVolume(int characterNumber) const {
  // The list is a public member and can be emptied after Validate, and Entry must not get an empty
  // one. Full volume matches the default of a single entry.
  return CharacterVoiceVolumeList.empty() ? 1.0f : Entry(CharacterVoiceVolumeList, characterNumber);
}

bool UserSettingsManager::GetCharacterVoiceIsMute(int characterNumber) const {
  return CharacterVoiceMuteList.empty() ? false : bool(Entry(CharacterVoiceMuteList, characterNumber));
}

void UserSettingsManager::Validate() {
  for (const FloatKey& entry : kFloatKeys) {
    this->*entry.member = Clamped(entry.key, this->*entry.member, entry.min, entry.max);
  }
  SkipSpeed = Clamped(kSkipSpeed, SkipSpeed, kMinSkipSpeed, kMaxSkipSpeed);
  for (std::size_t i = 0; i < CharacterVoiceVolumeList.size(); ++i) {
    float& volume = CharacterVoiceVolumeList[i];
    // The entry's own key is passed, so that a warning names the entry, for example
    // CharacterVoiceVolumeList3.
    volume = Clamped(EntryKey(kCharacterVoiceVolumeList, i), volume, 0.0f, 1.0f);
  }
  // Gives GetCharacterVoiceVolume and LoadList something to work with; a list that already has
  // entries keeps its length, whatever that is.
  if (CharacterVoiceVolumeList.empty()) CharacterVoiceVolumeList.assign(kDefaultCharacterCount, 1.0f);
  if (CharacterVoiceMuteList.empty()) CharacterVoiceMuteList.assign(kDefaultCharacterCount, false);
}

// These names are the stored form of the enums, and LoadValue compares against the same texts.
// Changing one here alone would make a saved choice load as the fallback.
const char* UserSettingsManager::Name(SkipModeType value) {
  return value == SkipModeType::All ? "All" : "ReadTextOnly";
}

const char* UserSettingsManager::Name(AutoQuickSaveType value) {
  switch (value) {
    case AutoQuickSaveType::None: return "None";
    case AutoQuickSaveType::SaveAtChoice: return "SaveAtChoice";
    case AutoQuickSaveType::SaveAtChapter: return "SaveAtChapter";
    case AutoQuickSaveType::All: return "All";
  }
  // Reached only by a number that is no enumerator. It gives the same choice that LoadValue falls
  // back to for an unknown name.
  return "SaveAtChoice";
}

void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key, std::int32_t value) {
  store.SetInt(key, value);
}
void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key, float value) {
  store.SetFloat(key, value);
}
void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key, bool value) {
  // Flags are stored as whole numbers, because the bool overload of LoadValue reads them with
  // FindInt.
  store.SetInt(key, value ? 1 : 0);
}
void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key, std::string_view value) {
  store.SetString(key, value);
}
void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key, SkipModeType value) {
  store.SetString(key, Name(value));
}
void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key, AutoQuickSaveType value) {
  store.SetString(key, Name(value));
}
void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key,
                                    const std::vector<float>& value) {
  SaveList(store, key, value);
}
void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key,
                                    const std::vector<std::int32_t>& value) {
  SaveList(store, key, value);
}
void UserSettingsManager::SaveValue(Engine::KeyValueStore& store, std::string_view key,
                                    const std::vector<bool>& value) {
  SaveList(store, key, value);
}

std::int32_t UserSettingsManager::LoadValue(const Engine::KeyValueStore& store, std::string_view key,
                                            std::int32_t& item) {
  const auto find = [&store](std::string_view k) { return store.FindInt(k); };
  // Lookup has already logged a value of the wrong type, so an empty result only means that the
  // item stays as it is.
  if (const auto value = Lookup<std::int32_t>(store, key, find, "a whole number")) item = *value;
  return item;
}

float UserSettingsManager::LoadValue(const Engine::KeyValueStore& store, std::string_view key, float& item) {
  const auto find = [&store](std::string_view k) { return store.FindFloat(k); };
  if (const auto value = Lookup<float>(store, key, find, "a number")) item = *value;
  return item;
}

bool UserSettingsManager::LoadValue(const Engine::KeyValueStore& store, std::string_view key, bool& item) {
  const auto find = [&store](std::string_view k) -> std::optional<bool> {
    const auto value = store.FindInt(k);
    // An empty optional differs from both 0 and 1, so a value that is no whole number leaves here
    // too, and the dereference below always has a value. A stored 2 is refused rather than taken
    // as true.
    if (value != 0 && value != 1) return std::nullopt;
    return *value == 1;
  };
  if (const auto value = Lookup<bool>(store, key, find, "0 or 1")) item = *value;
  return item;
}

std::string UserSettingsManager::LoadValue(const Engine::KeyValueStore& store, std::string_view key,
                                           std::string& item) {
  const auto find = [&store](std::string_view k) { return store.FindString(k); };
  if (auto value = Lookup<std::string>(store, key, find, "a quoted text")) item = std::move(*value);
  return item;
}

UserSettings::SkipModeType UserSettingsManager::LoadValue(const Engine::KeyValueStore& store,
                                                          std::string_view key, SkipModeType& item) {
  const auto find = [&store](std::string_view k) { return store.FindString(k); };
  const std::optional<std::string> text = Lookup<std::string>(store, key, find, "a quoted text");
  if (text) item = *text == "All" ? SkipModeType::All : SkipModeType::ReadTextOnly;
  return item;
}

UserSettings::AutoQuickSaveType UserSettingsManager::LoadValue(const Engine::KeyValueStore& store,
                                                               std::string_view key, AutoQuickSaveType& item) {
  const auto find = [&store](std::string_view k) { return store.FindString(k); };
  const std::optional<std::string> text = Lookup<std::string>(store, key, find, "a quoted text");
  // An absent key and an unknown name end differently: the first keeps the item, which is All by
  // default, while the second falls through to SaveAtChoice below.
  if (!text) return item;
  if (*text == "All") {
    item = AutoQuickSaveType::All;
  } else if (*text == "None") {
    item = AutoQuickSaveType::None;
  } else if (*text == "SaveAtChapter") {
    item = AutoQuickSaveType::SaveAtChapter;
  } else {
    item = AutoQuickSaveType::SaveAtChoice;
  }
  return item;
}

const std::vector<float>& UserSettingsManager::LoadValue(const Engine::KeyValueStore& store, std::string_view key,
                                                         std::vector<float>& item) {
  // Works in place and returns the caller's own vector by reference, so the result lives only as
  // long as the item passed in.
  LoadList(store, key, item);
  return item;
}

const std::vector<std::int32_t>& UserSettingsManager::LoadValue(const Engine::KeyValueStore& store,
                                                                std::string_view key,
                                                                std::vector<std::int32_t>& item) {
  LoadList(store, key, item);
  return item;
}

const std::vector<bool>& UserSettingsManager::LoadValue(const Engine::KeyValueStore& store, std::string_view key,
                                                        std::vector<bool>& item) {
  LoadList(store, key, item);
  return item;
}

}  // namespace ADV::Manager
