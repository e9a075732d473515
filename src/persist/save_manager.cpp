/*
 * Loads the slot, global and instant records from the save folder and hands their writes to a
 * writer as jobs. Record reads go through ReadRecord, which can fall back to a backup and moves
 * unreadable files aside. A job carries its own copies, so the game can go on changing its records
 * while the job waits. The record loads flush the writer first, so that they don't read a file
 * that a queued job is about to replace.
 */
#include "persist/save_manager.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/log.h"
#include "persist/save_data_copy.h"
#include "persist/thumbnail_png.h"

namespace fs = std::filesystem;
using ADV::Manager::DetachedCopy;
using ADV::Manager::SaveDataMap;
using ADV::Manager::SaveWriter;

namespace {

constexpr const char* kSlotsFile = "SaveDatas.sav";
constexpr const char* kGlobalFile = "Global.sav";
constexpr const char* kInstantFile = "InstantSaveData.sav";
constexpr const char* kThumbnailPrefix = "thumbnail";

// Every member of the global record, in the order a missing one is filled in.
constexpr const char* kGlobalMembers[] = {"AlreadyReadDic", "FavoriteVoiceLists", "AlreadyReadSceneList",
                                          "AlreadySawCGList", "AlreadySawMovieList", "AppearedCharacterList"};

// A file that can't be opened gives nullopt. An empty file gives empty bytes, which leaves the
// verdict to the decoder.
std::optional<Engine::Bytes> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  Engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Appends to the whole name, so Global.sav becomes Global.sav.bak and the original extension
// stays.
fs::path Backup(const fs::path& path) {
  fs::path backup = path;
  backup += ".bak";
  return backup;
}

// Local time as yyyyMMdd-HHmmss, for the names damaged files are moved to.
std::string TimeSuffix() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

SaveWriter::Produced Encoded(Engine::Bytes bytes) { return {std::move(bytes), {}}; }

}  // namespace

// Reads nothing from disk; Initialize does that. folder_ and savePath_ name the same folder, the
// latter as a string with a closing slash.
SaveManager::SaveManager(const fs::path& dataFolder, ADV::Manager::SaveCodec codec, Options options)
    : folder_(dataFolder / "SaveData"),
      savePath_(dataFolder.string() + "/SaveData/"),
      codec_(std::move(codec)),
      writer_(options.backgroundWrites ? SaveWriter::Mode::Background : SaveWriter::Mode::Immediate) {}

// Runs before the members are destroyed, so errors of the last jobs still reach the log.
SaveManager::~SaveManager() { Flush(); }

// The three loads gather their damage in damage_, which is then logged as one warning.
void SaveManager::Initialize() {
  SaveDatas = LoadFile();
  LoadGlobalData();
  LoadInstantSaveData();
  if (!damage_.empty()) {
    std::string list;
    for (const std::string& line : damage_) list += (list.empty() ? "" : "; ") + line;
    Engine::Log::Warning("some save data could not be read and was set aside: " + list);
  }
}

// Gives the notice once; later calls return an empty string, though damage_ keeps its entries.
std::string SaveManager::TakeDamageNotice() {
  if (damage_.empty() || damageTold_) return {};
  damageTold_ = true;
  return "Some save data could not be read. The damaged files were kept beside the others.";
}

// A folder that already exists is no error. A failure is logged and not thrown, so loading goes on
// with default records.
void SaveManager::MakeFolder() {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) Engine::Log::Error("cannot make the save folder " + folder_.string() + ": " + error.message());
}

