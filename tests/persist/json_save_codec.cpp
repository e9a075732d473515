/*
 * Turns slot maps, single saves and the global record into JSON bytes and back, through pairs of
 * From and To functions that mirror each other member by member. JsonSaveCodec bundles them as the
 * callbacks of a SaveCodec. Each root object carries its record's type, which Decode compares
 * before it runs a conversion. The To functions throw when a shape is wrong, and Decode turns that
 * into an error text. Two kinds of loss do not fail the whole read: an unreadable slot beside a
 * readable one, and a member absent from the global record.
 */
#include "json_save_codec.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ADV::Manager {

namespace {

using Json = nlohmann::json;

// Names the record a root object holds, so that a root of another type is told apart.
constexpr const char* kTypeKey = "$type";

// Only stored entries are written, as pairs of index and value: a lone 1 at index 5000 gives
// [[5000,1]], with no filler for the indices before it.
Json FromSparse(const ADV::Common::SparseArray<int>& array) {
  Json store = Json::array();
  for (const auto& [index, value] : array.Store()) store.push_back({index, value});
  return store;
}

ADV::Common::SparseArray<int> ToSparse(const Json& json) {
  ADV::Common::SparseArray<int> array;
  for (const Json& pair : json) array.Set(pair.at(0).get<int>(), pair.at(1).get<int>());
  return array;
}

// An absent text becomes null and an empty one stays "", so ToOptional can tell the two apart.
Json FromOptional(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }
std::optional<std::string> ToOptional(const Json& json) {
  return json.is_null() ? std::nullopt : std::optional<std::string>(json.get<std::string>());
}

// Of a stack frame only the name and the program counter are written; ToLogItem leaves the other
// two members empty. Changing a key or the order within a pair here needs the same change there.
Json FromLogItem(const LogItem& item) {
  Json frames = Json::array();
  for (const StackFrame& frame : item.StackFrames) frames.push_back({frame.Name, frame.ProgramCounter});
  return Json{{"CharaName", item.CharaName}, {"Text", item.Text}, {"ScriptFileName", item.ScriptFileName},
              {"StartLineNumber", item.StartLineNumber}, {"LineNumber", item.LineNumber},
              {"VoiceFileName", item.VoiceFileName}, {"StackFrames", frames},
              {"BGMState", {item.BGMState.FileName, item.BGMState.IsPause}},
              {"streamSEState", {item.streamSEState.FileName, item.streamSEState.IsPause}},
              {"ChoiceSelect", item.ChoiceSelect}, {"ChoiceAnswer", item.ChoiceAnswer}, {"Choices", item.Choices}};
}

// Each member is fetched with `at`, which throws when it is absent, so an item is read whole or
// not at all. Every call makes a new item, so one item listed twice in a log comes back as two.
LogItemPtr ToLogItem(const Json& json) {
  auto item = std::make_shared<LogItem>();
  item->CharaName = json.at("CharaName").get<std::string>();
  item->Text = json.at("Text").get<std::string>();
  item->ScriptFileName = json.at("ScriptFileName").get<std::string>();
  item->StartLineNumber = json.at("StartLineNumber").get<int>();
  item->LineNumber = json.at("LineNumber").get<int>();
  item->VoiceFileName = json.at("VoiceFileName").get<std::vector<std::string>>();
  for (const Json& frame : json.at("StackFrames")) {
    item->StackFrames.push_back(StackFrame{frame.at(0).get<std::string>(), frame.at(1).get<int>(), {}, {}});
  }
  item->BGMState = {json.at("BGMState").at(0).get<std::string>(), json.at("BGMState").at(1).get<bool>()};
  item->streamSEState = {json.at("streamSEState").at(0).get<std::string>(),
                         json.at("streamSEState").at(1).get<bool>()};
  item->ChoiceSelect = json.at("ChoiceSelect").get<std::string>();
  item->ChoiceAnswer = json.at("ChoiceAnswer").get<std::string>();
  item->Choices = json.at("Choices").get<std::vector<int>>();
  return item;
}

Json FromLog(const std::vector<LogItemPtr>& log) {
  Json items = Json::array();
  // A null entry is written as a default item, so the log keeps its length and the positions of
  // the others; it reads back as an item, not as null.
  for (const LogItemPtr& item : log) items.push_back(item ? FromLogItem(*item) : FromLogItem(LogItem{}));
  return items;
}

std::vector<LogItemPtr> ToLog(const Json& json) {
  std::vector<LogItemPtr> log;
  for (const Json& item : json) log.push_back(ToLogItem(item));
  return log;
}

Json FromSaveData(const SaveData& data) {
  // Stays null when the save has no scenario. The key is written all the same, because ToSaveData
  // requires it.
  Json scenario;
  if (data.Scenario) {
    scenario = Json{{"Name", FromOptional(data.Scenario->Name)}, {"Title", FromOptional(data.Scenario->Title)},
                    {"Subtitle", FromOptional(data.Scenario->Subtitle)}, {"Route", FromOptional(data.Scenario->Route)}};
  }
  return Json{{kTypeKey, "SaveData"}, {"SaveDateTime", data.SaveDateTime}, {"lflg", FromSparse(data.lflg)},
              {"lwrk", FromSparse(data.lwrk)}, {"Log", FromLog(data.Log)}, {"Scenario", scenario}};
}

// Unlike the global record, a save has no optional members: one absent key throws and loses the
// whole save.
SaveData ToSaveData(const Json& json) {
  SaveData data;
  data.SaveDateTime = json.at("SaveDateTime").get<std::int64_t>();
  data.lflg = ToSparse(json.at("lflg"));
  data.lwrk = ToSparse(json.at("lwrk"));
  data.Log = ToLog(json.at("Log"));
  if (const Json& scenario = json.at("Scenario"); !scenario.is_null()) {
    data.Scenario = Scenario{ToOptional(scenario.at("Name")), ToOptional(scenario.at("Title")),
                             ToOptional(scenario.at("Subtitle")), ToOptional(scenario.at("Route"))};
  }
  return data;
}

Json FromGlobal(const GlobalDataItem& global) {
  Json favourites = Json::array();
  for (const auto& list : global.FavoriteVoiceLists) favourites.push_back(FromLog(list));
  Json appeared = Json::array();
  // The characters are integers and JSON object keys must be strings, hence pairs instead of an
  // object.
  for (const auto& [character, shown] : global.AppearedCharacterList) appeared.push_back({character, shown});
  return Json{{kTypeKey, "GlobalDataItem"}, {"FavoriteVoiceLists", favourites},
              {"gflg", FromSparse(global.gflg)}, {"gwrk", FromSparse(global.gwrk)},
              {"AlreadyReadDic", global.AlreadyReadDic}, {"AlreadyReadSceneList", global.AlreadyReadSceneList},
              {"AlreadySawCGList", global.AlreadySawCGList}, {"AlreadySawMovieList", global.AlreadySawMovieList},
              {"AppearedCharacterList", appeared}};
}

// Reads each member the file has; the names of those it lacks go to `missing`.
GlobalDataItem ToGlobal(const Json& json, std::vector<std::string>& missing) {
  GlobalDataItem global;
  // The pointer refers into `json` and is valid only as long as that lives. A null result means
  // the name has been noted and the field keeps its default; a member that is present but of the
  // wrong shape still throws.
  const auto member = [&](const char* name) -> const Json* {
    if (json.contains(name)) return &json.at(name);
    missing.emplace_back(name);
    return nullptr;
  };
  if (const Json* lists = member("FavoriteVoiceLists")) {
    for (const Json& list : *lists) global.FavoriteVoiceLists.push_back(ToLog(list));
  }
  if (const Json* flags = member("gflg")) global.gflg = ToSparse(*flags);
  if (const Json* work = member("gwrk")) global.gwrk = ToSparse(*work);
  if (const Json* read = member("AlreadyReadDic")) read->get_to(global.AlreadyReadDic);
  if (const Json* scenes = member("AlreadyReadSceneList")) scenes->get_to(global.AlreadyReadSceneList);
  if (const Json* cgs = member("AlreadySawCGList")) cgs->get_to(global.AlreadySawCGList);
  if (const Json* movies = member("AlreadySawMovieList")) movies->get_to(global.AlreadySawMovieList);
  if (const Json* appeared = member("AppearedCharacterList")) {
    for (const Json& pair : *appeared) global.AppearedCharacterList[pair.at(0).get<int>()] = pair.at(1).get<bool>();
  }
  return global;
}

Engine::Bytes ToBytes(const Json& json) {
  // Text that is not valid UTF-8 gets replacement characters; with the library's default handler,
  // dump would throw. The indent of -1 puts everything on one line.
  const std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  return Engine::Bytes(text.begin(), text.end());
}

// Parses and converts; any fault of the text or of its shape becomes the reason.
template <typename T, typename Convert>
Decoded<T> Decode(SaveCodec::BytesView bytes, const char* type, Convert convert) {
  Decoded<T> decoded;
  // With exceptions turned off, bad text, empty input included, yields a discarded value instead
  // of a throw.
  Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded()) {
    decoded.error = "not JSON text";
    return decoded;
  }
  // The object check must come first, since `value` throws on any other kind of root. A root
  // without the type key compares as "" and is refused.
  if (!json.is_object() || json.value(kTypeKey, "") != type) {
    decoded.error = std::string("the root is not a ") + type;
    return decoded;
  }
  try {
    // The converter also gets `decoded`, so it can add notes on missing members or lost slots
    // while it builds the value.
    decoded.value = convert(json, decoded);
  } catch (const std::exception& error) {  // the library reports a wrong shape only by throwing
    decoded.error = error.what();
    // Notes made before the throw would describe a value that was never set, so a failed read
    // leaves only the error.
    decoded.missingMembers.clear();
    decoded.lostSlots.clear();
  }
  return decoded;
}

}  // namespace

