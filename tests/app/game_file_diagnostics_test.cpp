// What goes wrong in a game's files, as the writer reads it: each fault gives one line of the
// log, located at the file and line it comes from (`scripts/main.txt:3: error: …`, a JSON error
// with its column), a missing asset with the names it was looked for under; and the play
// report counts the errors and warnings and lists the first ten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "engine/core/log.h"
#include "support/pin_gl_driver.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Fault {
  const char* name;
  std::vector<std::pair<const char*, std::string>> files;  // over the small game's own
  const char* located;  // how the one line begins
  const char* says;     // and what it says after that
};

// The file table of the game below: its scripts, the pictures of its text window (from the demo,
// so that a run that draws has them all), and a name for a picture whose file is not there.
const std::string kList = R"({
  "main": ["Resources", "scripts/main"],
  "sub":  ["Resources", "scripts/sub"],
  "ui_window_frame": ["Resources", "images/ui/window_frame"],
  "ui_name_plate": ["Resources", "images/ui/name_plate"],
  "ui_choice_button": ["Resources", "images/ui/choice_button"],
  "ui_choice_button_selected": ["Resources", "images/ui/choice_button_selected"],
  "ui_repeat_voice": ["Resources", "images/ui/repeat_voice"],
  "Room": ["Resources", "images/bg/Room"],
  "bg_gone": ["Resources", "images/bg/gone"]
})";

// The small game of the path explorer, with the files of the case written over it.
class GameFileFault : public testing::TestWithParam<Fault> {
 protected:
  static void SetUpTestSuite() { TestSupport::PinGlDriver(); }

  GameFileFault() {
    fs::copy(ADVPLAY_SOURCE_DIR "/tests/fixtures/paths_game", temp_ / "game", fs::copy_options::recursive);
    fs::create_directories(temp_ / "game/images/bg");
    fs::copy(ADVPLAY_SOURCE_DIR "/game/images/ui", temp_ / "game/images/ui");
    fs::copy(ADVPLAY_SOURCE_DIR "/game/images/ui/window_frame.png", temp_ / "game/images/bg/Room.png");
    std::ofstream(temp_ / "game/FileList.json", std::ios::trunc) << kList;
    options_.gameDir = (temp_ / "game").string();
    options_.dataDir = (temp_ / "data").string();
    options_.headless = true;
    options_.autoPlay = true;
    options_.untilEnd = true;
    options_.renderAll = true;  // pictures are looked up only by a run that draws
    options_.frames = 3000;
    options_.arguments = {"advplay"};
  }

  int Run() { return App::HeadlessRunner::Run(options_, out_, err_); }

