// A slot file in which one slot cannot be read keeps the others and names the lost ones;
// only damage to the table itself, or a file with nothing left to keep, costs the file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/nrbf_writer.h"
#include "persist/nrbf_save_codec.h"
#include "persist/save_layouts.h"
#include "persist/save_stream_reader.h"
#include "save_samples.h"
#include "save_text.h"

namespace ADV::Manager {
namespace {

using Testing::SaveDataText;

std::set<int> Keys(const std::map<int, std::string>& lost) {
  std::set<int> keys;
  for (const auto& [slot, why] : lost) keys.insert(slot);
  return keys;
}

// Our file of the sample slots (0, 3 and 150; slots 0 and 3 share a log item), as a graph
// whose saves can be reached by slot.
class DamagedSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto read = Nrbf::Read(NrbfSaveCodec().encodeSlots(Testing::SampleSlots()));
    ASSERT_TRUE(read.graph);
    graph_ = std::move(*read.graph);
    const auto pairs = graph_.ValuesOf(graph_.ObjectOf(graph_.ValuesOf(graph_.ObjectOf(graph_.root))[3]));
    for (const Nrbf::Value& pair : pairs) {
      const auto members = graph_.ValuesOf(graph_.ObjectOf(pair));
      saves_[members[0].AsInt32()] = members[1].index;
    }
  }
  Nrbf::Value& Member(std::uint32_t object, const char* name) {
    const Nrbf::Object& o = graph_.objects[object];
    return graph_.ValuesOf(o)[static_cast<std::size_t>(graph_.ClassOf(o).MemberIndex(name))];
  }
  std::uint32_t LogItemOf(int slot, std::size_t index) {
    const Nrbf::Value list = Member(saves_.at(slot), "Log");
    return graph_.ValuesOf(graph_.ObjectOf(Member(list.index, "_items")))[index].index;
  }

  Nrbf::Graph graph_;
  std::map<int, std::uint32_t> saves_;  // slot to its save's object
};

TEST_F(DamagedSlotTest, KeepsTheSlotsThatReadAndNamesTheOthers) {
  const SaveDataMap original = Testing::SampleSlots();
  // Each case damages the file afresh; its string is added to that graph.
  const auto text = [this] { return graph_.AddString("damaged"); };
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::set<int> lost;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"the flags of slot 150 are a string", [&] { Member(saves_.at(150), "lflg") = text(); }, {150},
       "expected ADV.Common.SparseArray`1"},
      // Slot 0 reads the item it shares with slot 3 before it fails: slot 3 keeps it whole.
      {"the scenario of slot 0 is a log item",
       [&] { Member(saves_.at(0), "Scenario") = Nrbf::Value::ObjectAt(LogItemOf(0, 0)); }, {0},
       "expected ADV.Manager.Scenario, found ADV.Manager.ADVManager+LogItem"},
      {"the shared item's choices are a string", [&] { Member(LogItemOf(0, 1), "Choices") = text(); }, {0, 3},
       "expected System.Collections.Generic.List`1, found a plain value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.damage();
    const Engine::Bytes bytes = Nrbf::Write(graph_);
    EXPECT_FALSE(SaveStreamReader::Slots(bytes)) << "the one-pass reader leaves damage to the graph reader";
    const auto decoded = NrbfSaveCodec().decodeSlots(bytes);
    ASSERT_TRUE(decoded.value) << decoded.error;
    EXPECT_EQ(decoded.error, "");
    EXPECT_EQ(Keys(decoded.lostSlots), c.lost);
    for (const auto& [slot, why] : decoded.lostSlots) EXPECT_NE(why.find(c.why), std::string::npos) << why;
    for (const auto& [slot, data] : original) {
      if (c.lost.contains(slot)) {
        EXPECT_FALSE(decoded.value->contains(slot));
        continue;
      }
      ASSERT_TRUE(decoded.value->contains(slot)) << slot;
      EXPECT_EQ(SaveDataText(decoded.value->at(slot), ""), SaveDataText(data, "")) << slot;
    }
  }
}

// With no slot left there is nothing to keep: the file is refused, and the store may take its
// backup instead.
TEST_F(DamagedSlotTest, AFileWithNoSlotLeftIsRefused) {
  for (const auto& [slot, save] : saves_) Member(save, "lwrk") = graph_.AddString("damaged");
  const auto decoded = NrbfSaveCodec().decodeSlots(Nrbf::Write(graph_));
  EXPECT_FALSE(decoded.value);
  EXPECT_NE(decoded.error.find("no slot can be read"), std::string::npos) << decoded.error;
}

// Every byte of the .NET formatter's slot file changed in turn: wherever the file still reads
// with slots lost, the slots kept are as the formatter wrote them and the lost ones are named.
TEST(SlotSalvageTest, TheDotNetFormattersFileWithOneByteChanged) {
  std::ifstream in(std::string(PERSIST_FIXTURES) + "/nrbf/SaveDatas.sav", std::ios::binary);
  const Engine::Bytes golden{std::istreambuf_iterator<char>(in), {}};
  const SaveCodec codec = NrbfSaveCodec();
  const auto whole = codec.decodeSlots(golden);
  ASSERT_TRUE(whole.value) << whole.error;
  std::size_t salvaged = 0;
  for (std::size_t at = 0; at < golden.size(); ++at) {
    for (const std::uint8_t value : {std::uint8_t{0}, std::uint8_t(golden[at] + 1), std::uint8_t(golden[at] ^ 0x40)}) {
      if (value == golden[at]) continue;
      Engine::Bytes bytes = golden;
      bytes[at] = value;
      const auto decoded = codec.decodeSlots(bytes);
      if (!decoded.value || decoded.lostSlots.empty()) continue;
      ++salvaged;
      for (const auto& [slot, data] : *whole.value) {
        if (decoded.lostSlots.contains(slot)) {
          ASSERT_FALSE(decoded.value->contains(slot)) << "byte " << at;
        } else {
          ASSERT_TRUE(decoded.value->contains(slot)) << "byte " << at;
          ASSERT_EQ(SaveDataText(decoded.value->at(slot), ""), SaveDataText(data, "")) << "byte " << at;
        }
      }
      ASSERT_LT(decoded.lostSlots.size(), whole.value->size()) << "byte " << at;
    }
  }
  EXPECT_GT(salvaged, 500u) << "the change of one byte mostly leaves the slots readable or the file not";
}

}  // namespace
}  // namespace ADV::Manager
