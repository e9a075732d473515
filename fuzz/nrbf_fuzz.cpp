// Fuzzes the object-graph reader with arbitrary bytes as a save file, and the save codec's
// three decoders on the same bytes. Besides the sanitizers, the invariants the codec relies
// on are checked: a failed read says why, a graph that was read can be written and read
// again to the same graph, and the one-pass reader gives records only where the graph reader
// gives the same ones.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/nrbf_writer.h"
#include "persist/nrbf_save_codec.h"
#include "persist/save_compare.h"  // tests/persist
#include "persist/save_graph_reader.h"
#include "persist/save_stream_reader.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The one-pass reader must agree with the graph reader wherever it reads a file at all.
void CheckOnePass(std::span<const std::uint8_t> bytes, const ADV::Nrbf::ReadResult& read) {
  using ADV::Manager::SaveGraphReader;
  using ADV::Manager::SaveStreamReader;
  if (const auto slots = SaveStreamReader::Slots(bytes)) {
    Check(read.graph.has_value(), "slots read in one pass make a graph");
    const auto graph = SaveGraphReader(*read.graph).Slots();
    Check(graph.value.has_value() && graph.missingMembers.empty() && graph.lostSlots.empty(),
          "slots read in one pass read from the graph, none lost");
    Check(ADV::Manager::Testing::SlotsDifference(*slots, *graph.value).empty(), "slots read alike both ways");
  }
  if (const auto one = SaveStreamReader::One(bytes)) {
    Check(read.graph.has_value(), "a save read in one pass makes a graph");
    const auto graph = SaveGraphReader(*read.graph).One();
    Check(graph.value.has_value() && graph.missingMembers.empty(), "a save read in one pass reads from the graph");
    Check(ADV::Manager::Testing::SaveDataDifference(*one, *graph.value).empty(), "a save reads alike both ways");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const ADV::Nrbf::ReadResult read = ADV::Nrbf::Read(bytes);
  Check(read.graph.has_value() != !read.error.empty(), "a read has a graph or a reason, not both");
  if (read.graph) {
    const auto written = ADV::Nrbf::Write(*read.graph);
    // The writer folds single nulls into runs, so its file may be smaller than the nulls in it.
    ADV::Nrbf::ReadLimits roomy;
    roomy.maxRunNulls = read.graph->values.size();
    const ADV::Nrbf::ReadResult again = ADV::Nrbf::Read(written, roomy);
    Check(again.graph.has_value(), "a written graph reads back");
    Check(ADV::Nrbf::Write(*again.graph) == written, "writing is stable");
  }
  CheckOnePass(bytes, read);
  static const ADV::Manager::SaveCodec codec = ADV::Manager::NrbfSaveCodec();
  const auto slots = codec.decodeSlots(bytes);
  Check(slots.value.has_value() != !slots.error.empty(), "slots: a value or a reason");
  Check(slots.lostSlots.empty() || (slots.value && !slots.value->empty()), "slots lost only beside slots kept");
  const auto one = codec.decodeSaveData(bytes);
  Check(one.value.has_value() != !one.error.empty(), "save: a value or a reason");
  const auto global = codec.decodeGlobal(bytes);
  Check(global.value.has_value() != !global.error.empty(), "global: a value or a reason");
  if (global.value) {
    const auto reread = codec.decodeGlobal(codec.encodeGlobal(*global.value));
    Check(reread.value.has_value(), "a decoded global record encodes to a readable file");
  }
  return 0;
}
