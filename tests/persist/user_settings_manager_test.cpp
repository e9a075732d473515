// The player's settings against their store: the keys and defaults, the reset groups, how
// lists and damaged values are read, and a round trip through the settings file.
#include "persist/user_settings_manager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "support/temp_folder.h"

namespace {

using ADV::Manager::UserSettings;
using ADV::Manager::UserSettingsManager;
using Engine::KeyValue;
using Engine::KeyValueEntries;
using Engine::KeyValueStore;
using Skip = UserSettings::SkipModeType;
using QuickSave = UserSettings::AutoQuickSaveType;

// Stores a value under the type it holds, so a table can give a setting a value of the wrong type
// on purpose. A bare 1 in a table is stored as an int, 1.0f as a float.
void Put(KeyValueStore& store, const std::string& key, const KeyValue& value) {
  std::visit([&](const auto& v) {
    using T = std::decay_t<decltype(v)>;
    // The lambda is compiled for each type the variant can hold, so the branches must be `if
    // constexpr`: a plain `if` would also have to compile SetInt with a string. A type other than
    // these three would be dropped without an error.
    if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(key, v);
    if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
    if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
  }, value);
}

// Every key as SaveAllSettings writes it: a view of all values that tests can compare.
KeyValueEntries Snapshot(const UserSettings& values) {
  // Works on a store and a manager of its own, so the caller's store is not touched. Only the
  // UserSettings part is assigned, which leaves the new manager tied to this store. Init is not
  // called, since it would read settings and take defaults where only the given values are wanted.
  KeyValueStore store;
  UserSettingsManager manager(store);
  static_cast<UserSettings&>(manager) = values;
  manager.SaveAllSettings();
  return store.Entries();
}

// A value different from the default for every setting.
UserSettings Changed() {
  // The values must also lie within the limits that Init applies, or the round trip through the
  // file would bring back clamped ones. SkipSpeed 9, for example, is inside 1 to 600.
  UserSettings s;
  s.BGMVolume = 0.1f;
  s.VoiceVolume = 0.2f;
  s.SEVolume = 0.3f;
  s.SystemSEVolume = 0.4f;
  s.MovieVolume = 0.5f;
  s.VoiceCut = true;
  s.BGMAutoAdjust = true;
  s.TextShowInterval = 0.05f;
  s.SkipSpeed = 9;
  s.AutoModeWaitTimeBasic = 1.5f;
  s.AutoModeWaitTimeChar = 0.2f;
  s.WindowTransparency = 0.6f;
  s.IsSetOutlineText = false;
  s.IsSetAlreadyReadTextColor = false;
  s.SkipType = Skip::All;
  s.IsCancelSkipAfterShowChoices = true;
  s.AutoQuickSave = QuickSave::SaveAtChapter;
  s.IsVibrate = true;
  // Every entry is changed, not just the first, because each is saved under its own numbered key
  // and compared by itself.
  s.CharacterVoiceVolumeList.assign(UserSettings::kDefaultCharacterCount, 0.7f);
  s.CharacterVoiceMuteList.assign(UserSettings::kDefaultCharacterCount, true);
  s.SaveDataScrollPosition = 0.8f;
  s.ForceTouchBehaviour = "スキップ";
  return s;
}

TEST(UserSettingsManager, EveryKeyAndItsDefaultAsStored) {
  // The stored type counts in the comparison: switches are the ints 0 and 1, choices are stored by
  // name, and 1.0f would not equal 1.
  KeyValueEntries expected{
      {"BGMVolume", 0.4f}, {"VoiceVolume", 1.0f}, {"SEVolume", 1.0f}, {"SystemSEVolume", 1.0f},
      {"MovieVolume", 0.4f}, {"VoiceCut", 0}, {"BGMAutoAdjust", 0}, {"TextShowInterval", 0.016f},
      {"SkipSpeed", 5}, {"AutoModeWaitTimeBasic", 0.5f}, {"AutoModeWaitTimeChar", 0.07f},
      {"WindowTransparency", 1.0f}, {"IsSetOutlineText", 1}, {"IsSetAlreadyReadTextColor", 1},
      {"SkipType", std::string("ReadTextOnly")}, {"IsCancelSkipAfterShowChoices", 0},
      {"AutoQuickSave", std::string("All")}, {"IsVibrate", 0}, {"SaveDataScrollPosition", 0.0f},
      {"ForceTouchBehaviour", std::string("オート")}};
  // The 8 is written out rather than taken from kDefaultCharacterCount, so a change of that
  // constant shows up here as missing or extra keys.
  for (int i = 0; i < 8; ++i) {
    expected.emplace("CharacterVoiceVolumeList" + std::to_string(i), 1.0f);
    expected.emplace("CharacterVoiceMuteList" + std::to_string(i), 0);
  }
  KeyValueStore store;
  UserSettingsManager manager(store);
  manager.Init();
  EXPECT_TRUE(store.Entries().empty()) << "nothing is written at start-up";
  EXPECT_EQ(Snapshot(manager), expected);
  // Nothing was configured before Init and the store is empty, so the defaults and the current
  // values must be the same.
  EXPECT_EQ(Snapshot(manager.Defaults()), expected);
}

// Init has to take the defaults from the members before it reads the store. The other way round,
// the stored 0.9 would become the default volume and a reset would bring back the player's value
// instead of 0.4.
TEST(UserSettingsManager, InitMakesTheConfiguredValuesTheDefaultsAndIsTheInstance) {
  KeyValueStore store;
  store.SetFloat("BGMVolume", 0.9f);
  {
    // The inner scope destroys the manager before the last check, which expects Instance to be
    // null again. The store is declared outside and outlives it.
    UserSettingsManager manager(store);
    manager.CharacterVoiceVolumeList = {0.5f, 2.0f};  // 2: out of range even as configured
    manager.CharacterVoiceMuteList = {};               // a list is never empty
    manager.ForceTouchBehaviour = "メニュー";
    manager.Init();
    EXPECT_EQ(UserSettingsManager::Instance, &manager);
    EXPECT_EQ(manager.BGMVolume, 0.9f);
    EXPECT_EQ(manager.Defaults().BGMVolume, 0.4f) << "the store gives current values only";
    EXPECT_EQ(manager.Defaults().CharacterVoiceVolumeList, (std::vector<float>{0.5f, 1.0f}));
    // The empty list has been replaced by one of the standard length, so that looking up a
    // character finds an entry.
    EXPECT_EQ(manager.Defaults().CharacterVoiceMuteList.size(), UserSettings::kDefaultCharacterCount);
    EXPECT_EQ(manager.Defaults().ForceTouchBehaviour, "メニュー");
  }
  EXPECT_EQ(UserSettingsManager::Instance, nullptr);
}

// Keys that each reset button brings back; every other key keeps its changed value.
struct ResetCase {
  int windowNum;
  // Names without the entry number, so one name stands for all keys of a list.
  std::set<std::string> reset;
};

class UserSettingsReset : public testing::TestWithParam<ResetCase> {};

// Changes every setting, resets one group and then looks at every key, so a group that resets too
// much fails just as one that resets too little.
TEST_P(UserSettingsReset, BringsBackExactlyItsGroup) {
  KeyValueStore store;
  UserSettingsManager manager(store);
  manager.Init();
  // Must come after Init. Assigned earlier, these values would be taken as the defaults, and a
  // reset would bring back the changed ones.
  static_cast<UserSettings&>(manager) = Changed();
  manager.SetDefaultValue(GetParam().windowNum);
  const KeyValueEntries defaults = Snapshot(UserSettings());
  const KeyValueEntries changed = Snapshot(Changed());
  for (const auto& [key, value] : Snapshot(manager)) {
    // Strips the entry number: CharacterVoiceVolumeList3 is looked up as CharacterVoiceVolumeList.
    // The cast to unsigned char is needed because isdigit is undefined for negative values other
    // than EOF.
    std::string name = key;
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    const bool reset = GetParam().reset.contains(name);
    EXPECT_EQ(value, reset ? defaults.at(key) : changed.at(key)) << key;
  }
  EXPECT_TRUE(store.Entries().empty()) << "a reset changes only the values in memory";
}

// SaveDataScrollPosition is in no group, so it must keep its changed value in every case. The
// numbers -1 and 4 lie on either side of the valid groups and must reset nothing.
INSTANTIATE_TEST_SUITE_P(
    Groups, UserSettingsReset,
    testing::Values(
        ResetCase{0, {"BGMVolume", "VoiceVolume", "SEVolume", "SystemSEVolume", "MovieVolume", "VoiceCut", "BGMAutoAdjust"}},
        ResetCase{1, {"CharacterVoiceVolumeList", "CharacterVoiceMuteList"}},
        ResetCase{2, {"TextShowInterval", "SkipSpeed", "AutoModeWaitTimeBasic", "AutoModeWaitTimeChar",
                      "WindowTransparency", "IsSetOutlineText", "IsSetAlreadyReadTextColor"}},
        ResetCase{3, {"SkipType", "IsCancelSkipAfterShowChoices", "AutoQuickSave", "IsVibrate", "ForceTouchBehaviour"}},
        ResetCase{-1, {}}, ResetCase{4, {}}));

// If the current list shared its storage with the defaults, the 0.25 written after the reset would
// show up in them and spoil every later reset.
TEST(UserSettingsManager, AResetListIsACopyOfTheDefaults) {
  KeyValueStore store;
  UserSettingsManager manager(store);
  manager.Init();
  manager.SetDefaultValue(1);
  manager.CharacterVoiceVolumeList[0] = 0.25f;
  EXPECT_EQ(manager.Defaults().CharacterVoiceVolumeList[0], 1.0f);
}

struct ListCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  KeyValueEntries stored;
  std::vector<float> volumes;  // from {0.5, 0.5, 0.5}
  std::vector<bool> mutes;     // from {false, true, false}
};

