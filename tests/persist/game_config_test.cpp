// game.json: members, defaults, members of the wrong type, the character tables.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "persist/game_config.h"
#include "support/temp_folder.h"

namespace {

TEST(GameConfig, ReadsEveryMember) {
  // The capture has to exist before the parse, or the check at the end that nothing was logged
  // would prove nothing.
  Engine::Log::Capture log;
  const auto loaded = GameConfig::Parse(R"({
    "id": "demo-game_1.0", "title": "デモ", "initialScript": "scripts/start", "initialLine": 12,
    "maxLogItemCount": 300, "debugMode": true, "assetScale": 1.5,
    "externalResourcePath": "ext", "readExternalResource": true, "font": "fonts/story.otf",
    "definitions": {
      "characterSpriteList": ["face_a", "face_b"], "characterNameNumberList": ["A", "B"],
      "characterVoiceName": ["^a_", "^b_"], "characterFlagNumberList": [100, 101],
      "choiceNames": ["left", "right"]
    },
    "cgLists": ["cglist1", "cglist2"], "forceTouchBehaviour": "スキップ",
    "screens": {"title": {"idleSeconds": 30}}, "somethingNew": 1
  })");
  ASSERT_TRUE(loaded.config) << loaded.error;
  const GameConfig& config = *loaded.config;
  EXPECT_EQ(config.id, "demo-game_1.0");
  EXPECT_EQ(config.title, "デモ");
  EXPECT_EQ(config.initialScript, "scripts/start");
  EXPECT_EQ(config.initialLine, 12);
  EXPECT_EQ(config.maxLogItemCount, 300);
  EXPECT_TRUE(config.debugMode);
  EXPECT_FLOAT_EQ(config.assetScale, 1.5f);
  EXPECT_EQ(config.externalResourcePath, "ext");
  EXPECT_TRUE(config.readExternalResource);
  EXPECT_EQ(config.font, "fonts/story.otf");
  EXPECT_EQ(config.definitions.characterSpriteList, (std::vector<std::string>{"face_a", "face_b"}));
  EXPECT_EQ(config.definitions.characterNameNumberList, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(config.definitions.characterVoiceName, (std::vector<std::string>{"^a_", "^b_"}));
  EXPECT_EQ(config.definitions.characterFlagNumberList, (std::vector<int>{100, 101}));
  EXPECT_EQ(config.definitions.choiceNames, (std::vector<std::string>{"left", "right"}));
  EXPECT_EQ(config.cgLists, (std::vector<std::string>{"cglist1", "cglist2"}));
  EXPECT_EQ(config.forceTouchBehaviour, "スキップ");
  ASSERT_NE(config.json, nullptr);
  // The parsed document stays reachable through `json`, so nested settings that have no field of
  // their own can still be read from it.
  EXPECT_EQ((*config.json)["screens"]["title"]["idleSeconds"], 30);
  EXPECT_TRUE(log.Lines().empty());  // unknown members are not reported
}

TEST(GameConfig, DefaultsWhenMembersAreMissing) {
  const auto loaded = GameConfig::Parse("{}");
  ASSERT_TRUE(loaded.config);
  const GameConfig& config = *loaded.config;
  EXPECT_EQ(config.id, "");
  EXPECT_EQ(config.initialLine, 0);
  // The default is -1 and not 0, so a missing limit can be told from a limit of zero.
  EXPECT_EQ(config.maxLogItemCount, -1);
  EXPECT_FALSE(config.debugMode);
  EXPECT_FLOAT_EQ(config.assetScale, 1.0f);
  EXPECT_EQ(config.externalResourcePath, "");
  EXPECT_FALSE(config.readExternalResource);
  EXPECT_TRUE(config.cgLists.empty());
  EXPECT_TRUE(config.definitions.characterVoiceName.empty());
  // Even an empty object leaves a document behind, so readers of `json` need no null check after a
  // successful parse.
  ASSERT_NE(config.json, nullptr);
}

// Each case spoils one member. The parse must still succeed, name that member in the log and leave
// the compared fields as a parse of "{}" gives them.
TEST(GameConfig, AMemberOfTheWrongTypeKeepsItsDefault) {
  struct Case {
    const char* json;
    const char* member;
  };
  // The numbers sit at the edges of their types. 4294967296 is 2^32 and would become 0 if cut to
  // 32 bits, which is also the default of `initialLine`, so there only the log check tells a
  // refusal from a wrap. 1e39 and -3.5e38 lie outside the range of a float, about 3.4e38 either
  // way. The two ids are proper strings and are refused for the slashes and dots in them, not for
  // their type.
  const Case cases[] = {
      {R"({"initialLine": "12"})", "\"initialLine\""},       {R"({"initialLine": 1.5})", "\"initialLine\""},
      {R"({"initialLine": 4294967296})", "\"initialLine\""}, {R"({"maxLogItemCount": true})", "\"maxLogItemCount\""},
      {R"({"debugMode": 1})", "\"debugMode\""},              {R"({"assetScale": "2"})", "\"assetScale\""},
      {R"({"title": 7})", "\"title\""},                      {R"({"cgLists": "one"})", "\"cgLists\""},
      {R"({"definitions": []})", "\"definitions\""},         {R"({"id": "../../home"})", "\"id\""},
      {R"({"id": "a/b"})", "\"id\""},                      {R"({"assetScale": 1e39})", "\"assetScale\""},
      {R"({"assetScale": -3.5e38})", "\"assetScale\""},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the message of an earlier one from satisfying the check:
    // `initialLine` alone is spoiled three times.
    Engine::Log::Capture log;
    const auto loaded = GameConfig::Parse(c.json);
    ASSERT_TRUE(loaded.config) << c.json;
    EXPECT_TRUE(log.Contains(c.member)) << c.json;
    const GameConfig defaults = *GameConfig::Parse("{}").config;
    EXPECT_EQ(loaded.config->initialLine, defaults.initialLine) << c.json;
    EXPECT_EQ(loaded.config->maxLogItemCount, defaults.maxLogItemCount) << c.json;
    EXPECT_EQ(loaded.config->debugMode, defaults.debugMode) << c.json;
    EXPECT_EQ(loaded.config->assetScale, defaults.assetScale) << c.json;
    EXPECT_EQ(loaded.config->title, defaults.title) << c.json;
    EXPECT_EQ(loaded.config->id, defaults.id) << c.json;
    EXPECT_TRUE(loaded.config->cgLists.empty()) << c.json;
  }
}

TEST(GameConfig, BadListElementsKeepTheirPlace) {
  Engine::Log::Capture log;
  const auto loaded = GameConfig::Parse(R"({"definitions": {
      "characterNameNumberList": ["A", 2, "C"], "characterFlagNumberList": [1, "x", 3, 99999999999],
      "characterVoiceName": [null, "^c_"]}})");
  ASSERT_TRUE(loaded.config);
  const DefinitionsConfig& d = loaded.config->definitions;
  EXPECT_EQ(d.characterNameNumberList, (std::vector<std::string>{"A", "", "C"}));
  EXPECT_EQ(d.characterFlagNumberList, (std::vector<int>{1, -1, 3, -1}));
  EXPECT_EQ(d.characterVoiceName, (std::vector<std::string>{"", "^c_"}));
  // The message gives the index as well as the list's name, counted from 0.
  EXPECT_TRUE(log.Contains("characterNameNumberList[1]"));
  EXPECT_TRUE(log.Contains("characterFlagNumberList[3]"));
}

