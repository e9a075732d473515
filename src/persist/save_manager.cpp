/*
 * Loads the slot table, the global record and the instant save into memory and writes them back,
 * keeping the game running on what it holds when the disk fails. The three loads flush queued
 * writes first, then go through ReadRecord, which tries the main file, then the backup if there is
 * one, and moves damaged files aside. Saves hand Submit a job made of detached copies, so the
 * writer can encode them while the game changes the originals. Failed jobs end in Report, which
 * logs them, keeps them and tells the listener. Initialize comes first, since it fills the public
 * members and gathers what DamageNotice tells.
 */
#include "persist/save_manager.h"

#include <chrono>
#include <ctime>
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

// Appends to the whole name instead of replacing the extension: Global.sav gives Global.sav.bak.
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
  // The text takes 15 characters and its terminator, so 32 are ample.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Pairs the bytes with an empty error, since the codec's encoders return bytes alone.
SaveWriter::Produced Encoded(Engine::Bytes bytes) { return {std::move(bytes), {}}; }

// "5", "5 and 12", "3, 5 and 12".
std::string SlotList(const std::vector<int>& slots) {
  std::string list;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // The first entry is tested before the last, so a single slot gets no separator. For 3, 5 and
    // 12, index 1 adds ", " and index 2 adds " and ".
    list += (i == 0 ? "" : i + 1 == slots.size() ? " and " : ", ") + std::to_string(slots[i]);
  }
  return list;
}

// What a slot map that was read in part lost, as the reason it is set aside for.
std::string LostWhy(const std::map<int, std::string>& lost) {
  std::string why;
  for (const auto& [slot, reason] : lost) {
    // The map is ordered, so slots come out ascending: "slot 3: reason; slot 7: reason".
    why += (why.empty() ? "slot " : "; slot ") + std::to_string(slot) + ": " + reason;
  }
  return why;
}

}  // namespace

// Reads no save file yet; that waits for Initialize. Options is taken by value, so its reader can
// be moved out once it has been tested; an empty one falls back to the disk.
SaveManager::SaveManager(const fs::path& dataFolder, ADV::Manager::SaveCodec codec, Options options)
    : folder_(dataFolder / "SaveData"),
      savePath_(dataFolder.string() + "/SaveData/"),
      codec_(std::move(codec)),
      writer_(options.backgroundWrites ? SaveWriter::Mode::Background : SaveWriter::Mode::Immediate),
      readFile_(options.readFile ? std::move(options.readFile) : Engine::ReadRegularFile) {}

// Runs while all members still live, so a write that fails here still reaches the listener.
// Whatever the listener refers to must therefore outlive the store.
SaveManager::~SaveManager() { Flush(); }

// Every file the store reads passes here, so the size limit and a reader put in by a test apply to
// pictures as well as records.
Engine::FileRead SaveManager::Read(const fs::path& path) const { return readFile_(path, kMaxFileBytes); }

void SaveManager::Initialize() {
  // Writes of an earlier run that was killed midway; the files they were replacing are whole.
  if (const std::size_t stale = Engine::RemoveStaleTemporaries(folder_); stale > 0) {
    Engine::Log::Info("removed " + std::to_string(stale) + " temporary files of interrupted saves in " +
                      folder_.string());
  }
  SaveDatas = LoadFile();
  LoadGlobalData();
  LoadInstantSaveData();
  // Logged once after all three loads, so one line names everything that was set aside.
  if (!damage_.empty()) {
    std::string list;
    for (const std::string& line : damage_) list += (list.empty() ? "" : "; ") + line;
    Engine::Log::Warning("some save data could not be read and was set aside: " + list);
  }
}

std::string SaveManager::DamageNotice() const {
  if (damage_.empty() || damageTold_) return {};
  std::string notice = "Some save data could not be read.";
  if (!lostSlots_.empty()) {
    const bool one = lostSlots_.size() == 1;
    // Slots 3 and 5 give " The saves in slots 3 and 5 were lost; the other saves were kept."
    notice += std::string(one ? " The save in slot " : " The saves in slots ") + SlotList(lostSlots_) +
              (one ? " was" : " were") + " lost; the other saves were kept.";
  }
  return notice + " The damaged files were kept beside the others.";
}

// The flag is set even when the text is empty, so a call before Initialize would silence the
// notice of damage found later.
std::string SaveManager::TakeDamageNotice() {
  std::string notice = DamageNotice();
  damageTold_ = true;
  return notice;
}

// A folder that already exists is no error. A failure is only logged, and the store carries on in
// memory.
void SaveManager::MakeFolder() {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) Engine::Log::Error("cannot make the save folder " + folder_.string() + ": " + error.message());
}

