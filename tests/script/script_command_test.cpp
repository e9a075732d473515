/*
 * Checks how a command's text parameters are stored and read back as typed values. `Set` stores an
 * optional text under a key, and the getters parse it on request, falling back to the caller's
 * default when the key is absent or the text is malformed. Further getters build on this for
 * times, transparency, rotation, scaled positions and values relative to a current one. The last
 * test covers the static file list, which is shared by all commands and so is cleared before use.
 */
#include "script/script_command.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace ADV::Common {
namespace {

// Builds a command through `Set`, so side effects such as filling `number` apply here too. A
// `std::nullopt` value makes a key that is present without a value.
ScriptCommand With(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values) {
  ScriptCommand command;
  for (const auto& [key, value] : values) command.Set(key, value);
  return command;
}

TEST(ScriptCommandAccess, SetGetUnset) {
  ScriptCommand c = With({{"FILE", "room"}, {"NAME", std::nullopt}});
  EXPECT_TRUE(c.IsSet("NAME"));
  EXPECT_EQ(c.Get("NAME"), "");  // present without value reads as empty
  EXPECT_EQ(c["FILE"], "room");
  EXPECT_FALSE(c.Get("file"));   // keys are case-sensitive
  EXPECT_TRUE(c.Unset("FILE"));
  EXPECT_FALSE(c.Unset("FILE"));
  EXPECT_FALSE(c.IsSet("FILE"));
  c.Set("NUMBER", "14");
  EXPECT_EQ(c.number, 14);
  // The stored text is replaced although `number` keeps 14, so the two can differ after a
  // malformed value.
  c.Set("NUMBER", "@");  // not a number: the slot stays
  EXPECT_EQ(c.number, 14);
  EXPECT_EQ(c.Get("NUMBER"), "@");
}

struct TypedCase {
  std::optional<std::string> text;  // none: key absent
  int asInt;
  float asFloat;
  bool asBool;
};

TEST(ScriptCommandTyped, MalformedReadsAsDefault) {
  // The defaults -1, -1.5 and true mark a failed read. Each type parses by itself: `2.5` fails as
  // an int but reads as a float, and `99999999999` is too large for an int only. With true as the
  // bool default, a false result proves that the word was recognised.
  const TypedCase cases[] = {
      {std::nullopt, -1, -1.5f, true},
      {"", -1, -1.5f, true},
      {"abc", -1, -1.5f, true},
      {"42", 42, 42.0f, true},
      {" -7 ", -7, -7.0f, true},
      {"+3", 3, 3.0f, true},
      {"2.5", -1, 2.5f, true},
      {"1e3", -1, 1000.0f, true},
      {"99999999999", -1, 99999999999.0f, true},
      {"false", -1, -1.5f, false},
      {"TRUE", -1, -1.5f, true},
      {"FaLsE", -1, -1.5f, false},
      {"0", 0, 0.0f, true},  // "0" is not a bool word
  };
  for (const TypedCase& c : cases) {
    ScriptCommand command;
    if (c.text) command.Set("K", *c.text);
    const std::string label = c.text.value_or("<absent>");
    EXPECT_EQ(command.Get<int>("K", -1), c.asInt) << label;
    EXPECT_FLOAT_EQ(command.Get<float>("K", -1.5f), c.asFloat) << label;
    EXPECT_EQ(command.Get<bool>("K", true), c.asBool) << label;
  }
  ScriptCommand command;
  EXPECT_EQ(command.Get<std::string>("K", "dflt"), "dflt");
  // A key without a value reads as an empty string, not as the default, which applies only when
  // the key is absent.
  command.Set("K", std::nullopt);
  EXPECT_EQ(command.Get<std::string>("K", "dflt"), "");
}

TEST(ScriptCommandCommon, TimeAlphaRotationOrder) {
  // Times are given in milliseconds, the default included, and returned in seconds.
  EXPECT_FLOAT_EQ(With({}).GetTime(500), 0.5f);
  EXPECT_FLOAT_EQ(With({{"TIME", "0"}}).GetTime(500), 0.0f);
  EXPECT_FLOAT_EQ(With({{"TIME", "1500"}}).GetTime(500), 1.5f);
  EXPECT_FLOAT_EQ(With({{"TIME", "x"}}).GetTime(250), 0.25f);
  EXPECT_FLOAT_EQ(With({}).GetAlpha(), 1.0f);
  // TP is transparency on a scale of 256: 1 - 128 / 256 = 0.5, and 256 is fully transparent.
  EXPECT_FLOAT_EQ(With({{"TP", "128"}}).GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(With({{"TP", "256"}}).GetAlpha(), 0.0f);
  // The `@` is dropped and the default is not added: the result is -15.5, not 3 - 15.5 = -12.5.
  EXPECT_FLOAT_EQ(With({{"BANK", "@-15.5"}}).GetRotation(3), -15.5f);
  EXPECT_FLOAT_EQ(With({{"BANK", "30"}}).GetRotation(3), 30.0f);
  EXPECT_FLOAT_EQ(With({{"BANK", "@"}}).GetRotation(3), 3.0f);
  EXPECT_FLOAT_EQ(With({}).GetRotation(3), 3.0f);
  EXPECT_EQ(With({{"X", "12"}, {"OY", "-4"}}).GetX(0), 12);
  EXPECT_EQ(With({{"X", "12"}, {"OY", "-4"}}).GetOY(0), -4);
  EXPECT_EQ(With({{"X", "12"}}).GetIZ(9), 9);

  ScriptCommand change = With({{"ORDER", "5"}});
  EXPECT_EQ(change.GetOrder(2), 5);
  // With this sub-action the ORDER value is ignored and the caller's default is returned.
  change.subAction = "change";
  EXPECT_EQ(change.GetOrder(2), 2);
  EXPECT_EQ(With({}).GetOrder(2), 2);
}

TEST(ScriptCommandCommon, PositionIsScaled) {
  EXPECT_EQ(With({{"X", "100"}}).GetPosition("X", 7, 1.5f), 150);
  EXPECT_EQ(With({{"X", "-3"}}).GetPosition("X", 7, 0.5f), -1);  // truncated toward zero
  EXPECT_EQ(With({}).GetPosition("X", 7, 1.5f), 7);             // the default is not scaled
  // `@5` is not a plain number here, so the unscaled default comes back; relative forms are read
  // by `GetAbsolute` and `GetLocal`.
  EXPECT_EQ(With({{"X", "@5"}}).GetPosition("X", 7, 1.5f), 7);
}

TEST(ScriptCommandCommon, AbsoluteAndRelativeValues) {
  struct Case {
    std::optional<std::string> text;
    int current;
    int absolute;
  };
  // `@` adds the current value wherever it stands, so `1@0` is 10 + 30 = 40. `<` and `^` negate
  // the number, while `>` and `_` keep it: `@<100` is 30 - 100 = -70. With no number after it, a
  // direction applies to the current value, so `<` gives -30. Other malformed text leaves the
  // current value, but an empty value means 0.
  const Case cases[] = {
      {std::nullopt, 30, 30}, {"", 30, 0},        {"100", 30, 100},   {"-100", 30, -100},
      {"@100", 30, 130},      {"@>100", 30, 130}, {"@<100", 30, -70}, {"<100", 30, -100},
      {"^100", 30, -100},     {">100", 30, 100},  {"_100", 30, 100},  {"@^5", 30, 25},
      {"@<", 30, -30},        {"@>", 30, 30},     {"<", 30, -30},     {"@-5", 30, 25},
      {"@", 30, 30},          {"@x", 30, 30},     {"<x", 30, 30},     {"1@0", 30, 40},
      {"@2147483647", 10, 2147483647},  // saturates rather than wrapping
  };
  for (const Case& c : cases) {
    ScriptCommand command;
    if (c.text) command.Set("X", *c.text);
    EXPECT_EQ(command.GetAbsolute("X", c.current), c.absolute) << c.text.value_or("<absent>");
    // `GetLocal` returns the change from the current value: `@<100` at 30 gives -70 - 30 = -100.
    // The expected difference is taken in `long long` so that it cannot overflow.
    EXPECT_EQ(command.GetLocal("X", c.current), static_cast<long long>(c.absolute) - c.current)
        << c.text.value_or("<absent>");
  }
}

TEST(ScriptCommandCommon, ChangesOfExtremeValuesSaturate) {
  // -2147483648 - 5 lies below the int range, so the change is held at INT_MIN.
  EXPECT_EQ(With({{"X", "-2147483648"}}).GetLocal("X", 5), INT_MIN);
  EXPECT_EQ(With({{"X", "2147483647"}}).GetLocal("X", -5), INT_MAX);
}

TEST(ScriptCommandArray, SplitsAtTheSeparator) {
  // An absent key gives no array at all, while an empty value gives an array with one empty
  // element.
  EXPECT_FALSE(With({}).GetArray("R", '|'));
  EXPECT_EQ(*With({{"R", "a|b||c"}}).GetArray("R", '|'), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(*With({{"R", ""}}).GetArray("R", '|'), (std::vector<std::string>{""}));
}

TEST(ScriptCommandFileList, MapsBareNamesToResourcePaths) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "advplay_filelist_test";
  // The folder name is fixed, so files left by an interrupted run are removed first; they would
  // otherwise change the entry count.
  fs::remove_all(root);
  fs::create_directories(root / "images" / "bg");
  for (const char* file : {"images/bg/room.png", "images/bg/room.png.meta", "images/title.png",
                           "images/bg/title.jpg", "images/Thumbs.db"})
    std::ofstream(root / file) << "x";
  ScriptCommand::fileList.clear();
  ScriptCommand::SetResourcesPath(root.string());
  ScriptCommand::SetFileList((root / "images").string());
  // The key is the bare file name, and the path is relative to the resources root, not the listed
  // folder, with its extension removed.
  EXPECT_EQ(ScriptCommand::fileList.at("room"), "images/bg/room");
  EXPECT_EQ(ScriptCommand::fileList.at("title"), "images/title");  // files before sub-folders
  EXPECT_EQ(ScriptCommand::fileList.count("Thumbs"), 0u);
  // Five files leave two entries: the `.meta` and `.db` files add none, and the second `title`
  // does not replace the first.
  EXPECT_EQ(ScriptCommand::fileList.size(), 2u);
  fs::remove_all(root);
}

}  // namespace
}  // namespace ADV::Common