// Renames within the same folder, which keeps the contents and frees the original name for the
// next write.
void SaveManager::SetAside(const fs::path& file, const std::string& why) {
  fs::path aside = file;
  aside += ".corrupt-" + TimeSuffix();
  // Two damaged files within a second keep both.
  for (int n = 2; fs::exists(aside); ++n) {
    // Starts again from the plain file name, so the counter doesn't pile up: the second try ends
    // in -2, the third in -3.
    aside = file;
    aside += ".corrupt-" + TimeSuffix() + "-" + std::to_string(n);
  }
  std::error_code error;
  fs::rename(file, aside, error);
  if (error) {
    Engine::Log::Error("cannot set aside " + file.string() + ": " + error.message());
    // The file stays where it was, so the entry names no new file and setAside_ doesn't get one.
    damage_.push_back(file.filename().string() + " (" + why + ")");
    return;
  }
  setAside_.push_back(aside);
  damage_.push_back(file.filename().string() + " (" + why + ") is now " + aside.filename().string());
}

// Tries the main file, then the backup if asked to. The result is nullopt both when no file exists
// and when none could be read; only the latter leaves an entry in damage_. The missing members are
// handed out only with a decoded value.
template <typename T, typename Decode>
std::optional<T> SaveManager::ReadRecord(const std::string& name, bool withBackup, Decode decode,
                                         std::vector<std::string>* missingMembers) {
  const fs::path main = folder_ / name;
  const auto attempt = [&](const fs::path& path, std::string& why) -> std::optional<T> {
    const std::optional<Engine::Bytes> bytes = ReadAll(path);
    if (!bytes) {
      why = "cannot be read";
      return std::nullopt;
    }
    ADV::Manager::Decoded<T> decoded = decode(*bytes);
    if (!decoded.value) why = decoded.error.empty() ? "cannot be decoded" : decoded.error;
    if (decoded.value && missingMembers) *missingMembers = std::move(decoded.missingMembers);
    // The value is a member of a local, which a return statement wouldn't move by itself.
    return std::move(decoded.value);
  };
  std::string mainWhy;
  const bool mainExists = fs::exists(main);
  if (mainExists) {
    if (std::optional<T> value = attempt(main, mainWhy)) return value;
  }
  const fs::path backup = Backup(main);
  if (withBackup && fs::exists(backup)) {
    std::string backupWhy;
    if (std::optional<T> value = attempt(backup, backupWhy)) {
      // Has to come before the restore below, which writes to the same path and would replace the
      // damaged file. If the main file was simply absent, nothing is set aside.
      if (mainExists) SetAside(main, mainWhy);
      // The backup becomes the main file again, so the next write keeps it as the backup.
      if (const auto bytes = ReadAll(backup)) Engine::WriteFileAtomically(main, *bytes);
      Engine::Log::Warning(name + " was read from its backup");
      return value;
    }
    SetAside(backup, backupWhy);
  }
  if (mainExists) SetAside(main, mainWhy);
  return std::nullopt;
}

// No readable slot file means an empty map, as on a first start. The snapshots are rebuilt from
// what was loaded, so later saves of single slots start from the state on disk.
SaveDataMap SaveManager::LoadFile() {
  Flush();
  std::optional<SaveDataMap> slots = ReadRecord<SaveDataMap>(
      kSlotsFile, true, [this](const Engine::Bytes& bytes) { return codec_.decodeSlots(bytes); }, nullptr);
  if (!slots) slots.emplace();
  slotSnapshot_.clear();
  for (auto& [slot, data] : *slots) {
    // Pictures live in PNG files of their own, one for each slot: slot 3 reads thumbnail3.png.
    data.ScreenShot = LoadImage(kThumbnailPrefix + std::to_string(slot));
    slotSnapshot_[slot] = std::make_shared<const SaveData>(DetachedCopy(data, false));
  }
  return std::move(*slots);
}

// An absent picture gives empty bytes without a word in the log. A damaged one is logged but left
// in place, and the slot itself stays usable.
Engine::Bytes SaveManager::LoadImage(const std::string& fileName) {
  const fs::path path = folder_ / (fileName + ".png");
  if (!fs::exists(path)) return {};
  std::optional<Engine::Bytes> bytes = ReadAll(path);
  const std::string problem = bytes ? ADV::Manager::ThumbnailPng::CheckFile(*bytes) : "cannot be read";
  if (!problem.empty()) {
    Engine::Log::Warning(path.filename().string() + " " + problem + ": the slot has no picture");
    return {};
  }
  return std::move(*bytes);
}