void SaveManager::SetAside(const fs::path& file, const std::string& why) {
  fs::path aside = file;
  aside += ".corrupt-" + TimeSuffix();
  // Two damaged files within a second keep both.
  std::error_code taken;
  // Renaming onto an existing file would replace it, so a free name is looked for first: the plain
  // suffix, then "-2", "-3" and so on. The link itself is examined, not its target, so a dangling
  // link also counts as taken.
  for (int n = 2; fs::exists(fs::symlink_status(aside, taken)); ++n) {
    aside = file;
    aside += ".corrupt-" + TimeSuffix() + "-" + std::to_string(n);
  }
  std::error_code error;
  fs::rename(file, aside, error);
  if (error) {
    Engine::Log::Error("cannot set aside " + file.string() + ": " + error.message());
    // The file stays where it was, so it is listed as damage for the notice but not among the
    // files set aside.
    damage_.push_back(file.filename().string() + " (" + why + ")");
    return;
  }
  setAside_.push_back(aside);
  damage_.push_back(file.filename().string() + " (" + why + ") is now " + aside.filename().string());
}

// Gives the first record that decodes, whole or in part, from the main file and then the backup.
// With neither, the result has no value and the caller starts a new record or goes without.
template <typename T, typename Decode>
ADV::Manager::Decoded<T> SaveManager::ReadRecord(const std::string& name, bool withBackup, Decode decode) {
  using Result = ADV::Manager::Decoded<T>;
  const fs::path main = folder_ / name;
  // A read that fails for any reason but absence is damage: the file is set aside like one
  // that does not decode, and the store goes on without it.
  const auto attempt = [&](const Engine::FileRead& read, std::string& why) -> Result {
    if (!read.bytes) {
      why = read.reason;
      Engine::Log::Warning("save store: " + read.error);
      return {};
    }
    Result decoded = decode(*read.bytes);
    if (!decoded.value) why = decoded.error.empty() ? "cannot be decoded" : decoded.error;
    return decoded;
  };
  std::string mainWhy;
  const Engine::FileRead mainRead = Read(main);
  // Only true absence counts as missing. A first run thus sets nothing aside, while a file that
  // exists but cannot be read is treated as damage.
  const bool mainExists = !mainRead.missing;
  if (mainExists) {
    Result decoded = attempt(mainRead, mainWhy);
    // Read in part: what was read is kept, the file as it was is set aside for what was not.
    if (decoded.value && !decoded.lostSlots.empty()) SetAside(main, LostWhy(decoded.lostSlots));
    if (decoded.value) return decoded;
  }
  const fs::path backup = Backup(main);
  // Without a backup the read is marked missing, which skips the whole block below.
  const Engine::FileRead backupRead = withBackup ? Read(backup) : Engine::FileRead{.missing = true};
  if (!backupRead.missing) {
    std::string backupWhy;
    Result decoded = attempt(backupRead, backupWhy);
    if (decoded.value) {
      // Has to come before the write below, which puts a new file at the same path.
      if (mainExists) SetAside(main, mainWhy);
      if (decoded.lostSlots.empty()) {
        // The backup becomes the main file again, so the next write keeps it as the backup.
        Engine::WriteFileAtomically(main, *backupRead.bytes);
      } else {
        // A backup read in part is not made the main file as it stands; the caller writes the
        // slots that were kept as the new table.
        SetAside(backup, LostWhy(decoded.lostSlots));
      }
      Engine::Log::Warning(name + " was read from its backup");
      return decoded;
    }
    SetAside(backup, backupWhy);
  }
  // Reached when no backup could stand in either.
  if (mainExists) SetAside(main, mainWhy);
  return {};
}

// The flush lets the read see every save made so far. The map is returned, not stored: SaveDatas
// changes only when the caller assigns it.
SaveDataMap SaveManager::LoadFile() {
  Flush();
  ADV::Manager::Decoded<SaveDataMap> decoded = ReadRecord<SaveDataMap>(
      kSlotsFile, true, [this](const Engine::Bytes& bytes) { return codec_.decodeSlots(bytes); });
  std::optional<SaveDataMap>& slots = decoded.value;
  if (!slots) slots.emplace();
  if (!decoded.lostSlots.empty()) KeepSalvage(*slots, decoded.lostSlots);
  // The copies for the writing thread are made at the first write: until then the slots the
  // game holds are the only ones in memory.
  slotSnapshot_.clear();
  // Pictures lie in files of their own, one for each slot; a missing or bad one leaves the slot
  // with empty bytes.
  for (auto& [slot, data] : *slots) data.ScreenShot = LoadImage(kThumbnailPrefix + std::to_string(slot));
  return std::move(*slots);
}

