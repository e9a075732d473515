// The save encoder writes its files without building their object graph; the graph of the
// same records, built one object at a time and written by the object-graph writer, is what it
// must match byte for byte: ids, layouts written once, libraries, strings written once,
// references and runs of nulls.
#include "persist/save_encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "persist/nrbf/nrbf_writer.h"
#include "save_graph_builder.h"
#include "save_samples.h"

namespace ADV::Manager {
namespace {

using Testing::SampleLogItem;
using Testing::SaveGraphBuilder;

struct Case {
  const char* name;
  std::function<Engine::Bytes()> encoded;
  std::function<Engine::Bytes()> expected;
};

Case SlotsCase(const char* name, std::function<SaveDataMap()> make) {
  return {name, [make] { return SaveEncoder::Slots(make()); },
          [make] { return Nrbf::Write(SaveGraphBuilder().Slots(make())); }};
}

// Log items missing from a log in runs of one, of a few and of more than 255.
SaveDataMap SlotsWithGaps() {
  SaveDataMap slots;
  auto& log = slots[2].Log;
  log = {SampleLogItem(1), nullptr, SampleLogItem(2), nullptr, nullptr, nullptr};
  log.resize(log.size() + 300);
  log.push_back(SampleLogItem(3));
  log.push_back(nullptr);
  return slots;
}

// Slots that share items both ways round, with strings repeated between unrelated members.
SaveDataMap SharedSlots() {
  SaveDataMap slots;
  const LogItemPtr shared = SampleLogItem(5);
  for (int slot : {7, 0, 42}) {
    SaveData& data = slots[slot];
    data.SaveDateTime = -1;  // the tick mask keeps the kind bits its own
    data.Log = {SampleLogItem(slot + 100), shared, SampleLogItem(slot + 100)};
    data.lwrk.Set(-3, slot);
    data.Scenario = Scenario{"chapter2", std::nullopt, "chapter2", "hina_5"};
  }
  slots[42].Log.push_back(slots[7].Log[0]);
  return slots;
}

GlobalDataItem FullGlobal() {
  GlobalDataItem global = Testing::SampleGlobal();
  for (int flag = 0; flag < 40; ++flag) global.gflg.Set(flag * 7, flag);
  global.FavoriteVoiceLists.push_back({nullptr, global.FavoriteVoiceLists[0][0], nullptr});
  global.AlreadyReadDic["chapter2"] = {};
  global.AlreadySawCGList.push_back("cg_01");
  return global;
}

TEST(SaveEncoderTest, WritesTheBytesOfTheGraphOfTheRecords) {
  const std::vector<Case> cases = {
      SlotsCase("the sample slots", [] { return Testing::SampleSlots(); }),
      SlotsCase("no slots", [] { return SaveDataMap{}; }),
      SlotsCase("an empty slot", [] { return SaveDataMap{{9, SaveData{}}}; }),
      SlotsCase("missing log items", SlotsWithGaps),
      SlotsCase("shared items and repeated strings", SharedSlots),
      {"an instant save",
       [] { return SaveEncoder::One(Testing::SampleSlots().at(0), SaveEncoder::TimeKind::Unspecified); },
       [] {
         return Nrbf::Write(SaveGraphBuilder().One(Testing::SampleSlots().at(0), SaveEncoder::TimeKind::Unspecified));
       }},
      {"an empty save", [] { return SaveEncoder::One(SaveData{}, SaveEncoder::TimeKind::Local); },
       [] { return Nrbf::Write(SaveGraphBuilder().One(SaveData{}, SaveEncoder::TimeKind::Local)); }},
      {"the sample global record", [] { return SaveEncoder::Global(Testing::SampleGlobal()); },
       [] { return Nrbf::Write(SaveGraphBuilder().Global(Testing::SampleGlobal())); }},
      {"a global record with gaps and sharing", [] { return SaveEncoder::Global(FullGlobal()); },
       [] { return Nrbf::Write(SaveGraphBuilder().Global(FullGlobal())); }},
      {"an empty global record", [] { return SaveEncoder::Global(GlobalDataItem{}); },
       [] { return Nrbf::Write(SaveGraphBuilder().Global(GlobalDataItem{})); }},
  };
  for (const Case& c : cases) {
    const Engine::Bytes expected = c.expected();
    const Engine::Bytes encoded = c.encoded();
    EXPECT_EQ(encoded.size(), expected.size()) << c.name;
    EXPECT_TRUE(encoded == expected) << c.name;
  }
}

// Past the size it reserves for, the buffer grows without losing what it holds.
TEST(SaveEncoderTest, AFileLargerThanExpectedComesOutWhole) {
  SaveData data;
  auto item = std::make_shared<LogItem>(*SampleLogItem(1));
  item->Text = std::string(3 << 20, 'x');
  data.Log = {item};
  EXPECT_TRUE(SaveEncoder::One(data, SaveEncoder::TimeKind::Local) ==
              Nrbf::Write(SaveGraphBuilder().One(data, SaveEncoder::TimeKind::Local)));
}

}  // namespace
}  // namespace ADV::Manager
