// Forged files whose runs of nulls or nested arrays claim many more elements than their bytes
// could hold: each is read or refused at the record that goes too far, and neither the graph
// reader nor the save codec on it takes more than a few megabytes for them. Its own executable:
// it replaces the global allocation functions to watch the peak of the heap.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/nrbf_writer.h"
#include "persist/nrbf_save_codec.h"
#include "persist/save_stream_reader.h"

namespace {

std::size_t gLive = 0;
std::size_t gPeak = 0;

// The bytes live during its lifetime at their highest, above those live when it began.
class HeapPeak {
 public:
  HeapPeak() : start_(gLive) { gPeak = gLive; }
  std::size_t Bytes() const { return gPeak - start_; }

 private:
  std::size_t start_;
};

}  // namespace

void* operator new(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  gLive += malloc_usable_size(memory);
  gPeak = std::max(gPeak, gLive);
  return memory;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  gLive -= malloc_usable_size(memory);
  std::free(memory);
}
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }

namespace ADV::Nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kFewMegabytes = std::size_t{4} << 20;
constexpr std::uint8_t kArraySingleObject = 0x10;
constexpr std::uint8_t kNullRun = 0x0E;
constexpr std::uint8_t kShortNullRun = 0x0D;
const std::size_t kAllowance = ReadLimits{}.maxRunNulls;