SaveCodec JsonSaveCodec() {
  SaveCodec codec;
  codec.encodeSlots = [](const SaveDataMap& slots) {
    Json map = Json::array();
    for (const auto& [slot, data] : slots) map.push_back({slot, FromSaveData(data)});
    return ToBytes(Json{{kTypeKey, "SaveDataMap"}, {"slots", map}});
  };
  codec.decodeSlots = [](SaveCodec::BytesView bytes) {
    // As the real codec does, a slot that cannot be converted is left out, unless none is left.
    return Decode<SaveDataMap>(bytes, "SaveDataMap", [](const Json& json, Decoded<SaveDataMap>& notes) {
      SaveDataMap slots;
      for (const Json& pair : json.at("slots")) {
        // Read outside the inner try: without a slot number there is no key to note the loss
        // under, so the whole read fails.
        const int slot = pair.at(0).get<int>();
        try {
          // The right side is evaluated before `slots[slot]`, so a save that throws leaves no
          // empty entry behind. The emptiness test after the loop relies on this.
          slots[slot] = ToSaveData(pair.at(1));
        } catch (const std::exception& error) {
          notes.lostSlots[slot] = error.what();
        }
      }
      // With slot 1 readable and slot 2 not, the map holds 1 and the notes hold 2. If both fail,
      // the read fails; a file that lists no slots gives an empty map.
      if (slots.empty() && !notes.lostSlots.empty()) throw std::runtime_error("no slot can be read");
      return slots;
    });
  };
  codec.encodeSaveData = [](const SaveData& data) { return ToBytes(FromSaveData(data)); };
  codec.decodeSaveData = [](SaveCodec::BytesView bytes) {
    return Decode<SaveData>(bytes, "SaveData", [](const Json& json, Decoded<SaveData>&) { return ToSaveData(json); });
  };
  codec.encodeGlobal = [](const GlobalDataItem& global) { return ToBytes(FromGlobal(global)); };
  codec.decodeGlobal = [](SaveCodec::BytesView bytes) {
    return Decode<GlobalDataItem>(bytes, "GlobalDataItem", [](const Json& json, Decoded<GlobalDataItem>& notes) {
      return ToGlobal(json, notes.missingMembers);
    });
  };
  return codec;
}

}  // namespace ADV::Manager