// The slots that were read are written as the table at once: the file set aside is not read
// again at the next start, and the backup stays the table it was.
void SaveManager::KeepSalvage(const SaveDataMap& slots, const std::map<int, std::string>& lost) {
  std::vector<int> numbers;
  for (const auto& [slot, why] : lost) numbers.push_back(slot);
  lostSlots_.insert(lostSlots_.end(), numbers.begin(), numbers.end());
  Engine::Log::Warning("save store: lost the saves of slot" + std::string(numbers.size() == 1 ? " " : "s ") +
                       SlotList(numbers) + ", which could not be read; kept the other " +
                       std::to_string(slots.size()));
  // Written directly and not through the writer, whose queue LoadFile has just flushed, so no
  // older table can land on top of it. A failure is only logged, as the slots are still in memory.
  const Engine::WriteResult written = Engine::WriteFileAtomically(folder_ / kSlotsFile, codec_.encodeSlots(slots));
  if (!written.Ok()) Engine::Log::Error("save store: the slots that were kept were not written: " + written.error);
}

// Does not wait for queued writes: LoadFile has flushed before it calls this, and a caller wanting
// a picture just saved must flush too. A bad picture is left in place, not set aside, and costs
// the slot only its picture.
Engine::Bytes SaveManager::LoadImage(const std::string& fileName) {
  const fs::path path = folder_ / (fileName + ".png");
  Engine::FileRead read = Read(path);
  if (read.missing) return {};
  const std::string problem = read.bytes ? ADV::Manager::ThumbnailPng::CheckFile(*read.bytes)
                                         : read.reason;
  if (!problem.empty()) {
    Engine::Log::Warning(path.filename().string() + " " + problem + ": the slot has no picture");
    return {};
  }
  return std::move(*read.bytes);
}

void SaveManager::KeepSnapshot(const SaveDataMap& obj, int slotNum) {
  // Slots gone from the map must leave the snapshot too, or the next table would bring them back.
  std::erase_if(slotSnapshot_, [&obj](const auto& entry) { return !obj.contains(entry.first); });
  for (const auto& [slot, data] : obj) {
    auto& kept = slotSnapshot_[slot];
    // Copies only what is new or named: with slots 1 and 2 kept, saving slot 3 copies slot 3
    // alone. A change to slot 1 is not written until slot 1 or a negative number is passed. The
    // pointer is replaced and the old copy never altered, so a queued job keeps the data it was
    // given.
    if (!kept || slotNum < 0 || slot == slotNum) kept = std::make_shared<const SaveData>(DetachedCopy(data, false));
  }
}

Engine::WriteResult SaveManager::SaveFile(const SaveDataMap& obj, int slotNum) {
  // Earlier background failures are reported first, so the list stays in the order the writes were
  // made.
  ReportWriteErrors();
  KeepSnapshot(obj, slotNum);
  // The job captures the encoder and the map of shared pointers by value, never the store. The
  // full table is put together inside the job, so the caller pays only for the copies KeepSnapshot
  // made.
  Engine::WriteResult result = Submit({folder_ / kSlotsFile, true,
                                       [codec = codec_.encodeSlots, kept = slotSnapshot_] {
                                         SaveDataMap slots;
                                         for (const auto& [slot, data] : kept) slots.emplace(slot, *data);
                                         return Encoded(codec(slots));
                                       },
                                       "slot", slotNum});
  const auto saveImage = [&](int slot, const SaveData& data) {
    Engine::WriteResult image = SaveImage(data.ScreenShot, slot);
    // The first failure is the one returned; later pictures are still submitted, and Submit
    // reports their errors.
    if (result.Ok()) result = std::move(image);
  };
  if (slotNum < 0) {
    for (const auto& [slot, data] : obj) saveImage(slot, data);
  } else if (const auto it = obj.find(slotNum); it != obj.end()) {
    saveImage(slotNum, it->second);
  } else {
    // The table has already been submitted by now; only the picture is skipped.
    Engine::Log::Warning("slot " + std::to_string(slotNum) + " is not in the slot map: no picture written");
  }
  return result;
}

Engine::WriteResult SaveManager::SaveImage(const Engine::Bytes& screenShot, int slot) {
  // Nothing to write counts as success, and a picture file already there is left alone.
  if (screenShot.empty()) return {};
  return Submit({folder_ / (kThumbnailPrefix + std::to_string(slot) + ".png"), false,
                 [picture = screenShot] {
                   // The conversion to PNG runs inside the job, and its error travels with the
                   // bytes.
                   ADV::Manager::ThumbnailPng png = ADV::Manager::ThumbnailPng::FromPicture(picture);
                   return SaveWriter::Produced{std::move(png.bytes), std::move(png.error)};
                 },
                 "slot", slot});
}