void I32(Bytes& b, std::size_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
Bytes Header() {
  Bytes b = {0x00};
  for (const std::size_t v : {1u, 0xFFFFFFFFu, 1u, 0u}) I32(b, v);
  return b;
}
Bytes Array(std::size_t id, std::size_t length) {
  Bytes b = {kArraySingleObject};
  I32(b, id);
  I32(b, length);
  return b;
}
Bytes Run(std::size_t nulls) {
  Bytes b = {kNullRun};
  I32(b, nulls);
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const Bytes kEnd = {0x0B};

// 17 bytes of header, 9 of the array at 17, 5 of the run at 26, 1 of the end: 32 bytes.
Bytes OneRun(std::size_t length) { return Header() + Array(1, length) + Run(length) + kEnd; }

// A 4096 × 4096 array of objects, all in one run.
Bytes SquareOfNulls() {
  Bytes b = Header() + Bytes{0x07};
  I32(b, 1);
  b.push_back(2);  // rectangular
  for (const std::size_t v : {2u, 4096u, 4096u}) I32(b, v);
  b.push_back(2);  // elements of type Object
  return b + Run(std::size_t{1} << 24) + kEnd;
}

// Four million nulls in runs of 255, two bytes each.
Bytes ShortRuns() {
  Bytes b = Header() + Array(1, 255 * 16384);
  for (int i = 0; i < 16384; ++i) b.insert(b.end(), {kShortNullRun, 0xFF});
  return b + kEnd;
}

// `depth` arrays of `length` elements, each the first element of the one before and closed
// by a run, and a string behind them as long as one of them: each array, when it starts,
// could be filled from the bytes left, one byte an element, if those were not the others'.
Bytes NestedRuns(int depth, std::size_t length) {
  Bytes b = Header();
  for (int i = 0; i < depth; ++i) b = b + Array(static_cast<std::size_t>(i) + 1, length);
  b = b + Run(length);
  for (int i = 1; i < depth; ++i) b = b + Run(length - 1);
  b.push_back(0x06);
  I32(b, static_cast<std::size_t>(depth) + 1);
  for (std::size_t rest = length; rest != 0; rest >>= 7) {
    b.push_back(static_cast<std::uint8_t>((rest & 0x7F) | (rest >> 7 != 0 ? 0x80 : 0)));
  }
  b.insert(b.end(), length, 'x');
  return b + kEnd;
}

struct Case {
  const char* name;
  Bytes bytes;
  const char* error;  // a part of the expected message; none when the file reads
};

TEST(NrbfMemoryTest, ClaimsOfManyElementsCostAFewMegabytesAtMost) {
  const std::vector<Case> cases = {
      {"sixteen million nulls in 32 bytes", OneRun(0xFFFFFF), "at byte 26: runs of nulls stand for more than"},
      {"a square of sixteen million nulls in one run", SquareOfNulls(), "at byte 36: runs of nulls"},
      {"four million nulls in runs of 255", ShortRuns(), "runs of nulls stand for more than"},
      {"arrays nested in arrays, each closed by a run", NestedRuns(32, std::size_t{1} << 16), "runs of nulls"},
      {"as many nulls as the allowance and the bytes", OneRun(kAllowance + 32), nullptr},
      {"one null more", OneRun(kAllowance + 33), "at byte 26: runs of nulls stand for more than"},
  };
  const ADV::Manager::SaveCodec codec = ADV::Manager::NrbfSaveCodec();
  for (const Case& c : cases) {
    HeapPeak peak;
    {
      const ReadResult result = Read(c.bytes);
      EXPECT_EQ(result.graph.has_value(), c.error == nullptr) << c.name << ": " << result.error;
      if (c.error != nullptr) EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
      const auto slots = codec.decodeSlots(c.bytes);
      EXPECT_FALSE(slots.value) << c.name;  // none holds save records
    }
    EXPECT_LT(peak.Bytes(), kFewMegabytes) << c.name;
  }
}

// Each null of a log reads as an item of its own, of some hundreds of bytes: sixty thousand of
// them in one run, in a file of our writer's form, are refused before they are made.
TEST(NrbfMemoryTest, ALogOfNullsInOurFormCostsAFewMegabytesAtMost) {
  const ADV::Manager::SaveCodec codec = ADV::Manager::NrbfSaveCodec();
  ADV::Manager::SaveDataMap slots;
  slots[1].Log.resize(60000);
  const Bytes bytes = codec.encodeSlots(slots);
  ASSERT_LT(bytes.size(), 4096u);
  HeapPeak peak;
  {
    const auto decoded = codec.decodeSlots(bytes);
    EXPECT_FALSE(decoded.value);
    EXPECT_NE(decoded.error.find("runs of nulls"), std::string::npos) << decoded.error;
  }
  EXPECT_LT(peak.Bytes(), kFewMegabytes);
}

// A log list of nulls that sixty-four saves share: each gets its copy of the list, and the
// placeholders stay one per element of the file, as shared items do.
TEST(NrbfMemoryTest, AListOfNullsSharedBySavesMakesItsPlaceholdersOnce) {
  const ADV::Manager::SaveCodec codec = ADV::Manager::NrbfSaveCodec();
  ADV::Manager::SaveDataMap slots;
  for (int slot = 0; slot < 64; ++slot) slots[slot].Log.resize(slot == 0 ? 4000 : 1);
  auto read = Read(codec.encodeSlots(slots));
  ASSERT_TRUE(read.graph) << read.error;
  Graph& graph = *read.graph;
  std::vector<Value*> logs;
  for (const Object& object : graph.objects) {
    if (object.kind != Object::Kind::Class || graph.ClassOf(object).name != "SaveManager+SaveData") continue;
    logs.push_back(&graph.ValuesOf(object)[static_cast<std::size_t>(graph.ClassOf(object).MemberIndex("Log"))]);
  }
  ASSERT_EQ(logs.size(), 64u);
  const Value shared = **std::find_if(logs.begin(), logs.end(), [&](const Value* log) {
    return graph.ValuesOf(graph.ObjectOf(graph.ValuesOf(graph.ObjectOf(*log))[0])).size() == 4000;
  });
  for (Value* log : logs) *log = shared;
  const Bytes bytes = Write(graph);
  HeapPeak peak;
  {
    const auto decoded = codec.decodeSlots(bytes);
    ASSERT_TRUE(decoded.value) << decoded.error;
    std::size_t apart = 0;  // saves whose last placeholder is an item of their own
    for (const auto& [slot, data] : *decoded.value) {
      ASSERT_EQ(data.Log.size(), 4000u) << slot;
      apart += data.Log[3999] != decoded.value->begin()->second.Log[3999] ? 1 : 0;
    }
    EXPECT_EQ(apart, 0u);
  }
  // The copies of the list take four megabytes; an item for each of their elements, a hundred.
  EXPECT_LT(peak.Bytes(), 4 * kFewMegabytes);
}

// A save of `items` log items whose texts are one string of `size` characters, written once by
// the first item and referred to by all the others, as a formatter writes a string it meets again.
Bytes ItemsSharingOneText(std::size_t items, std::size_t size) {
  ADV::Manager::SaveDataMap slots;
  for (std::size_t i = 0; i < items; ++i) {
    auto item = std::make_shared<ADV::Manager::LogItem>();
    char marker[8];
    std::snprintf(marker, sizeof marker, "T%05zu", i);
    item->Text = i == 0 ? std::string(size, 'x') : marker;
    slots[1].Log.push_back(item);
  }
  const Bytes written = ADV::Manager::NrbfSaveCodec().encodeSlots(slots);
  const std::string text(written.begin(), written.end());
  // The record of the shared text: its type, its id, its length in seven-bit groups, the text.
  std::size_t prefix = 1;
  for (std::size_t rest = size >> 7; rest != 0; rest >>= 7) ++prefix;
  const std::size_t shared = text.find(std::string(size, 'x'));
  const Bytes id(written.begin() + static_cast<std::ptrdiff_t>(shared - prefix - 4),
                 written.begin() + static_cast<std::ptrdiff_t>(shared - prefix));
  Bytes out;
  std::size_t from = 0;
  for (std::size_t i = 1; i < items; ++i) {
    char marker[8];
    std::snprintf(marker, sizeof marker, "T%05zu", i);
    const std::size_t at = text.find(marker, from) - 6;  // 0x06, its id, its length of 6
    out.insert(out.end(), written.begin() + static_cast<std::ptrdiff_t>(from), written.begin() + static_cast<std::ptrdiff_t>(at));
    out.push_back(0x09);  // a reference to the shared text
    out.insert(out.end(), id.begin(), id.end());
    from = at + 12;
  }
  out.insert(out.end(), written.begin() + static_cast<std::ptrdiff_t>(from), written.end());
  return out;
}

// Each use of a shared string is a copy of it: a megabyte's text shared by four hundred items
// would make four hundred megabytes. Copies beyond the file's own text are refused past a bound,
// by both readers, and names shared as real files share them still read.
TEST(NrbfMemoryTest, AStringSharedByManyItemsIsCopiedWithinABound) {
  const ADV::Manager::SaveCodec codec = ADV::Manager::NrbfSaveCodec();
  {
    const Bytes bytes = ItemsSharingOneText(400, std::size_t{1} << 20);
    ASSERT_LT(bytes.size(), std::size_t{2} << 20);
    HeapPeak peak;
    {
      const auto decoded = codec.decodeSlots(bytes);
      EXPECT_FALSE(decoded.value);
      EXPECT_NE(decoded.error.find("shared strings expand"), std::string::npos) << decoded.error;
    }
    EXPECT_LT(peak.Bytes(), std::size_t{80} << 20) << "the copies stop within some tens of megabytes";
  }
  const Bytes names = ItemsSharingOneText(400, 100);
  const auto decoded = codec.decodeSlots(names);
  ASSERT_TRUE(decoded.value) << decoded.error;
  const auto& log = decoded.value->at(1).Log;
  ASSERT_EQ(log.size(), 400u);
  for (const auto& item : log) EXPECT_EQ(item->Text, std::string(100, 'x'));
  EXPECT_TRUE(ADV::Manager::SaveStreamReader::Slots(names)) << "the one-pass reader takes it too";
}

}  // namespace
}  // namespace ADV::Nrbf