TEST(GameConfig, RefusesWhatIsNotAnObject) {
  for (const char* text : {"", "[1]", "{\"id\": ", "\"text\""}) {
    const auto loaded = GameConfig::Parse(text, "game.json");
    EXPECT_FALSE(loaded.config) << text;
    EXPECT_EQ(loaded.where.file, "game.json") << text;
  }
  TestSupport::TempFolder temp;
  const auto missing = GameConfig::Load(temp / "game.json");
  EXPECT_FALSE(missing.config);
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
  // The file starts with the three bytes of a UTF-8 byte order mark, which Load has to skip before
  // the JSON begins. In the literal the brace also ends the last hex escape, which would take in
  // any hex digit that followed it.
  const auto file = GameConfig::Load(temp.Write("game.json", "\xEF\xBB\xBF{\"title\": \"t\"}"));
  ASSERT_TRUE(file.config) << file.error;
  EXPECT_EQ(file.config->title, "t");
}

// The replacement depends on the list: 1.0 for a volume and false for a mute flag. The integer 1
// is accepted as a volume, while in the mute list it is not a boolean and is replaced and
// reported.
TEST(GameConfig, CharacterVoiceListsKeepTheirPlaceWithBadElements) {
  Engine::Log::Capture log;
  const auto loaded = GameConfig::Parse(
      R"({"characterVoiceVolumeList": [0.5, "loud", 1], "characterVoiceMuteList": [false, 1, true]})");
  ASSERT_TRUE(loaded.config);
  EXPECT_EQ(loaded.config->characterVoiceVolumeList, (std::vector<float>{0.5f, 1.0f, 1.0f}));
  EXPECT_EQ(loaded.config->characterVoiceMuteList, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(log.Contains("characterVoiceVolumeList[1]"));
  EXPECT_TRUE(log.Contains("characterVoiceMuteList[1]"));
}

}  // namespace

// A slash at the end does not change the name. In "my game!" the space and the exclamation mark
// each turn into an underscore, while dots, digits and hyphens stay, as in "v1.2-final". A name
// with no ASCII characters, or the root folder with no name at all, falls back to "game".
TEST(GameConfig, DefaultIdComesFromTheFolderName) {
  const struct {
    const char* folder;
    const char* id;
  } cases[] = {{"/games/demo", "demo"}, {"/games/demo/", "demo"}, {"/games/my game!", "my_game_"},
               {"/games/物語", "game"}, {"/games/v1.2-final", "v1.2-final"}, {"/", "game"}};
  for (const auto& c : cases) EXPECT_EQ(GameConfig::DefaultId(c.folder), c.id) << c.folder;
}