Engine::WriteResult SaveManager::SaveGlobalData() {
  ReportWriteErrors();
  if (!GlobalData) IntializeGlobalDataWhenNull();
  // The copy is made here, while the job is built, so changes after the return do not reach this
  // write.
  return Submit({folder_ / kGlobalFile, true,
                 [codec = codec_.encodeGlobal, kept = DetachedCopy(*GlobalData)] { return Encoded(codec(kept)); },
                 "global"});
}

void SaveManager::LoadGlobalData() {
  Flush();
  ADV::Manager::Decoded<GlobalDataItem> decoded = ReadRecord<GlobalDataItem>(
      kGlobalFile, true, [this](const Engine::Bytes& bytes) { return codec_.decodeGlobal(bytes); });
  GlobalData = std::move(decoded.value);
  const std::vector<std::string>& missing = decoded.missingMembers;
  if (!GlobalData) {
    MakeFolder();
    IntializeGlobalDataWhenNull();
    return;
  }
  if (missing.empty()) return;
  std::string names;
  for (const std::string& member : missing) names += (names.empty() ? "" : ", ") + member;
  Engine::Log::Info("Global.sav lacks " + names + ": made anew");
  // Only names that match kGlobalMembers have an effect; the members that were read keep their
  // values.
  nullMembers_.insert(missing.begin(), missing.end());
  IntializeGlobalDataWhenNull();
}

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
      // Gives 10 lists of 50 items. Each item is made on its own, so filling one place does not
      // change another.
      global.FavoriteVoiceLists.assign(FavoriteVoiceListCount, {});
      for (auto& list : global.FavoriteVoiceLists) {
        for (int i = 0; i < FavoriteVoiceListItemCount; ++i) list.push_back(std::make_shared<ADV::Manager::LogItem>());
      }
    }
    if (name == "AlreadyReadSceneList") global.AlreadyReadSceneList.clear();
    if (name == "AlreadySawCGList") global.AlreadySawCGList.clear();
    if (name == "AlreadySawMovieList") global.AlreadySawMovieList.clear();
    if (name == "AppearedCharacterList") global.AppearedCharacterList.clear();
  }
  // With nothing left to fill, another call leaves an existing record as it is.
  nullMembers_.clear();
}

Engine::WriteResult SaveManager::SaveInstantSaveData(const SaveData* saveData) {
  ReportWriteErrors();
  // Built apart and moved in at the end, so saveData may point at InstantSaveData itself. Without
  // saveData the defaults are what gets saved.
  SaveData copy;
  if (saveData) {
    copy.Scenario = saveData->Scenario;
    copy.lflg = saveData->lflg.Clone();
    copy.lwrk = saveData->lwrk.Clone();
    copy.Log = saveData->Log;  // the same log items, in a list of its own
    copy.SaveDateTime = saveData->SaveDateTime;
  }
  InstantSaveData = std::move(copy);
  return Submit({folder_ / kInstantFile, false,
                 [codec = codec_.encodeSaveData, kept = DetachedCopy(*InstantSaveData, false, instantLog_)] {
                   return Encoded(codec(kept));
                 },
                 "instant"});
}

void SaveManager::LoadInstantSaveData() {
  Flush();
  // This record has no backup, so a damaged file leaves no instant save.
  InstantSaveData = ReadRecord<SaveData>(
      kInstantFile, false, [this](const Engine::Bytes& bytes) { return codec_.decodeSaveData(bytes); }).value;
  if (!InstantSaveData) MakeFolder();
}

Engine::WriteResult SaveManager::Submit(SaveWriter::Job job) {
  // Copied before the job is moved away, for the report below. For a background write a good
  // result does not yet mean the file is on disk; a later failure arrives through
  // ReportWriteErrors or Flush.
  const std::string what = job.what;
  const int slot = job.slot;
  Engine::WriteResult result = writer_.Submit(std::move(job));
  if (!result.Ok()) Report({{what, slot, result.error}});
  return result;
}

void SaveManager::Report(std::vector<WriteFailure> failures) {
  for (WriteFailure& failure : failures) {
    Engine::Log::Error("save store: the " + (failure.what == "slot" ? "save in slot " + std::to_string(failure.slot)
                                                                     : failure.what + " save") +
                       " was not written: " + failure.error);
    failures_.push_back(std::move(failure));
    // Called after the failure is logged and stored. The reference points into failures_ and holds
    // only until that list grows, so a listener that keeps the failure must copy it.
    if (failureListener_) failureListener_(failures_.back());
  }
}

void SaveManager::ReportWriteErrors() { Report(writer_.TakeErrors()); }

void SaveManager::Poll() { ReportWriteErrors(); }

std::vector<std::string> SaveManager::Flush() {
  std::vector<WriteFailure> failures = writer_.Flush();
  std::vector<std::string> errors;
  // The texts are copied out before Report takes the failures over.
  for (const WriteFailure& failure : failures) errors.push_back(failure.error);
  Report(std::move(failures));
  return errors;
}
