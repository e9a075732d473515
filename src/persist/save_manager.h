// The save store: the 200 slots, the instant save the title offers to continue from, and the
// global record shared by all games, read once at start-up and written whenever a part of the
// game says so. Every write replaces its file atomically; a damaged file is set aside and
// never deleted; the in-memory state stays the truth whatever the disk does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/fs/atomic_file.h"
#include "engine/fs/regular_file.h"
#include "persist/detached_log_cache.h"
#include "persist/save_codec.h"
#include "persist/save_writer.h"

// One store per run, owned by the app and made before any screen uses it; every operation the
// game needs of the store is a member.
class SaveManager {
 public:
  static constexpr int FavoriteVoiceListCount = 10;
  static constexpr int FavoriteVoiceListItemCount = 50;

  // Far above the largest real file (200 slots with a full log each is about 18 MB), far
  // below what would hurt to hold: a larger file is taken as damaged without being read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  using FileReader = std::function<Engine::FileRead(const std::filesystem::path&, std::size_t maxBytes)>;

  struct Options {
    // Writes go to a background thread in the order they were made; the app wants this so a
    // quick save does not cost a frame. Without it every write has finished when it returns.
    bool backgroundWrites = false;
    // How the store's files are read; tests put a failing reader here. Empty: the disk.
    FileReader readFile;
  };

  // A write that did not reach the disk: `what` is "slot" (with its `slot`), "global" or "instant".
  using WriteFailure = ADV::Manager::SaveWriter::Failure;
  using FailureListener = std::function<void(const WriteFailure&)>;

  // `dataFolder` is the game's persistent data folder; the files lie in its SaveData/.
  SaveManager(const std::filesystem::path& dataFolder, ADV::Manager::SaveCodec codec, Options options);
  SaveManager(const std::filesystem::path& dataFolder, ADV::Manager::SaveCodec codec)
      : SaveManager(dataFolder, std::move(codec), Options{}) {}
  // Writes whatever is still queued.
  ~SaveManager();
  SaveManager(const SaveManager&) = delete;
  SaveManager& operator=(const SaveManager&) = delete;

  ADV::Manager::SaveDataMap SaveDatas;
  std::optional<SaveData> InstantSaveData;
  std::optional<GlobalDataItem> GlobalData;

  // The data folder followed by "/SaveData/".
  const std::string& SavePath() const { return savePath_; }

  // Reads all three files; afterwards GlobalData is always set.
  void Initialize();
  // Writes the slot map and the picture of `slotNum` (of every slot when it is negative).
  Engine::WriteResult SaveFile(const ADV::Manager::SaveDataMap& obj, int slotNum);
  ADV::Manager::SaveDataMap LoadFile();
  Engine::WriteResult SaveGlobalData();
  void LoadGlobalData();
  // Keeps a copy of `saveData` (without its screenshot) as the instant save and writes it; none
  // gives an empty save.
  Engine::WriteResult SaveInstantSaveData(const SaveData* saveData);
  void LoadInstantSaveData();
  // Makes the global record when there is none and fills the members it lacks.
  void IntializeGlobalDataWhenNull();
  // The PNG bytes of SavePath + fileName + ".png"; empty when missing or not a whole PNG.
  Engine::Bytes LoadImage(const std::string& fileName);

  // Waits for the queued writes; the errors among them not yet reported (they are logged too).
  std::vector<std::string> Flush();
  // Reports the background writes that failed since the last call, without waiting.
  void Poll();
  // Called on the owner's thread for each failed write as soon as the store learns of it: at
  // once for an immediate write, else at the next write, Poll or Flush.
  void OnWriteFailed(FailureListener listener) { failureListener_ = std::move(listener); }
  // Every failed write of this run, in order: what the player is to be told.
  const std::vector<WriteFailure>& WriteFailures() const { return failures_; }
  // What the player should be told about files found damaged at start-up, once: the text the
  // first time after Initialize, empty afterwards and when nothing was damaged.
  std::string TakeDamageNotice();
  // The same text without taking it.
  std::string DamageNotice() const;
  // The names the damaged files were moved to, in the order they were found.
  const std::vector<std::filesystem::path>& SetAsideFiles() const { return setAside_; }
  // The slots whose saves could not be read at start-up while the others could, in order.
  const std::vector<int>& LostSlots() const { return lostSlots_; }

 private:
  Engine::WriteResult SaveImage(const Engine::Bytes& screenShot, int slot);
  // Reads and decodes one .sav file, falling back to its backup; a damaged file is set aside,
  // and so is one of which only some slots could be read.
  template <typename T, typename Decode>
  ADV::Manager::Decoded<T> ReadRecord(const std::string& name, bool withBackup, Decode decode);
  void KeepSalvage(const ADV::Manager::SaveDataMap& slots, const std::map<int, std::string>& lost);
  void SetAside(const std::filesystem::path& file, const std::string& why);
  void MakeFolder();
  // Hands a job to the writer; logs its error at once when the write was immediate.
  Engine::WriteResult Submit(ADV::Manager::SaveWriter::Job job);
  void ReportWriteErrors();
  void Report(std::vector<WriteFailure> failures);
  Engine::FileRead Read(const std::filesystem::path& path) const;
  void KeepSnapshot(const ADV::Manager::SaveDataMap& obj, int slotNum);

  std::filesystem::path folder_;
  std::string savePath_;
  ADV::Manager::SaveCodec codec_;
  ADV::Manager::SaveWriter writer_;
  FileReader readFile_;
  FailureListener failureListener_;
  std::vector<WriteFailure> failures_;
  // What SaveDatas.sav holds, as copies the writing thread may read while the game goes on;
  // made at the first write of the run.
  std::map<int, std::shared_ptr<const SaveData>> slotSnapshot_;
  // The instant save's log as last handed to the writer: a save after a scene copies only
  // the items that are new since.
  ADV::Manager::DetachedLogCache instantLog_;
  std::set<std::string> nullMembers_;  // global members to fill; all of them for a new record
  std::vector<std::filesystem::path> setAside_;
  std::vector<std::string> damage_;
  std::vector<int> lostSlots_;
  bool damageTold_ = false;
};