class UserSettingsLists : public testing::TestWithParam<ListCase> {};

TEST_P(UserSettingsLists, AreReadByTheirEntryKeys) {
  KeyValueStore store;
  for (const auto& [key, value] : GetParam().stored) Put(store, key, value);
  Engine::Log::Capture log;
  UserSettingsManager manager(store);
  // The lists set before Init fix both the length and the value an entry keeps when the store has
  // nothing usable for it. The middle mute differs from its neighbours, so a shifted index would
  // be noticed.
  manager.CharacterVoiceVolumeList = {0.5f, 0.5f, 0.5f};
  manager.CharacterVoiceMuteList = {false, true, false};
  manager.Init();
  EXPECT_EQ(manager.CharacterVoiceVolumeList, GetParam().volumes);
  EXPECT_EQ(manager.CharacterVoiceMuteList, GetParam().mutes);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UserSettingsLists,
    testing::Values(
        ListCase{"Entry0AbsentKeepsAll",
                 {{"CharacterVoiceVolumeList1", 0.1f}, {"CharacterVoiceMuteList1", 0}},
                 {0.5f, 0.5f, 0.5f}, {false, true, false}},
        ListCase{"AbsentEntriesKeepTheirValue",
                 {{"CharacterVoiceVolumeList0", 0.1f}, {"CharacterVoiceVolumeList2", 0.3f}, {"CharacterVoiceMuteList0", 1}},
                 {0.1f, 0.5f, 0.3f}, {true, true, false}},
        ListCase{"EntriesPastTheLengthAreIgnored",
                 {{"CharacterVoiceVolumeList0", 0.1f}, {"CharacterVoiceVolumeList3", 0.2f}, {"CharacterVoiceVolumeList9", 0.2f}},
                 {0.1f, 0.5f, 0.5f}, {false, true, false}},
        ListCase{"BadEntriesKeepTheirValue",
                 {{"CharacterVoiceVolumeList0", std::string("x")}, {"CharacterVoiceVolumeList1", 7.0f},
                  {"CharacterVoiceVolumeList2", -1}, {"CharacterVoiceMuteList0", 2}, {"CharacterVoiceMuteList1", 0},
                  {"CharacterVoiceMuteList2", 1.0f}},
                 {0.5f, 1.0f, 0.0f}, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserSettingsManager, CharacterNumbersOutsideTheListUseTheLastEntry) {
  KeyValueStore store;
  UserSettingsManager manager(store);
  // The last entry is unlike the others, 0.8 and the only muted one, so falling back to it cannot
  // be confused with falling back to the first. Numbers 20 and -1 must both end at index 7, and 8
  // is the first number past the end.
  manager.CharacterVoiceVolumeList = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  manager.CharacterVoiceMuteList = {false, false, false, false, false, false, false, true};
  manager.Init();
  EXPECT_EQ(manager.GetCharacterVoiceVolume(0), 0.1f);
  EXPECT_EQ(manager.GetCharacterVoiceVolume(6), 0.7f);
  EXPECT_EQ(manager.GetCharacterVoiceVolume(20), 0.8f);
  EXPECT_EQ(manager.GetCharacterVoiceVolume(-1), 0.8f);
  EXPECT_FALSE(manager.GetCharacterVoiceIsMute(0));
  EXPECT_TRUE(manager.GetCharacterVoiceIsMute(8));
  EXPECT_TRUE(manager.GetCharacterVoiceIsMute(-5));
}

// What a stored value becomes once read: kept, clamped, or the default for garbage.
struct ValueCase {
  const char* key;
  KeyValue stored;
  // The type may differ from the stored one: an int 1 for BGMVolume comes back as 1.0f.
  KeyValue read;  // as SaveAllSettings writes it back
};

class UserSettingsValues : public testing::TestWithParam<ValueCase> {};

TEST_P(UserSettingsValues, AreCheckedOnTheWayIn) {
  KeyValueStore store;
  const ValueCase& c = GetParam();
  Put(store, c.key, c.stored);
  Engine::Log::Capture log;
  UserSettingsManager manager(store);
  manager.Init();
  // The snapshot saves into another store, so this sees the value the manager holds and not the
  // entry put in above.
  EXPECT_EQ(Snapshot(manager).at(c.key), c.read);
}

// Numbers outside a setting's limits are clamped, and values of an unusable type give the default.
// Float settings also take ints, so 3 for MovieVolume becomes 1.0, but SkipSpeed refuses the float
// 7.0 and stays at 5. Switches accept only 0 and 1: a 2 or -1 gives the default, not true. Names
// are case-sensitive. AutoQuickSave has two fallbacks: an unknown name gives SaveAtChoice, while a
// value that is no string gives the default, All.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, UserSettingsValues,
    testing::Values(
        ValueCase{"BGMVolume", 0.2f, 0.2f}, ValueCase{"BGMVolume", 1.5f, 1.0f}, ValueCase{"BGMVolume", -0.2f, 0.0f},
        ValueCase{"BGMVolume", 1, 1.0f}, ValueCase{"BGMVolume", std::string("loud"), 0.4f},
        ValueCase{"MovieVolume", 3, 1.0f}, ValueCase{"WindowTransparency", 2.0f, 1.0f},
        ValueCase{"SaveDataScrollPosition", 0.5f, 0.5f}, ValueCase{"SaveDataScrollPosition", 9.0f, 1.0f},
        ValueCase{"TextShowInterval", -1.0f, 0.0f}, ValueCase{"TextShowInterval", 1e30f, 1.0f},
        ValueCase{"AutoModeWaitTimeBasic", 1e30f, 60.0f}, ValueCase{"AutoModeWaitTimeChar", -3.0f, 0.0f},
        ValueCase{"VoiceCut", 1, 1}, ValueCase{"VoiceCut", 2, 0}, ValueCase{"IsSetOutlineText", 0, 0},
        ValueCase{"IsSetOutlineText", -1, 1}, ValueCase{"IsSetOutlineText", 0.0f, 1},
        ValueCase{"IsSetOutlineText", std::string("0"), 1},
        ValueCase{"SkipSpeed", 12, 12}, ValueCase{"SkipSpeed", 0, 1}, ValueCase{"SkipSpeed", -5, 1},
        ValueCase{"SkipSpeed", 100000, 600}, ValueCase{"SkipSpeed", 7.0f, 5},
        ValueCase{"SkipType", std::string("All"), std::string("All")},
        ValueCase{"SkipType", std::string("all"), std::string("ReadTextOnly")},
        ValueCase{"SkipType", std::string(""), std::string("ReadTextOnly")},
        ValueCase{"SkipType", 0, std::string("ReadTextOnly")},
        ValueCase{"AutoQuickSave", std::string("None"), std::string("None")},
        ValueCase{"AutoQuickSave", std::string("SaveAtChapter"), std::string("SaveAtChapter")},
        ValueCase{"AutoQuickSave", std::string("SaveAtChoice"), std::string("SaveAtChoice")},
        ValueCase{"AutoQuickSave", std::string("Sometimes"), std::string("SaveAtChoice")},
        ValueCase{"AutoQuickSave", 3, std::string("All")},
        ValueCase{"ForceTouchBehaviour", std::string("スキップ"), std::string("スキップ")},
        ValueCase{"ForceTouchBehaviour", 1, std::string("オート")}));

TEST(UserSettingsManager, ARoundTripThroughTheFileKeepsEveryValueAndForeignKeys) {
  TestSupport::TempFolder folder;
  const std::filesystem::path file = folder / "game/settings.txt";
  // A key that no setting uses. Saving must carry it through, since other code may keep its values
  // in the same file.
  folder.Write("game/settings.txt", "OtherPanelKey = 5\n");
  {
    // The first store and manager are gone before the file is opened again, so what is compared
    // below was read from disk.
    KeyValueStore store(file);
    UserSettingsManager manager(store);
    manager.Init();
    static_cast<UserSettings&>(manager) = Changed();
    int saved = 0;
    // Adding up SkipSpeed checks two things at once: 9 means one call, made with the changed
    // values. Two calls would give 18.
    manager.SetSavedListener([&saved](const UserSettingsManager& m) { saved += m.SkipSpeed; });
    ASSERT_TRUE(manager.SaveAllSettings());
    EXPECT_EQ(saved, 9);
  }
  KeyValueStore store(file);
  EXPECT_EQ(store.FindInt("OtherPanelKey"), 5);
  UserSettingsManager manager(store);
  manager.Init();
  // Floats are compared exactly, so the file must hold them with enough digits to read back the
  // same number.
  EXPECT_EQ(Snapshot(manager), Snapshot(Changed()));
}

TEST(UserSettingsManager, AFailedSaveKeepsTheValuesAndSaysSo) {
  TestSupport::TempFolder folder;
  // The path names a folder, so the store cannot write its file there and the save has to fail.
  KeyValueStore store(folder.MakeFolder("settings.txt"));
  Engine::Log::Capture log;
  UserSettingsManager manager(store);
  manager.Init();
  manager.BGMVolume = 0.3f;
  EXPECT_FALSE(manager.SaveAllSettings());
  EXPECT_EQ(manager.BGMVolume, 0.3f);
  EXPECT_TRUE(log.Contains("not saved"));
}

}  // namespace

