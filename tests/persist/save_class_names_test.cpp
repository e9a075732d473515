// Our classes are known by their own names whatever namespace, nesting and library a file
// gives them, as long as their members are ours; a class of another kind is refused however
// its name ends. Both readers are asked: the one-pass reader takes what the graph reader takes
// with our members in our order, and nothing the graph reader refuses.
#include <gtest/gtest.h>

#include <memory>

#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/nrbf_writer.h"
#include "persist/nrbf_save_codec.h"
#include "persist/save_layouts.h"
#include "persist/save_stream_reader.h"
#include "save_samples.h"
#include "save_text.h"

namespace ADV::Manager {
namespace {

namespace Names = SaveClassNames;

constexpr const char* kSparseName =
    "ADV.Common.SparseArray`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

struct Renaming {
  const char* what;
  const char* from;  // the class as we write it
  const char* to;
  const char* memberFrom = nullptr;  // and one of its members renamed
  const char* memberTo = nullptr;
  const char* refusal = nullptr;  // none: read as ours
};

// Our file with the class `from` renamed; every class of ours in `library` when one is given.
Engine::Bytes Renamed(const Renaming& r, const char* library = nullptr) {
  auto graph = Nrbf::Read(NrbfSaveCodec().encodeSaveData(Testing::SampleSlots().at(0))).graph;
  EXPECT_TRUE(graph);
  for (auto& info : graph->classes) {
    auto changed = std::make_shared<Nrbf::ClassInfo>(*info);
    if (changed->name == r.from) {
      changed->name = r.to;
      for (std::string& member : changed->memberNames) {
        if (r.memberFrom && member == r.memberFrom) member = r.memberTo;
      }
    }
    if (library && changed->library == kSaveLibrary) changed->library = library;
    info = changed;
  }
  return Nrbf::Write(*graph);
}

const Renaming kRenamings[] = {
    {"the names we write", Names::kLogItem, Names::kLogItem},
    {"the log item as earlier versions named it", Names::kLogItem, "ADV.Manager.LogItem"},
    {"the log item in another namespace", Names::kLogItem, "Game.Story.LogItem"},
    {"the log item nested twice", Names::kLogItem, "Game.Story+Backlog+LogItem"},
    {"the music state as earlier versions named it", Names::kBgmState, "ADV.Manager.BGMController+BGMState"},
    {"the music state in no namespace, not nested", Names::kBgmState, "BGMState"},
    {"the save in a namespace", Names::kSaveData, "Game.SaveManager+SaveData"},
    {"the flags of another runtime version", kSparseName,
     "Game.SparseArray`1[[System.Int32, mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]"},
    {"a log item that is another kind", Names::kLogItem, "ADV.Manager.ADVManager+Note", nullptr, nullptr,
     "expected ADV.Manager.ADVManager+LogItem, found ADV.Manager.ADVManager+Note"},
    {"a log item elsewhere with a member not ours", Names::kLogItem, "Game.LogItem", "CharaName", "Nickname",
     "expected ADV.Manager.ADVManager+LogItem, found Game.LogItem"},
    {"the sound state's name at the music state's place", Names::kBgmState, Names::kSoundState, nullptr, nullptr,
     "expected ADV.Controller.BGMController+BGMState, found ADV.Controller.SoundController+SoundState"},
    {"a save that is another kind", Names::kSaveData, "SaveManager+GlobalDataItem", nullptr, nullptr,
     "expected SaveManager+SaveData, found SaveManager+GlobalDataItem"},
};

TEST(SaveClassNamesTest, OursByTheirOwnNamesWithOurMembersOnly) {
  const SaveCodec codec = NrbfSaveCodec();
  const std::string expected = Testing::SaveDataText(Testing::SampleSlots().at(0), "");
  for (const Renaming& r : kRenamings) {
    SCOPED_TRACE(r.what);
    const Engine::Bytes bytes = Renamed(r);
    const auto decoded = codec.decodeSaveData(bytes);
    // Our members in our order: the one-pass reader takes the file exactly when it is ours.
    EXPECT_EQ(SaveStreamReader::One(bytes).has_value(), r.refusal == nullptr);
    if (r.refusal) {
      EXPECT_FALSE(decoded.value);
      EXPECT_EQ(decoded.error, r.refusal);
      continue;
    }
    ASSERT_TRUE(decoded.value) << decoded.error;
    EXPECT_EQ(Testing::SaveDataText(*decoded.value, ""), expected);
    EXPECT_TRUE(decoded.missingMembers.empty());
  }
}

TEST(SaveClassNamesTest, OursInALibraryOfAnotherName) {
  const Renaming elsewhere{"the log item elsewhere", Names::kLogItem, "Game.Story.LogItem"};
  const Engine::Bytes bytes = Renamed(elsewhere, "Game.Scripts, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null");
  const auto decoded = NrbfSaveCodec().decodeSaveData(bytes);
  ASSERT_TRUE(decoded.value) << decoded.error;
  EXPECT_EQ(Testing::SaveDataText(*decoded.value, ""), Testing::SaveDataText(Testing::SampleSlots().at(0), ""));
  EXPECT_TRUE(SaveStreamReader::One(bytes));
}

}  // namespace
}  // namespace ADV::Manager