  // The log's lines of the error and warning levels, located or not.
  static std::vector<std::string> Complaints(const Engine::Log::Capture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
      if (!line.starts_with("info: ") && line.find(": info: ") == std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  TestSupport::TempFolder temp_;
  App::RunnerOptions options_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_P(GameFileFault, GivesOneLineLocatedAtItsFileAndLine) {
  const Fault& c = GetParam();
  for (const auto& [file, text] : c.files) {
    std::ofstream(temp_ / "game" / file, std::ios::binary | std::ios::trunc) << text;
  }
  std::vector<std::string> complaints;
  {
    Engine::Log::Capture log;
    ASSERT_EQ(Run(), 0) << err_.str();
    complaints = Complaints(log);
  }
  ASSERT_EQ(complaints.size(), 1u) << testing::PrintToString(complaints);
  EXPECT_TRUE(complaints[0].starts_with(c.located)) << complaints[0];
  EXPECT_NE(complaints[0].find(c.says), std::string::npos) << complaints[0];
}

std::string Layout() {
  std::ifstream in(ADVPLAY_SOURCE_DIR "/tests/fixtures/paths_game/layouts/ADV.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string number = "\"maxChooseCount\": 7";
  text.replace(text.find(number), number.size(), "\"maxChooseCount\": \"seven\"");
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GameFileFault,
    testing::Values(
        Fault{"AConditionThatIsNotTrueOrFalse", {{"scripts/main.txt", "はじめ\nif lflg[1] + 1\nendif\n"}},
              "scripts/main.txt:2: error: ", "`lflg[1] + 1`: "},
        Fault{"ACallToAMissingLabel", {{"scripts/main.txt", "はじめ\n\ncall sub:nolabel\n"}},
              "scripts/main.txt:3: error: ", "`call sub:nolabel`: sub has no label `nolabel:`"},
        Fault{"AJumpToAMissingLabel", {{"scripts/main.txt", "jump nowhere\nnowhere_else:\n"}},
              "scripts/main.txt:1: error: ", "`jump nowhere`: no label `nowhere:` below this line"},
        Fault{"APictureNoTableLists",
              {{"scripts/main.txt", "はじめ\nscene bg_room\nおわり\n"}},
              "scripts/main.txt:2: error: ", "picture not found: bg_room (no file table lists the name"},
        Fault{"APictureNoTableListsNamesTheListedNameMeant",
              {{"scripts/main.txt", "はじめ\nscene bg_room\nおわり\n"}},
              "scripts/main.txt:2: error: ", "listed is Room (images/bg/Room)"},
        Fault{"AListedPictureWithoutItsFile",
              {{"scripts/main.txt", "はじめ\n\n\nscene bg_gone\nおわり\n"}},
              "scripts/main.txt:4: error: ", "picture not found: bg_gone (tried images/bg/gone.png, "},
        Fault{"AMissingSound", {{"scripts/main.txt", "se se_none\nはじめ\n"}},
              "scripts/main.txt:1: warning: ", "sound not found: se_none (no file table lists the name"},
        Fault{"AMissingMovie", {{"scripts/main.txt", "はじめ\nmovie op_none MODE:1\n"}},
              "scripts/main.txt:2: warning: ", "movie not found: op_none (no file table lists the name"},
        Fault{"ALayoutValueOfTheWrongKind", {{"layouts/ADV.json", Layout()}},
              "layouts/ADV.json: warning: ", "config \"choices.maxChooseCount\" is not a number; the default is used"},
        Fault{"AScriptThatCallsItself", {{"scripts/main.txt", "lflg[1] = 1\ncall main\n"}},
              "scripts/main.txt:2: error: ", "`call main` would open more than 1000 calls"}),
    [](const auto& info) { return std::string(info.param.name); });

// A game without the game screen's layout plays with no text window, and says so once.
TEST_F(GameFileFault, AGameWithoutItsScreenLayoutSaysItHasNoTextWindow) {
  fs::remove(temp_ / "game/layouts/ADV.json");
  std::vector<std::string> complaints;
  {
    Engine::Log::Capture log;
    ASSERT_EQ(Run(), 0) << err_.str();
    complaints = Complaints(log);
  }
  ASSERT_EQ(complaints.size(), 1u) << testing::PrintToString(complaints);
  EXPECT_NE(complaints[0].find("the game has no layouts/ADV.json"), std::string::npos) << complaints[0];
}

// game.json that is not JSON stops the run before it starts: the one line names the line and
// column where the reader stopped.
TEST_F(GameFileFault, GameJsonThatIsNotJsonIsNamedByLineAndColumn) {
  std::ofstream(temp_ / "game/game.json", std::ios::trunc) << "{\n  \"title\": \"paths\",\n  \"initialScript\" \"main\"\n}\n";
  EXPECT_EQ(Run(), 2);
  const std::string err = err_.str();
  EXPECT_TRUE(err.starts_with("advplay: game.json:3:")) << err;
  EXPECT_NE(err.find(": error: not valid JSON: syntax error while parsing object separator"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Twelve missing sounds: all are counted, the first ten listed in the order they came.
TEST_F(GameFileFault, ThePlayReportCountsTheComplaintsAndListsTheFirstTen) {
  std::string script = "はじめ\nif lflg[1] + 1\nendif\n";
  for (int i = 0; i < 12; ++i) script += "se se_none" + std::to_string(i) + "\n";
  std::ofstream(temp_ / "game/scripts/main.txt", std::ios::trunc) << script;
  options_.reportDir = (temp_ / "report").string();
  {
    Engine::Log::Capture log;
    ASSERT_EQ(Run(), 0) << err_.str();
    EXPECT_EQ(Complaints(log).size(), 13u) << "the report's sink passes every line on";
  }
  const nlohmann::json report = nlohmann::json::parse(std::ifstream(temp_ / "report/report.json"));
  const nlohmann::json& d = report["diagnostics"];
  EXPECT_EQ(d["errors"], 1);
  EXPECT_EQ(d["warnings"], 12);
  ASSERT_EQ(d["first"].size(), 10u);
  EXPECT_TRUE(d["first"][0].get<std::string>().starts_with("scripts/main.txt:2: error: `lflg[1] + 1`"));
  EXPECT_TRUE(d["first"][9].get<std::string>().starts_with("scripts/main.txt:12: warning: sound not found: se_none8"));
  std::ifstream text(temp_ / "report/report.txt");
  const std::string written((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("Errors: 1, warnings: 12 (the first 10):\n  scripts/main.txt:2: error: "), std::string::npos)
      << written;
}

}  // namespace
