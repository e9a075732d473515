// The runner plays by the player's stored settings: where it finds the settings file, that a
// stored music volume is the volume the music plays at, that a damaged file or a missing one
// leaves the defaults and is never written at start-up, and that closing the app keeps them.
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/fs/key_value_store.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kSample = fs::path(ADVPLAY_SOURCE_DIR) / "tests/fixtures/sample_game";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct Where {
  const char* name;
  bool dataDir;            // the file in --data-dir; else in $XDG_CONFIG_HOME/advplay/<id>/
  bool gameWithoutId;      // a copy of the game without an id, given with a trailing '/'
  const char* text;        // the settings file; null for none
  double bgmVolume;        // what the music plays at
};

class SettingsRunner : public testing::TestWithParam<Where> {
 protected:
  TestSupport::TempFolder temp_;
};

TEST_P(SettingsRunner, TheMusicPlaysAtTheStoredVolume) {
  const Where& c = GetParam();
  ScopedEnv config("XDG_CONFIG_HOME", (temp_ / "config").string());
  ScopedEnv data("XDG_DATA_HOME", (temp_ / "share").string());
  App::RunnerOptions options;
  options.arguments = {"advplay"};
  options.headless = true;
  options.script = "prologue";
  options.frames = 120;  // the music has started
  options.dumpFile = (temp_ / "dump.json").string();
  options.gameDir = kSample.string();
  std::string id = "advplay-sample-fixture";
  if (c.gameWithoutId) {
    fs::copy(kSample, temp_ / "mygame", fs::copy_options::recursive);
    Json game = Json::parse(Read(temp_ / "mygame/game.json"));
    game.erase("id");
    std::ofstream(temp_ / "mygame/game.json") << game.dump();
    options.gameDir = (temp_ / "mygame").string() + "/";
    id = "mygame";
  }
  if (c.dataDir) options.dataDir = (temp_ / "data").string();
  const fs::path file = c.dataDir ? temp_ / "data/settings.txt" : temp_ / "config/advplay" / id / "settings.txt";
  if (c.text) temp_.Write(fs::relative(file, temp_.Path()).string(), c.text);

  std::ostringstream out, err;
  ASSERT_EQ(App::HeadlessRunner::Run(options, out, err), 0) << err.str();
  const Json dump = Json::parse(Read(temp_ / "dump.json"));
  EXPECT_NEAR(dump["sound"]["volumes"]["bgm"].get<double>(), c.bgmVolume, 1e-6);
  bool heard = false;
  for (const Json& channel : dump["sound"]["channels"]) {
    if (channel["file"] != "bgm_evening") continue;
    heard = channel["playing"].get<bool>();
    EXPECT_NEAR(channel["volume"].get<double>(), c.bgmVolume, 1e-6);
  }
  EXPECT_TRUE(heard) << dump["sound"].dump();
  if (c.text) {
    EXPECT_EQ(Read(file), c.text) << "nothing is written at start-up";
  } else {
    EXPECT_FALSE(fs::exists(file)) << "nothing is written at start-up";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRunner,
    testing::Values(Where{"InTheDataFolder", true, false, "BGMVolume = 0.2\n", 0.2},
                    Where{"InTheConfigFolder", false, false, "# mine\nBGMVolume = 0.2\n", 0.2},
                    Where{"NamedAfterTheGameFolder", false, true, "BGMVolume = 0.2\n", 0.2},
                    Where{"OutOfRangeIsClamped", true, false, "BGMVolume = 4\n", 1.0},
                    Where{"GarbageGivesTheDefault", true, false, "BGMVolume = \"loud\"\n\x01\x02\xFF\n", 0.4},
                    Where{"NoFileGivesTheDefault", true, false, nullptr, 0.4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Closing the app during play writes the settings, unless the file holds them already.
struct Closing {
  const char* name;
  const char* text;  // the settings file before the run; null for none
  float bgmVolume;   // what the file holds afterwards
};

class SettingsAtQuit : public testing::TestWithParam<Closing> {
 protected:
  TestSupport::TempFolder temp_;
};

// A headless run of the demo that quits during play.
void RunAndQuit(const TestSupport::TempFolder& temp) {
  temp.Write("input.txt", "30 quit\n");
  App::RunnerOptions options;
  options.arguments = {"advplay"};
  options.headless = true;
  options.script = "prologue";
  options.frames = 60;
  options.gameDir = kSample.string();
  options.dataDir = (temp / "data").string();
  options.inputFile = (temp / "input.txt").string();
  std::ostringstream out, err;
  ASSERT_EQ(App::HeadlessRunner::Run(options, out, err), 0) << err.str();
}

TEST_P(SettingsAtQuit, QuitWritesTheSettingsThatTheFileLacks) {
  const Closing& c = GetParam();
  const fs::path file = temp_ / "data/settings.txt";
  if (c.text) temp_.Write("data/settings.txt", c.text);
  RunAndQuit(temp_);
  ASSERT_TRUE(fs::exists(file));
  Engine::Log::Capture quiet;
  const Engine::KeyValueStore stored(file);
  EXPECT_EQ(stored.FindFloat("BGMVolume"), c.bgmVolume);
  EXPECT_EQ(stored.FindFloat("VoiceVolume"), 1.0f);
  EXPECT_EQ(stored.FindInt("SkipSpeed"), 5);
  EXPECT_EQ(stored.FindString("SkipType"), "ReadTextOnly");
  EXPECT_EQ(stored.FindString("ForceTouchBehaviour"), "オート");
  EXPECT_EQ(stored.FindFloat("CharacterVoiceVolumeList0"), 1.0f);
  if (c.text) EXPECT_EQ(stored.FindInt("OtherVersionKey"), 3) << "keys the game does not know are kept";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsAtQuit,
    testing::Values(Closing{"AFirstRunWritesEverySetting", nullptr, 0.4f},
                    Closing{"AnOlderFileGetsTheMissingKeys", "BGMVolume = 0.2\nOtherVersionKey = 3\n", 0.2f},
                    Closing{"AValueOutOfRangeIsWrittenClamped", "BGMVolume = 4\nOtherVersionKey = 3\n", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsAtQuit, AFileThatHoldsTheSettingsIsLeftAlone) {
  TestSupport::TempFolder temp;
  RunAndQuit(temp);
  const fs::path file = temp / "data/settings.txt";
  const std::string mine = "# the player's own note\n" + Read(file);
  temp.Write("data/settings.txt", mine);
  RunAndQuit(temp);
  EXPECT_EQ(Read(file), mine);
}

}  // namespace
