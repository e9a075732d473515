// The save codec against the .NET formatter's own files (committed golden files and their
// printed content), in round trips, and on files of the wrong kind or an older shape.
#include "persist/nrbf_save_codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/nrbf_writer.h"
#include "persist/save_layouts.h"
#include "save_samples.h"
#include "save_text.h"

namespace ADV::Manager {
namespace {

using Testing::GlobalText;
using Testing::SaveDataText;
using Testing::SlotsText;
using Testing::WithoutTimeKinds;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PERSIST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Engine::Bytes FixtureBytes(const std::string& name) {
  const std::string text = Fixture(name);
  return {text.begin(), text.end()};
}

// The same content under the names we write, the names our earlier versions wrote, and our
// classes in a library of another name; the printed text is the same for all.
const char* const kDotNetFolders[] = {"", "earlier/", "other_library/"};

TEST(NrbfSaveCodecTest, ReadsTheFilesOfTheDotNetFormatter) {
  const SaveCodec codec = NrbfSaveCodec();
  for (const std::string folder : kDotNetFolders) {
    SCOPED_TRACE("folder " + folder);
    const auto slots = codec.decodeSlots(FixtureBytes(folder + "SaveDatas.sav"));
    ASSERT_TRUE(slots.value) << slots.error;
    // Both sides pass through the same filter, so what it drops cannot make them differ. One
    // golden text serves all three folders.
    EXPECT_EQ(WithoutTimeKinds(SlotsText(*slots.value, "")), WithoutTimeKinds(Fixture("SaveDatas.txt")));
    // The formatter wrote the first log item once and referenced it from slot 3.
    EXPECT_EQ(slots.value->at(0).Log[0], slots.value->at(3).Log[0]);
    EXPECT_TRUE(slots.lostSlots.empty());

    const auto instant = codec.decodeSaveData(FixtureBytes(folder + "InstantSaveData.sav"));
    ASSERT_TRUE(instant.value) << instant.error;
    EXPECT_EQ(SaveDataText(*instant.value, "Unspecified"), Fixture("InstantSaveData.txt"));

    const auto global = codec.decodeGlobal(FixtureBytes(folder + "Global.sav"));
    ASSERT_TRUE(global.value) << global.error;
    EXPECT_EQ(GlobalText(*global.value), Fixture("Global.txt"));
    EXPECT_TRUE(global.missingMembers.empty());
  }
}

TEST(NrbfSaveCodecTest, RecordsSurviveARoundTrip) {
  const SaveCodec codec = NrbfSaveCodec();
  const SaveDataMap slots = Testing::SampleSlots();
  const auto decodedSlots = codec.decodeSlots(codec.encodeSlots(slots));
  ASSERT_TRUE(decodedSlots.value) << decodedSlots.error;
  EXPECT_EQ(SlotsText(*decodedSlots.value, ""), SlotsText(slots, ""));
  // The log holds shared pointers, so this compares addresses; the text comparison above would
  // also pass with two equal copies.
  EXPECT_EQ(decodedSlots.value->at(0).Log[1], decodedSlots.value->at(3).Log[0]) << "a shared item stays shared";

  const auto decodedOne = codec.decodeSaveData(codec.encodeSaveData(slots.at(0)));
  ASSERT_TRUE(decodedOne.value) << decodedOne.error;
  EXPECT_EQ(SaveDataText(*decodedOne.value, ""), SaveDataText(slots.at(0), ""));

  const GlobalDataItem global = Testing::SampleGlobal();
  const auto decodedGlobal = codec.decodeGlobal(codec.encodeGlobal(global));
  ASSERT_TRUE(decodedGlobal.value) << decodedGlobal.error;
  EXPECT_EQ(GlobalText(*decodedGlobal.value), GlobalText(global));
  EXPECT_EQ(decodedGlobal.value->FavoriteVoiceLists[0][0], decodedGlobal.value->FavoriteVoiceLists[2][0]);
}

// A shared item is one object in the file, not a copy per slot.
TEST(NrbfSaveCodecTest, WritesASharedLogItemOnce) {
  const auto bytes = NrbfSaveCodec().encodeSlots(Testing::SampleSlots());
  const auto graph = Nrbf::Read(bytes).graph;
  ASSERT_TRUE(graph);
  int items = 0;
  for (const auto& object : graph->objects) {
    items += object.kind == Nrbf::Object::Kind::Class && graph->ClassOf(object).name == SaveClassNames::kLogItem;
  }
  // The item that slots 0 and 3 share counts once among the three; a copy per slot would make the
  // total four or more.
  EXPECT_EQ(items, 3);
}

TEST(NrbfSaveCodecTest, SlotDatesCarryLocalTimeAndTheInstantCopyNone) {
  const SaveCodec codec = NrbfSaveCodec();
  const SaveDataMap slots = Testing::SampleSlots();
  // Finds the first save record in the file and returns the top two bits of its first member, the
  // date. .NET keeps a DateTime's kind there, above 62 bits of ticks, so the shift leaves a number
  // from 0 to 3: 2 is Local, 0 is Unspecified.
  const auto kindOf = [](const Engine::Bytes& bytes) {
    const auto graph = Nrbf::Read(bytes).graph;
    for (const auto& object : graph->objects) {
      if (object.kind == Nrbf::Object::Kind::Class && graph->ClassOf(object).name == SaveClassNames::kSaveData) {
        return graph->BitsOf(graph->ValuesOf(object)[0]) >> 62;
      }
    }
    // 99 lies outside 0 to 3, so a file without a save record fails the expectations below. The
    // type is spelled out because both returns of the lambda must deduce to the same one.
    return std::uint64_t{99};
  };
  EXPECT_EQ(kindOf(codec.encodeSlots(slots)), 2u);
  EXPECT_EQ(kindOf(codec.encodeSaveData(slots.at(0))), 0u);
}

// A global record written before some members existed: the rest is read, the gaps named.
TEST(NrbfSaveCodecTest, NamesTheMembersAnOlderGlobalFileLacks) {
  const SaveCodec codec = NrbfSaveCodec();
  auto graph = Nrbf::Read(codec.encodeGlobal(Testing::SampleGlobal())).graph;
  ASSERT_TRUE(graph);
  const Nrbf::Object& root = graph->ObjectOf(graph->root);
  auto older = std::make_shared<Nrbf::ClassInfo>(graph->ClassOf(root));
  std::vector<Nrbf::Value> values(graph->ValuesOf(root).begin(), graph->ValuesOf(root).end());
  for (const char* member : {"AlreadySawMovieList", "FavoriteVoiceLists"}) {
    // The index is looked up anew for the second member, since the first erase may have shifted
    // it: a member at 8 moves to 7 when the one at 5 goes. Names, types and values run in parallel
    // and must lose the same position, or later members would be read with a neighbour's type.
    const auto index = static_cast<std::size_t>(older->MemberIndex(member));
    older->memberNames.erase(older->memberNames.begin() + static_cast<std::ptrdiff_t>(index));
    older->memberTypes.erase(older->memberTypes.begin() + static_cast<std::ptrdiff_t>(index));
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // The class is added first because the new object refers to it. Moving graph->root is what puts
  // the trimmed record in the old one's place.
  graph->root = graph->AddClassObject(graph->AddClass(std::move(older)), values);
  const auto decoded = codec.decodeGlobal(Nrbf::Write(*graph));
  ASSERT_TRUE(decoded.value) << decoded.error;
  // Comparing vectors also fixes the order of the names. A missing member leaves its field empty,
  // and the rest still land in their own fields.
  EXPECT_EQ(decoded.missingMembers, (std::vector<std::string>{"AlreadySawMovieList", "FavoriteVoiceLists"}));
  EXPECT_TRUE(decoded.value->FavoriteVoiceLists.empty());
  EXPECT_EQ(decoded.value->AlreadySawCGList, Testing::SampleGlobal().AlreadySawCGList);
}

TEST(NrbfSaveCodecTest, ARootOfAnotherTypeGivesNoValueAndSaysWhy) {
  const SaveCodec codec = NrbfSaveCodec();
  const Engine::Bytes slots = codec.encodeSlots(Testing::SampleSlots());
  const Engine::Bytes one = codec.encodeSaveData(Testing::SampleSlots().at(0));
  const Engine::Bytes global = codec.encodeGlobal(Testing::SampleGlobal());
  struct Case {
    const char* name;
    std::optional<std::string> error;  // none when a value came back
    std::string expected;
  };
  // Generic because the decoders return different result types. It gives no error when a value
  // came back, so a wrong file that decodes is caught by the ASSERT below, not by a search in an
  // empty message.
  const auto errorOf = [](const auto& decoded) {
    return decoded.value ? std::optional<std::string>() : std::optional<std::string>(decoded.error);
  };
  const std::vector<Case> cases = {
      {"slots read as one save", errorOf(codec.decodeSaveData(slots)), "found System.Collections.Generic.Dictionary"},
      {"global read as slots", errorOf(codec.decodeSlots(global)), "found SaveManager+GlobalDataItem"},
      {"one save read as global", errorOf(codec.decodeGlobal(one)), "found SaveManager+SaveData"},
      {"one save read as slots", errorOf(codec.decodeSlots(one)), "found SaveManager+SaveData"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.error) << c.name;
    EXPECT_NE(c.error->find(c.expected), std::string::npos) << c.name << ": " << *c.error;
  }
}

}  // namespace
}  // namespace ADV::Manager

namespace ADV::Manager {
namespace {

// One long log shared by a thousand slots: each slot gets its own copy of the list, so a
// forged file could make a small file expand without bound; the read stops instead.
TEST(NrbfSaveCodecTest, RefusesAFileWhoseSharedListsExpandTooFar) {
  const SaveCodec codec = NrbfSaveCodec();
  SaveDataMap one;
  for (int line = 0; line < 5000; ++line) one[0].Log.push_back(std::make_shared<LogItem>());
  auto graph = Nrbf::Read(codec.encodeSlots(one)).graph;
  ASSERT_TRUE(graph);
  // A .NET Dictionary is stored as version, comparer, size and then the array of pairs, so index 3
  // is that array.
  const Nrbf::Value pairsValue = graph->ValuesOf(graph->ObjectOf(graph->root))[3];
  const Nrbf::Value firstPair = graph->ValuesOf(graph->ObjectOf(pairsValue))[0];
  // Copied by value, since the loop adds to the graph's objects and a reference into them might
  // not stay valid.
  const Nrbf::Object pair = graph->ObjectOf(firstPair);
  std::vector<Nrbf::Value> pairs = {firstPair};
  for (int slot = 1; slot < 1000; ++slot) {
    // The new pair repeats the members of the first, so its value still refers to the same save
    // and thus the same 5000-line log; the key alone changes. Keys run from 1 to 999 beside the
    // original 0, so no two clash. Read out in full, the file would give 1000 times 5000, or
    // 5,000,000, log entries.
    std::vector<Nrbf::Value> members(graph->ValuesOf(pair).begin(), graph->ValuesOf(pair).end());
    members[0] = Nrbf::Value::Int32(slot);
    pairs.push_back(graph->AddClassObject(pair.type, members, pair.inlineValue));
  }
  // The length 1000 must equal the number of pairs: the first plus the 999 added.
  const Nrbf::Value array = graph->AddArray(graph->ObjectOf(pairsValue).type, {1000}, pairs);
  graph->ValuesOf(graph->ObjectOf(graph->root))[3] = array;
  const auto decoded = codec.decodeSlots(Nrbf::Write(*graph));
  EXPECT_FALSE(decoded.value);
  // The message is checked so that a refusal for another reason, such as a badly built graph, does
  // not pass.
  EXPECT_NE(decoded.error.find("expand"), std::string::npos) << decoded.error;
}

}  // namespace
}  // namespace ADV::Manager