namespace {

// Whether the settings would change the store: the app writes them on closing only then.
struct ChangeCase {
  const char* name;
  KeyValueEntries stored;  // the store before Init
  // Runs after Init, so it acts as the player would, on values already loaded and checked.
  std::function<void(UserSettingsManager&)> change;  // after Init
  bool expected;
};

// The comparison is between the values in memory and the store's entries, not a flag set on
// change. That is why changing a volume back to 0.4 leaves nothing to save, while a store that
// Init had to correct counts as changed although the player did nothing.
TEST(UserSettingsManager, HasUnsavedChangesComparesWithTheStore) {
  const KeyValueEntries asSaved = Snapshot(UserSettings{});
  KeyValueEntries withForeignKey = asSaved;
  withForeignKey.emplace("OtherPanelKey", 5);
  KeyValueEntries outOfRange = asSaved;
  // Init clamps this to 1.0, which no longer equals the stored 7.0.
  outOfRange["BGMVolume"] = 7.0f;
  KeyValueEntries garbage = asSaved;
  garbage["SkipSpeed"] = std::string("fast");
  KeyValueEntries lacksAKey = asSaved;
  // The value in memory is then the default, but a missing key still counts as a change.
  lacksAKey.erase("IsVibrate");
  const auto nothing = [](UserSettingsManager&) {};
  const ChangeCase cases[] = {
      {"a first run: no file yet", {}, nothing, true},
      {"the file holds every value", asSaved, nothing, false},
      {"keys of others do not count", withForeignKey, nothing, false},
      {"the player changed a volume", asSaved, [](UserSettingsManager& m) { m.BGMVolume = 0.1f; }, true},
      {"changed and changed back", asSaved, [](UserSettingsManager& m) { m.BGMVolume = 0.4f; }, false},
      {"a reset group changed a value", asSaved,
       [](UserSettingsManager& m) { m.SkipSpeed = 9; m.SetDefaultValue(2); }, false},
      {"a clamped value", outOfRange, nothing, true},
      {"a value of the wrong type", garbage, nothing, true},
      {"a file of an older version", lacksAKey, nothing, true},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyValueStore store;
    for (const auto& [key, value] : c.stored) Put(store, key, value);
    Engine::Log::Capture log;
    UserSettingsManager manager(store);
    manager.Init();
    c.change(manager);
    EXPECT_EQ(manager.HasUnsavedChanges(), c.expected);
    // Where changes are expected, one save must settle them, corrected and missing values
    // included. Otherwise the app would write the file again each time it closes.
    if (!c.expected) continue;
    manager.SaveAllSettings();
    EXPECT_FALSE(manager.HasUnsavedChanges()) << "saved: nothing left to write";
  }
}

}  // namespace
