// How the save store turns its three records into the bytes of its files and back. The store
// deals with folders, atomic writes, backups and damaged files; a codec only with the format.
// A decoder returns none, with the reason, for bytes it cannot read or whose root is of
// another type; it never throws and never trusts a length it has not checked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "script/save_data.h"

namespace ADV::Manager {

using SaveDataMap = std::map<int, SaveData>;

template <typename T>
struct Decoded {
  std::optional<T> value;  // none: unreadable, or a root of another type
  std::string error;       // why, when there is no value
  // Members the file did not have (an older version wrote it); the store fills them in.
  std::vector<std::string> missingMembers;
  // Of a slot map: the slots left out because they could not be read, and why. The value
  // holds the others; `error` stays empty.
  std::map<int, std::string> lostSlots;
};

struct SaveCodec {
  using BytesView = std::span<const std::uint8_t>;
  std::function<Engine::Bytes(const SaveDataMap&)> encodeSlots;       // SaveDatas.sav
  std::function<Decoded<SaveDataMap>(BytesView)> decodeSlots;
  std::function<Engine::Bytes(const SaveData&)> encodeSaveData;       // InstantSaveData.sav
  std::function<Decoded<SaveData>(BytesView)> decodeSaveData;
  std::function<Engine::Bytes(const GlobalDataItem&)> encodeGlobal;   // Global.sav
  std::function<Decoded<GlobalDataItem>(BytesView)> decodeGlobal;
};

}  // namespace ADV::Manager