// Decides what the next slot file will contain. With slots 1, 2 and 3 and slotNum 2, only 2 is
// copied afresh; 1 and 3 keep their earlier snapshots, so unsaved changes to them aren't written.
// A negative slotNum copies every slot, and a slot without a snapshot is copied in any case.
void SaveManager::KeepSnapshot(const SaveDataMap& obj, int slotNum) {
  std::erase_if(slotSnapshot_, [&obj](const auto& entry) { return !obj.contains(entry.first); });
  for (const auto& [slot, data] : obj) {
    auto& kept = slotSnapshot_[slot];
    // Puts a new object in place of the old one instead of changing it, since a waiting job may
    // still hold the old one.
    if (!kept || slotNum < 0 || slot == slotNum) kept = std::make_shared<const SaveData>(DetachedCopy(data, false));
  }
}

Engine::WriteResult SaveManager::SaveFile(const SaveDataMap& obj, int slotNum) {
  ReportWriteErrors();
  KeepSnapshot(obj, slotNum);
  // Runs after KeepSnapshot, as the job captures the map as it is now. That copies only pointers;
  // the records are copied inside the job. The encoder is captured too, so the job doesn't need
  // this object.
  Engine::WriteResult result = Submit({folder_ / kSlotsFile, true, [codec = codec_.encodeSlots, kept = slotSnapshot_] {
                                         SaveDataMap slots;
                                         for (const auto& [slot, data] : kept) slots.emplace(slot, *data);
                                         return Encoded(codec(slots));
                                       }});
  // Keeps the first failure as the result. Later pictures are still submitted, and Submit logs
  // their errors.
  const auto saveImage = [&](int slot, const SaveData& data) {
    Engine::WriteResult image = SaveImage(data.ScreenShot, kThumbnailPrefix + std::to_string(slot));
    if (result.Ok()) result = std::move(image);
  };
  if (slotNum < 0) {
    for (const auto& [slot, data] : obj) saveImage(slot, data);
  } else if (const auto it = obj.find(slotNum); it != obj.end()) {
    saveImage(slotNum, it->second);
  } else {
    Engine::Log::Warning("slot " + std::to_string(slotNum) + " is not in the slot map: no picture written");
  }
  return result;
}

// Without a screenshot nothing is submitted, so a picture already on disk stays.
Engine::WriteResult SaveManager::SaveImage(const Engine::Bytes& screenShot, const std::string& fileName) {
  if (screenShot.empty()) return {};
  // The PNG is made inside the job, and an encoding error travels to the writer with the bytes.
  return Submit({folder_ / (fileName + ".png"), false, [picture = screenShot] {
                   ADV::Manager::ThumbnailPng png = ADV::Manager::ThumbnailPng::FromPicture(picture);
                   return SaveWriter::Produced{std::move(png.bytes), std::move(png.error)};
                 }});
}

// Makes a default record first if there is none, so the dereference below holds. The copy is taken
// during this call, not when the job runs.
Engine::WriteResult SaveManager::SaveGlobalData() {
  ReportWriteErrors();
  if (!GlobalData) IntializeGlobalDataWhenNull();
  return Submit({folder_ / kGlobalFile, true, [codec = codec_.encodeGlobal, kept = DetachedCopy(*GlobalData)] {
                   return Encoded(codec(kept));
                 }});
}

// Without a readable record a whole default one is made. With one, only the members the file lacks
// are refilled, and the others keep their loaded values.
void SaveManager::LoadGlobalData() {
  Flush();
  std::vector<std::string> missing;
  GlobalData = ReadRecord<GlobalDataItem>(
      kGlobalFile, true, [this](const Engine::Bytes& bytes) { return codec_.decodeGlobal(bytes); }, &missing);
  if (!GlobalData) {
    MakeFolder();
    IntializeGlobalDataWhenNull();
    return;
  }
  if (missing.empty()) return;
  std::string names;
  for (const std::string& member : missing) names += (names.empty() ? "" : ", ") + member;
  Engine::Log::Info("Global.sav lacks " + names + ": made anew");
  nullMembers_.insert(missing.begin(), missing.end());
  IntializeGlobalDataWhenNull();
}

