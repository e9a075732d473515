// The one-pass reader against the object-graph reader, which judges every file: on our files
// and the .NET formatter's it must give the same records, sharing included; on files of
// other forms it must step aside; and on damaged files it must never give what the graph
// reader would not.
#include "persist/save_stream_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/nrbf_writer.h"
#include "persist/nrbf_save_codec.h"
#include "persist/save_graph_reader.h"
#include "persist/save_layouts.h"
#include "save_compare.h"
#include "save_samples.h"

namespace ADV::Manager {
namespace {

using Testing::SampleLogItem;
using Testing::SaveDataDifference;
using Testing::SlotsDifference;
using Bytes = std::vector<std::uint8_t>;

Bytes Fixture(const std::string& name) {
  std::ifstream in(std::string(PERSIST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Decoded<SaveDataMap> GraphSlots(const Bytes& bytes) {
  auto read = Nrbf::Read(bytes);
  if (!read.graph) return {std::nullopt, read.error, {}, {}};
  return SaveGraphReader(*read.graph).Slots();
}

Decoded<SaveData> GraphOne(const Bytes& bytes) {
  auto read = Nrbf::Read(bytes);
  if (!read.graph) return {std::nullopt, read.error, {}, {}};
  return SaveGraphReader(*read.graph).One();
}

// When the one-pass reader gives records, the graph reader gives the same, with nothing missing.
void ExpectAgreement(const Bytes& bytes, bool& slotsTaken, bool& oneTaken) {
  const auto slots = SaveStreamReader::Slots(bytes);
  slotsTaken = slots.has_value();
  if (slots) {
    const auto graph = GraphSlots(bytes);
    ASSERT_TRUE(graph.value) << graph.error;
    EXPECT_TRUE(graph.missingMembers.empty());
    EXPECT_TRUE(graph.lostSlots.empty());
    EXPECT_EQ(SlotsDifference(*slots, *graph.value), "");
  }
  const auto one = SaveStreamReader::One(bytes);
  oneTaken = one.has_value();
  if (one) {
    const auto graph = GraphOne(bytes);
    ASSERT_TRUE(graph.value) << graph.error;
    EXPECT_TRUE(graph.missingMembers.empty());
    EXPECT_EQ(SaveDataDifference(*one, *graph.value), "");
  }
}

SaveDataMap OddSlots() {
  SaveDataMap slots;
  slots[-5].Log = {nullptr, SampleLogItem(3), nullptr, nullptr, SampleLogItem(4)};  // nulls read as empty items
  slots[7].Log = {slots[-5].Log[1], slots[-5].Log[1]};
  auto bare = std::make_shared<LogItem>();
  bare->StackFrames.resize(3);
  slots[8].Log = {bare};
  slots[8].Scenario = Scenario{};
  for (int flag = -3; flag < 300; flag += 7) slots[9].lwrk.Set(flag, flag * 3);
  return slots;
}

TEST(SaveStreamReaderTest, ReadsOurFilesAsTheGraphReaderDoes) {
  const SaveCodec codec = NrbfSaveCodec();
  for (const SaveDataMap& slots : {Testing::SampleSlots(), OddSlots(), SaveDataMap{}}) {
    const Bytes bytes = codec.encodeSlots(slots);
    bool slotsTaken = false, oneTaken = false;
    ExpectAgreement(bytes, slotsTaken, oneTaken);
    EXPECT_TRUE(slotsTaken);
    EXPECT_FALSE(oneTaken);  // the root is a dictionary
    SaveDataMap expected = slots;
    for (auto& [slot, data] : expected) {
      for (LogItemPtr& item : data.Log) {
        if (!item) item = std::make_shared<LogItem>();
      }
    }
    const auto read = SaveStreamReader::Slots(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(SlotsDifference(*read, expected), "");
  }
  for (const auto& [slot, data] : OddSlots()) {
    const Bytes bytes = codec.encodeSaveData(data);
    bool slotsTaken = false, oneTaken = false;
    ExpectAgreement(bytes, slotsTaken, oneTaken);
    EXPECT_FALSE(slotsTaken);
    EXPECT_TRUE(oneTaken) << "slot " << slot;
  }
}

// Under the names we write, our earlier names and another library's name.
TEST(SaveStreamReaderTest, ReadsTheDotNetFormattersFilesAsTheGraphReaderDoes) {
  for (const std::string folder : {"", "earlier/", "other_library/"}) {
    SCOPED_TRACE("folder " + folder);
    bool slotsTaken = false, oneTaken = false;
    ExpectAgreement(Fixture(folder + "SaveDatas.sav"), slotsTaken, oneTaken);
    EXPECT_TRUE(slotsTaken);
    ExpectAgreement(Fixture(folder + "InstantSaveData.sav"), slotsTaken, oneTaken);
    EXPECT_TRUE(oneTaken);
    ExpectAgreement(Fixture(folder + "Global.sav"), slotsTaken, oneTaken);
    EXPECT_FALSE(slotsTaken || oneTaken);
  }
}

// Each byte of our file and the formatter's changed, to one of a few values in turn, and cuts
// through the layouts at the start and through the rest at intervals.
TEST(SaveStreamReaderTest, NeverGivesRecordsTheGraphReaderWouldNot) {
  const SaveCodec codec = NrbfSaveCodec();
  const std::vector<Bytes> seeds = {codec.encodeSlots(Testing::SampleSlots()), Fixture("InstantSaveData.sav")};
  for (const Bytes& seed : seeds) {
    std::size_t taken = 0;  // changes in the strings' bytes, mostly: the check is not idle
    for (std::size_t at = 0; at < seed.size(); ++at) {
      const int values[] = {0x00, 0xFF, (seed[at] + 1) & 0xFF, seed[at] ^ 0x80};
      std::vector<Bytes> variants = {seed};
      variants[0][at] = static_cast<std::uint8_t>(values[at % 4]);
      if (at < 600 || at % 7 == 0) variants.emplace_back(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(at));
      for (const Bytes& variant : variants) {
        bool slotsTaken = false, oneTaken = false;
        ExpectAgreement(variant, slotsTaken, oneTaken);
        if (HasFailure()) FAIL() << "at byte " << at << " of a seed of " << seed.size();
        taken += slotsTaken || oneTaken ? 1 : 0;
      }
    }
    EXPECT_GT(taken, seed.size() / 10);
  }
}

// Runs of nulls may stand for as many nulls as the graph reader reads, and no more: here each
// log's array could be filled from the bytes left, one byte an element, but all together they
// claim more nulls than the bytes and the allowance.
TEST(SaveStreamReaderTest, TakesRunsOfNullsAsFarAsTheGraphReaderDoes) {
  const SaveCodec codec = NrbfSaveCodec();
  for (const int count : {40, 200}) {
    SaveDataMap slots;
    std::size_t nulls = 0;
    for (int slot = 0; slot < count; ++slot) {
      slots[slot].Log.resize(static_cast<std::size_t>(count - slot) * 10);
      nulls += slots[slot].Log.size();
    }
    const Bytes bytes = codec.encodeSlots(slots);
    const bool within = nulls <= bytes.size() + Nrbf::ReadLimits{}.maxRunNulls;
    EXPECT_EQ(within, count == 40) << nulls << " nulls in " << bytes.size() << " bytes";
    const auto read = Nrbf::Read(bytes);
    EXPECT_EQ(read.graph.has_value(), within) << read.error;
    if (!within) EXPECT_NE(read.error.find("runs of nulls"), std::string::npos) << read.error;
    EXPECT_EQ(SaveStreamReader::Slots(bytes).has_value(), within) << count << " slots";
  }
}

// The graph of a file, changed and written again: the graph reader accepts it, this one not.
class OtherFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto read = Nrbf::Read(codec_.encodeSlots(Testing::SampleSlots()));
    ASSERT_TRUE(read.graph);
    graph_ = std::move(*read.graph);
  }
  std::vector<std::uint32_t> ObjectsOf(const char* className) const {
    std::vector<std::uint32_t> found;
    for (std::uint32_t i = 0; i < graph_.objects.size(); ++i) {
      const Nrbf::Object& object = graph_.objects[i];
      if (object.kind == Nrbf::Object::Kind::Class && graph_.ClassOf(object).name == className) found.push_back(i);
    }
    return found;
  }
  void ExpectGraphReads() {
    const Bytes bytes = Nrbf::Write(graph_);
    EXPECT_FALSE(SaveStreamReader::Slots(bytes));
    const auto graph = GraphSlots(bytes);
    ASSERT_TRUE(graph.value) << graph.error;
    const auto decoded = codec_.decodeSlots(bytes);
    ASSERT_TRUE(decoded.value);
    EXPECT_EQ(SlotsDifference(*decoded.value, *graph.value), "");
  }

  SaveCodec codec_ = NrbfSaveCodec();
  Nrbf::Graph graph_;
};

TEST_F(OtherFormTest, AListSharedByTwoItems) {
  const auto items = ObjectsOf(SaveClassNames::kLogItem);
  ASSERT_GE(items.size(), 2u);
  const int voices = graph_.ClassOf(graph_.objects[items[0]]).MemberIndex("VoiceFileName");
  graph_.ValuesOf(graph_.objects[items[1]])[voices] = graph_.ValuesOf(graph_.objects[items[0]])[voices];
  ExpectGraphReads();
}

TEST_F(OtherFormTest, MembersInAnotherOrder) {
  const auto items = ObjectsOf(SaveClassNames::kLogItem);
  ASSERT_FALSE(items.empty());
  const std::uint32_t type = graph_.objects[items[0]].type;
  auto swapped = std::make_shared<Nrbf::ClassInfo>(*graph_.classes[type]);
  std::swap(swapped->memberNames[0], swapped->memberNames[1]);
  std::swap(swapped->memberTypes[0], swapped->memberTypes[1]);
  graph_.classes[type] = swapped;
  for (const std::uint32_t item : items) {
    auto values = graph_.ValuesOf(graph_.objects[item]);
    std::swap(values[0], values[1]);
  }
  ExpectGraphReads();
}

TEST_F(OtherFormTest, AMemberThatIsNotOurs) {
  const auto items = ObjectsOf(SaveClassNames::kLogItem);
  ASSERT_FALSE(items.empty());
  const std::uint32_t type = graph_.objects[items[0]].type;
  auto renamed = std::make_shared<Nrbf::ClassInfo>(*graph_.classes[type]);
  renamed->memberNames[0] = "Nickname";  // CharaName goes missing, and the graph reader says so
  graph_.classes[type] = renamed;
  const Bytes bytes = Nrbf::Write(graph_);
  EXPECT_FALSE(SaveStreamReader::Slots(bytes));
  const auto decoded = codec_.decodeSlots(bytes);
  ASSERT_TRUE(decoded.value);
  EXPECT_EQ(decoded.missingMembers, std::vector<std::string>{"LogItem.CharaName"});
}

}  // namespace
}  // namespace ADV::Manager
