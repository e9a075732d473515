// The other way round from the golden files: files that our codec wrote, read by the .NET
// binary formatter (Mono) into classes of the same shape and printed. The C# program is
// compiled here; without Mono the test is skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "persist/nrbf_save_codec.h"
#include "save_samples.h"
#include "save_text.h"

namespace ADV::Manager {
namespace {

namespace fs = std::filesystem;

// Runs shell commands and compares what a Mono program prints about our encoded saves with the
// text our own printers make of the same records. The suite set-up looks for mcs and mono and
// builds the C# program once into a temporary folder; dir_, ready_ and buildLog_ carry the outcome
// to SetUp, which skips when no folder was made and fails when the build did. ReadThere then
// writes bytes to a file there and returns what the program printed.
struct CommandRun {
  int status = -1;
  std::string out;
};

CommandRun Capture(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // status is still -1 here, so callers that compare with 0 see a failure.
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  // pclose gives a wait status rather than a bare exit code, so the callers test it against 0 and
  // nothing else.
  run.status = pclose(pipe);
  return run;
}

class NrbfDotNetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Leaving with dir_ empty is the signal for SetUp to skip.
    if (Capture("command -v mcs && command -v mono").status != 0) return;
    dir_ = fs::temp_directory_path() / ("advplay-nrbf-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    const std::string sources = std::string(ADVPLAY_SOURCE_DIR) + "/tools/nrbf_golden/";
    const CommandRun build = Capture("mcs -nologo -out:" + (dir_ / "Assembly-CSharp.exe").string() +
                              " -r:System.dll -r:System.Core.dll " + sources + "SaveShapes.cs " + sources +
                              "Program.cs " + sources + "Printer.cs");
    buildLog_ = build.out;
    ready_ = build.status == 0;
  }
  static void TearDownTestSuite() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void SetUp() override {
    // This check comes first because ready_ is also false when the tools are absent.
    if (dir_.empty()) GTEST_SKIP() << "mcs and mono are not installed";
    ASSERT_TRUE(ready_) << buildLog_;
  }

  static std::string ReadThere(const std::string& name, const Engine::Bytes& bytes) {
    const fs::path file = dir_ / name;
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before mono opens it. Opening truncates, so a shorter record under a reused name keeps no
    // tail of the earlier one.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const CommandRun run = Capture("mono " + (dir_ / "Assembly-CSharp.exe").string() + " read " + file.string());
    EXPECT_EQ(run.status, 0) << run.out;
    return run.out;
  }

  static inline fs::path dir_;
  static inline bool ready_ = false;
  static inline std::string buildLog_;
};

TEST_F(NrbfDotNetTest, TheDotNetFormatterReadsOurFiles) {
  const SaveCodec codec = NrbfSaveCodec();
  const SaveDataMap slots = Testing::SampleSlots();
  EXPECT_EQ(ReadThere("SaveDatas.sav", codec.encodeSlots(slots)), Testing::SlotsText(slots, "Local"));
  EXPECT_EQ(ReadThere("InstantSaveData.sav", codec.encodeSaveData(slots.at(0))),
            Testing::SaveDataText(slots.at(0), "Unspecified"));
  const GlobalDataItem global = Testing::SampleGlobal();
  EXPECT_EQ(ReadThere("Global.sav", codec.encodeGlobal(global)), Testing::GlobalText(global));
  // Empty records: no slots, a save without log or scenario, a global record without data.
  EXPECT_EQ(ReadThere("SaveDatas.sav", codec.encodeSlots({})), Testing::SlotsText({}, "Local"));
  EXPECT_EQ(ReadThere("InstantSaveData.sav", codec.encodeSaveData({})), Testing::SaveDataText({}, "Unspecified"));
  EXPECT_EQ(ReadThere("Global.sav", codec.encodeGlobal({})), Testing::GlobalText({}));
}

}  // namespace
}  // namespace ADV::Manager
