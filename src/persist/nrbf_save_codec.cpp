#include "persist/nrbf_save_codec.h"

#include "persist/nrbf/nrbf_reader.h"
#include "persist/save_encoder.h"
#include "persist/save_graph_reader.h"
#include "persist/save_stream_reader.h"

namespace ADV::Manager {
namespace {

template <typename T, typename Decode>
Decoded<T> DecodeWith(SaveCodec::BytesView bytes, Decode decode) {
  Nrbf::ReadResult read = Nrbf::Read(bytes);
  if (!read.graph) {
    Decoded<T> failed;
    failed.error = std::move(read.error);
    return failed;
  }
  SaveGraphReader reader(*read.graph);
  return decode(reader);
}

}  // namespace

SaveCodec NrbfSaveCodec() {
  SaveCodec codec;
  codec.encodeSlots = [](const SaveDataMap& slots) { return SaveEncoder::Slots(slots); };
  // The one-pass reader takes the files of the usual form; it leaves any other to the graph.
  codec.decodeSlots = [](SaveCodec::BytesView bytes) {
    if (auto slots = SaveStreamReader::Slots(bytes)) return Decoded<SaveDataMap>{std::move(slots), {}, {}, {}};
    return DecodeWith<SaveDataMap>(bytes, [](SaveGraphReader& reader) { return reader.Slots(); });
  };
  // The instant save is a copy that keeps the tick count of its date but not its kind.
  codec.encodeSaveData = [](const SaveData& data) {
    return SaveEncoder::One(data, SaveEncoder::TimeKind::Unspecified);
  };
  codec.decodeSaveData = [](SaveCodec::BytesView bytes) {
    if (auto data = SaveStreamReader::One(bytes)) return Decoded<SaveData>{std::move(data), {}, {}, {}};
    return DecodeWith<SaveData>(bytes, [](SaveGraphReader& reader) { return reader.One(); });
  };
  codec.encodeGlobal = [](const GlobalDataItem& global) { return SaveEncoder::Global(global); };
  codec.decodeGlobal = [](SaveCodec::BytesView bytes) {
    return DecodeWith<GlobalDataItem>(bytes, [](SaveGraphReader& reader) { return reader.Global(); });
  };
  return codec;
}

}  // namespace ADV::Manager
