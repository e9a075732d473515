// Finds every asset of the game by its short name. The file tables say where a name lies: in
// the game folder, in an archive imported by the current script, in an archive of the
// streaming folder, or in the external folder of loose files used while a game is written.
// Class-level state only: it lives for the whole run, and the interpreter swaps the
// per-script parts (imports, local archive) in and out with its call stack.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/fs/folder_root.h"
#include "persist/asset_archive.h"
#include "persist/bundle_loader.h"
#include "persist/file_table.h"
#include "persist/prefiexed_asset.h"
#include "persist/resource_environment.h"
#include "persist/resource_loader.h"

class ResourceManager {
 public:
  using AssetFileInfo = ADV::Manager::AssetFileInfo;
  using FileTable = ADV::Manager::FileTable;
  using AssetBundle = ADV::Manager::AssetBundle;
  using ImportedAssetMap =
      std::unordered_map<std::string, ADV::Manager::BundleLoader, ADV::Manager::NameHash, std::equal_to<>>;
  using Namespaces = std::span<const std::string>;

  ResourceManager() = delete;

  // Before Initialize: where the game folder, the data folder and the working folder are.
  static void SetEnvironment(ResourceEnvironment environment);
  static const ResourceEnvironment& Environment();
  // Forgets tables, imports, cached archives and the environment (for tests).
  static void Reset();

  // Once at start-up, with the game's configuration; builds the system table.
  static void Initialize(std::string_view defaultExternalResourcePath, bool readExternalResource);

  // The asset `filename` ("bg01", or "alias/name" for an imported archive). An unknown name
  // gives a wrapper with no asset and an empty loader.
  template <typename T>
  static ADV::Manager::PrefiexedAsset<T> LoadResource(std::string_view filename, Namespaces ns = {}) {
    ADV::Manager::ResourceLoader loader = ResolveLocation(filename, ns);
    std::optional<T> asset = loader.Load<T>();
    return ADV::Manager::PrefiexedAsset<T>(std::move(asset), std::move(loader));
  }
  // What a look-up of `filename` for `kind` tried, for the message that it was not found: the
  // files read, or that no file table lists the name (and a listed name it may have meant).
  static std::string Tried(std::string_view filename, const ADV::Manager::AssetKind& kind, Namespaces ns = {});
  template <typename T>
  static std::string Tried(std::string_view filename, Namespaces ns = {}) {
    return Tried(filename, ADV::Manager::KindOf<T>(), ns);
  }
  // Every asset of the type under the location of `directory` (the frames of an animation).
  template <typename T>
  static ADV::Manager::PrefiexedAsset<std::vector<T>> LoadAllResources(std::string_view directory,
                                                                       Namespaces ns = {}) {
    ADV::Manager::ResourceLoader loader = ResolveLocation(directory, ns);
    std::optional<std::vector<T>> assets = loader.LoadAll<T>();
    return ADV::Manager::PrefiexedAsset<std::vector<T>>(std::move(assets), std::move(loader));
  }

  // Opens <data folder>/AssetBundles/Android/<name> (or <name>.zip), else the same name in the
  // game folder's AssetBundles/, and adds it to the imports under `loadAs`, else under `name`;
  // an earlier import under that key is replaced. What the import reports is located at `where`
  // (the script line that asked, "scripts/main.txt:12") when given, else at the line being run.
  static ADV::Manager::BundleLoader ImportBundle(std::string_view name,
                                                 std::optional<std::string> loadAs = std::nullopt,
                                                 std::string_view where = {});
  // The table of the names `sourceAssets` serves; without an archive, the game's own table
  // (and the choice of the external folder is made again).
  static FileTable LoadFileList(const AssetBundle& sourceAssets);
  // Where `filename` lies, looked up in the namespaces' imports, then locally, then system-wide.
  static ADV::Manager::ResourceLoader ResolveLocation(std::string_view filename, Namespaces ns = {});

  static const FileTable& LocalFiles();
  static void LocalFiles(FileTable table);
  static const FileTable& SystemFiles();
  static void SystemFiles(FileTable table);
  static const ImportedAssetMap& ImportedAssets();
  static void ImportedAssets(ImportedAssetMap imports);
  static const AssetBundle& LocalAssetBundle();
  static void LocalAssetBundle(AssetBundle bundle);

  // The external folder in use, or empty when assets do not come from one.
  static const std::string& SystemResourcePath();
  static bool ReadExternalResource();
  static const std::string& DefaultExternalResourcePath();

  // The roots the loaders read from; the external one names no folder when none is in use.
  static const Engine::FolderRoot& GameFolder();
  static const Engine::FolderRoot& ExternalFolder();

 private:
  struct State;
  static State& GetState();

  static ADV::Manager::ResourceLoader ResolveLocationOf(const AssetFileInfo& fileInfo,
                                                         std::optional<std::string> prefix,
                                                         AssetBundle assetBundle);
  static ADV::Manager::ResourceLoader ResolveSystemEntry(const AssetFileInfo& fileInfo,
                                                          std::optional<std::string> prefix);
  static std::optional<ADV::Manager::ResourceLoader> ResolveImported(std::string_view archive,
                                                                     std::string_view name);
  static AssetBundle StreamingBundle(std::string_view archivePath);
  static void ChooseExternalFolder();
  static FileTable BuiltInFileList();
  static FileTable ArchiveFileList(const ADV::Manager::AssetArchive& archive);
  static std::optional<std::filesystem::path> FindBundleFile(std::string_view name);
  static std::optional<std::filesystem::path> FindBundleIn(const Engine::FolderRoot& folder, std::string_view name);
};