// Resets just the members named in nullMembers_; a new record has them all marked first. The set
// is emptied at the end, so another call changes nothing until members are marked again.
void SaveManager::IntializeGlobalDataWhenNull() {
  if (!GlobalData) {
    GlobalData.emplace();
    nullMembers_.insert(std::begin(kGlobalMembers), std::end(kGlobalMembers));
  }
  GlobalDataItem& global = *GlobalData;
  for (const char* member : kGlobalMembers) {
    if (!nullMembers_.contains(member)) continue;
    const std::string_view name(member);
    if (name == "AlreadyReadDic") global.AlreadyReadDic.clear();
    if (name == "FavoriteVoiceLists") {
      global.FavoriteVoiceLists.assign(FavoriteVoiceListCount, {});
      for (auto& list : global.FavoriteVoiceLists) {
        // Each place gets an item of its own, so changing one favorite doesn't change another.
        for (int i = 0; i < FavoriteVoiceListItemCount; ++i) list.push_back(std::make_shared<ADV::Manager::LogItem>());
      }
    }
    if (name == "AlreadyReadSceneList") global.AlreadyReadSceneList.clear();
    if (name == "AlreadySawCGList") global.AlreadySawCGList.clear();
    if (name == "AlreadySawMovieList") global.AlreadySawMovieList.clear();
    if (name == "AppearedCharacterList") global.AppearedCharacterList.clear();
  }
  nullMembers_.clear();
}

// With a null pointer a default record is stored and written.
Engine::WriteResult SaveManager::SaveInstantSaveData(const SaveData* saveData) {
  ReportWriteErrors();
  // Filled completely before InstantSaveData is replaced, so saveData may point to that very
  // record.
  SaveData copy;
  if (saveData) {
    copy.Scenario = saveData->Scenario;
    copy.lflg = saveData->lflg.Clone();
    copy.lwrk = saveData->lwrk.Clone();
    copy.Log = saveData->Log;  // the same log items, in a list of its own
    copy.SaveDateTime = saveData->SaveDateTime;
  }
  InstantSaveData = std::move(copy);
  // InstantSaveData still shares its log items with the caller's record, so the job gets a
  // detached copy.
  return Submit({folder_ / kInstantFile, false,
                 [codec = codec_.encodeSaveData, kept = DetachedCopy(*InstantSaveData, false)] {
                   return Encoded(codec(kept));
                 }});
}

// Uses no backup: an unreadable file is set aside and InstantSaveData stays empty.
void SaveManager::LoadInstantSaveData() {
  Flush();
  InstantSaveData = ReadRecord<SaveData>(
      kInstantFile, false, [this](const Engine::Bytes& bytes) { return codec_.decodeSaveData(bytes); }, nullptr);
  if (!InstantSaveData) MakeFolder();
}

// Logs a failure that is known at once. Those of queued jobs come up later, through
// ReportWriteErrors or Flush.
Engine::WriteResult SaveManager::Submit(SaveWriter::Job job) {
  Engine::WriteResult result = writer_.Submit(std::move(job));
  if (!result.Ok()) Engine::Log::Error("save store: " + result.error);
  return result;
}

// Called at the start of each save, so a failed background write is logged by the next one at the
// latest.
void SaveManager::ReportWriteErrors() {
  for (const std::string& error : writer_.TakeErrors()) Engine::Log::Error("save store: " + error);
}

std::vector<std::string> SaveManager::Flush() {
  std::vector<std::string> errors = writer_.Flush();
  for (const std::string& error : errors) Engine::Log::Error("save store: " + error);
  return errors;
}
