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
// The bucket count a dictionary is written with: as the runtime that made the files keeps its
// tables, a prime of at least max(3, entries). Checked here against a primality test
// of the test's own, not against the encoder's, and kept within Bertrand's bound so that a
// needlessly large table is caught too.
TEST(SaveEncoderTest, ADictionarysBucketCountIsAPrimeOfAtLeastThreeAndTheEntries) {
  const auto isPrime = [](std::int64_t n) {
    if (n < 2) return false;
    for (std::int64_t d = 2; d * d <= n; ++d) {
      if (n % d == 0) return false;
    }
    return true;
  };
  const struct {
    std::size_t entries;
    std::int32_t smallest;  // the least count that keeps the contract
  } cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 5}, {6, 7}, {8, 11}, {14, 17}, {24, 29}, {90, 97},
               {200, 211}, {1000, 1009}, {7919, 7919}, {65536, 65537}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    const std::int32_t buckets = SaveEncoder::BucketCount(c.entries);
    const auto floor = static_cast<std::int64_t>(std::max<std::size_t>(3, c.entries));
    EXPECT_TRUE(isPrime(buckets)) << buckets;
    EXPECT_GE(buckets, floor);
    EXPECT_LT(buckets, 2 * floor) << "a prime lies between n and 2n";
    EXPECT_EQ(buckets, c.smallest) << "the encoder takes the least one";
  }
}

}  // namespace ADV::Manager
