#include "persist/resource_manager.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "persist/file_list_reader.h"

namespace fs = std::filesystem;
using ADV::Manager::AssetArchive;
using ADV::Manager::BundleLoader;
using ADV::Manager::FileListReader;
using ADV::Manager::ResourceLoader;

namespace {

constexpr std::string_view kFileListName = "FileList.json";
constexpr std::string_view kStreamingFolder = "StreamingAssets";
constexpr std::string_view kBundledArchiveFolder = "AssetBundles";

std::shared_ptr<const ADV::Manager::FileTable> EmptyTable() {
  return std::make_shared<const ADV::Manager::FileTable>();
}

fs::path JoinWithWorkingFolder(const fs::path& working, std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  if (working.empty()) {
    std::error_code ec;
    return fs::current_path(ec) / path;
  }
  return working / path;
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

struct ResourceManager::State {
  ResourceEnvironment environment;
  std::string systemResourcePath;
  bool readExternalResource = false;
  std::string defaultExternalResourcePath;
  std::shared_ptr<const FileTable> localFiles = EmptyTable();
  std::shared_ptr<const FileTable> systemFiles = EmptyTable();
  ImportedAssetMap importedAssets;
  AssetBundle localAssetBundle;
  // Archives of the streaming folder by their path there; a failed open is kept as none so
  // that it is reported once.
  std::unordered_map<std::string, AssetBundle, ADV::Manager::NameHash, std::equal_to<>> streamingBundles;
  Engine::FolderRoot gameFolder;
  Engine::FolderRoot externalFolder;
};

ResourceManager::State& ResourceManager::GetState() {
  static State state;
  return state;
}

void ResourceManager::SetEnvironment(ResourceEnvironment environment) {
  State& state = GetState();
  state.gameFolder = Engine::FolderRoot(environment.gameFolder, "game folder");
  state.environment = std::move(environment);
}

const ResourceEnvironment& ResourceManager::Environment() { return GetState().environment; }

void ResourceManager::Reset() { GetState() = State(); }

void ResourceManager::Initialize(std::string_view defaultExternalResourcePath, bool readExternalResource) {
  State& state = GetState();
  state.defaultExternalResourcePath = std::string(defaultExternalResourcePath);
  state.readExternalResource = readExternalResource && !defaultExternalResourcePath.empty();
  state.localFiles = EmptyTable();
  state.systemFiles = std::make_shared<const FileTable>(LoadFileList(nullptr));
  state.importedAssets.clear();
}

void ResourceManager::ChooseExternalFolder() {
  State& state = GetState();
  const std::vector<std::string>& arguments = state.environment.arguments;
  std::optional<fs::path> folder;
  if (arguments.size() >= 2 && !arguments[1].empty()) {
    const fs::path candidate = JoinWithWorkingFolder(state.environment.workingFolder, arguments[1]);
    // A folder named on the command line is there to be read: external reading is on.
    if (IsFolder(candidate)) folder = candidate;
  }
  if (!folder && !state.defaultExternalResourcePath.empty() && state.readExternalResource) {
    const fs::path candidate =
        JoinWithWorkingFolder(state.environment.workingFolder, state.defaultExternalResourcePath);
    if (IsFolder(candidate)) {
      folder = candidate;
    } else {
      Engine::Log::Error("the external folder " + candidate.string() +
                         " does not exist; assets come from the game folder");
    }
  }
  if (!folder) {
    state.systemResourcePath.clear();
    state.readExternalResource = false;
    state.externalFolder = Engine::FolderRoot();
    return;
  }
  state.systemResourcePath = folder->generic_string();
  state.readExternalResource = true;
  state.externalFolder = Engine::FolderRoot(*folder, "external folder");
}

ResourceManager::FileTable ResourceManager::LoadFileList(const AssetBundle& sourceAssets) {
  if (sourceAssets) return ArchiveFileList(*sourceAssets);
  ChooseExternalFolder();
  const State& state = GetState();
  if (state.readExternalResource) {
    return FileListReader::FromExternalListing(state.externalFolder.ListFiles(), state.systemResourcePath);
  }
  return BuiltInFileList();
}

ResourceManager::FileTable ResourceManager::BuiltInFileList() {
  const Engine::FolderRoot& folder = GameFolder();
  std::string error;
  if (std::optional<Engine::Bytes> bytes = folder.ReadFile(kFileListName)) {
    FileListReader::Parsed parsed =
        FileListReader::Parse(ADV::Manager::DecodeText(*bytes), "FileList.json of the game folder");
    if (parsed.table) return std::move(*parsed.table);
    error = parsed.error;
  } else if (!folder.Exists()) {
    error = "the game folder \"" + folder.Folder().string() + "\" does not exist";
  } else {
    error = "the game folder " + folder.Folder().string() + " has no FileList.json";
  }
  Engine::Log::Error(error + "; the table is made from the game folder's files");
  std::vector<std::string> files = folder.ListFiles();
  std::erase_if(files, [](const std::string& file) {
    return file == kFileListName || file.starts_with(std::string(kStreamingFolder) + "/");
  });
  return FileListReader::FromListing(files, ADV::Manager::kResourcesType, "game folder");
}

ResourceManager::FileTable ResourceManager::ArchiveFileList(const AssetArchive& archive) {
  const std::string origin = "archive " + archive.Location();
  if (std::optional<Engine::Bytes> bytes = archive.Read(kFileListName)) {
    FileListReader::Parsed parsed = FileListReader::Parse(ADV::Manager::DecodeText(*bytes), origin);
    if (parsed.table) return std::move(*parsed.table);
    Engine::Log::Error(parsed.error + " in its FileList.json; the table is made from its entries");
  }
  std::vector<std::string> entries = archive.Entries();
  std::erase(entries, std::string(kFileListName));
  return FileListReader::FromListing(entries, "Bundle", origin);
}

std::optional<fs::path> ResourceManager::FindBundleFile(std::string_view name) {
  const ResourceEnvironment& environment = GetState().environment;
  // Downloaded archives in the data folder come first; a game that ships an archive in its own
  // folder still finds it there when nothing has been installed.
  const Engine::FolderRoot downloaded(environment.dataFolder / "AssetBundles" / "Android",
                                      "folder of imported archives");
  if (std::optional<fs::path> file = FindBundleIn(downloaded, name)) return file;
  if (environment.gameFolder.empty()) return std::nullopt;
  const Engine::FolderRoot bundled(environment.gameFolder / kBundledArchiveFolder,
                                   "game folder's archives");
  return FindBundleIn(bundled, name);
}

std::optional<fs::path> ResourceManager::FindBundleIn(const Engine::FolderRoot& folder, std::string_view name) {
  std::error_code ec;
  if (!folder.Exists()) return std::nullopt;
  const std::optional<fs::path> path = folder.Resolve(name);
  if (!path) return std::nullopt;
  if (fs::is_regular_file(*path, ec)) return path;
  const std::optional<fs::path> zipped = folder.Resolve(std::string(name) + ".zip");
  if (zipped && fs::is_regular_file(*zipped, ec)) return zipped;
  return std::nullopt;
}

BundleLoader ResourceManager::ImportBundle(std::string_view name, std::optional<std::string> loadAs,
                                           std::string_view where) {
  State& state = GetState();
  AssetBundle archive;
  if (const std::optional<fs::path> file = FindBundleFile(name)) archive = AssetArchive::Open(*file, where);
  BundleLoader loader;
  if (archive) {
    loader = BundleLoader(std::make_shared<const FileTable>(ArchiveFileList(*archive)), archive);
  } else {
    Engine::Log::Error((where.empty() ? std::string() : std::string(where) + ": ") +
                       "cannot import the archive \"" + std::string(name) +
                       "\"; its names are looked up in the game's own table");
    loader = BundleLoader(state.systemFiles, nullptr);
  }
  std::string key = loadAs && !loadAs->empty() ? std::move(*loadAs) : std::string(name);
  if (state.importedAssets.contains(key)) {
    Engine::Log::Info("the import \"" + key + "\" replaces the archive imported under that name before");
  }
  state.importedAssets.insert_or_assign(std::move(key), loader);
  return loader;
}

ResourceLoader ResourceManager::ResolveLocation(std::string_view filename, Namespaces ns) {
  std::string_view prefix;
  std::string_view name = filename;
  if (const std::size_t slash = filename.find('/'); slash != std::string_view::npos) {
    prefix = filename.substr(0, slash);
    const std::string_view rest = filename.substr(slash + 1);
    name = rest.substr(0, rest.find('/'));  // further pieces are not part of the name
  }
  if (!prefix.empty()) return ResolveImported(prefix, name).value_or(ResourceLoader());
  for (const std::string& archive : ns) {
    if (archive.empty()) continue;
    if (std::optional<ResourceLoader> loader = ResolveImported(archive, name)) return *loader;
  }
  const State& state = GetState();
  if (const auto local = state.localFiles->find(name); local != state.localFiles->end()) {
    return ResolveLocationOf(local->second, std::nullopt, state.localAssetBundle);
  }
  if (const auto system = state.systemFiles->find(name); system != state.systemFiles->end()) {
    return ResolveSystemEntry(system->second, std::nullopt);
  }
  return ResourceLoader();
}

std::optional<ResourceLoader> ResourceManager::ResolveImported(std::string_view archive,
                                                               std::string_view name) {
  const State& state = GetState();
  const auto import = state.importedAssets.find(archive);
  if (import == state.importedAssets.end()) return std::nullopt;
  const FileTable& table = import->second.LocalFiles();
  const auto entry = table.find(name);
  if (entry == table.end()) return std::nullopt;
  // An archive that could not be opened serves the game's own names, resolved as those are.
  if (!import->second.Bundle()) return ResolveSystemEntry(entry->second, std::string(archive));
  return ResolveLocationOf(entry->second, std::string(archive), import->second.Bundle());
}

ResourceLoader ResourceManager::ResolveSystemEntry(const AssetFileInfo& fileInfo,
                                                   std::optional<std::string> prefix) {
  const AssetFileInfo prefixed{fileInfo.type, GetState().systemResourcePath + fileInfo.path};
  return ResolveLocationOf(prefixed, std::move(prefix), nullptr);
}

ResourceLoader ResourceManager::ResolveLocationOf(const AssetFileInfo& fileInfo,
                                                  std::optional<std::string> prefix,
                                                  AssetBundle assetBundle) {
  if (fileInfo.type == ADV::Manager::kExternalType) {
    return ResourceLoader(fileInfo.path, std::string(ResourceLoader::kExternalNamespace), nullptr);
  }
  if (fileInfo.type == ADV::Manager::kAssetsType) {
    const std::size_t slash = fileInfo.path.rfind('/');
    const std::string_view path = fileInfo.path;
    const std::string_view archive = slash == std::string::npos ? std::string_view() : path.substr(0, slash);
    const std::string_view asset = slash == std::string::npos ? path : path.substr(slash + 1);
    return ResourceLoader(std::string(asset), std::move(prefix), StreamingBundle(archive));
  }
  return ResourceLoader(fileInfo.path, std::move(prefix), std::move(assetBundle));
}

ResourceManager::AssetBundle ResourceManager::StreamingBundle(std::string_view archivePath) {
  State& state = GetState();
  if (const auto cached = state.streamingBundles.find(archivePath); cached != state.streamingBundles.end()) {
    return cached->second;
  }
  const Engine::FolderRoot streaming(state.environment.gameFolder / kStreamingFolder, "streaming folder");
  AssetBundle archive;
  if (const std::optional<fs::path> file = streaming.Resolve(archivePath)) archive = AssetArchive::Open(*file);
  state.streamingBundles.emplace(std::string(archivePath), archive);
  return archive;
}

const ResourceManager::FileTable& ResourceManager::LocalFiles() { return *GetState().localFiles; }
void ResourceManager::LocalFiles(FileTable table) {
  GetState().localFiles = std::make_shared<const FileTable>(std::move(table));
}
const ResourceManager::FileTable& ResourceManager::SystemFiles() { return *GetState().systemFiles; }
void ResourceManager::SystemFiles(FileTable table) {
  GetState().systemFiles = std::make_shared<const FileTable>(std::move(table));
}
const ResourceManager::ImportedAssetMap& ResourceManager::ImportedAssets() {
  return GetState().importedAssets;
}
void ResourceManager::ImportedAssets(ImportedAssetMap imports) {
  GetState().importedAssets = std::move(imports);
}
const ResourceManager::AssetBundle& ResourceManager::LocalAssetBundle() {
  return GetState().localAssetBundle;
}
void ResourceManager::LocalAssetBundle(AssetBundle bundle) {
  GetState().localAssetBundle = std::move(bundle);
}
const std::string& ResourceManager::SystemResourcePath() { return GetState().systemResourcePath; }
bool ResourceManager::ReadExternalResource() { return GetState().readExternalResource; }
const std::string& ResourceManager::DefaultExternalResourcePath() {
  return GetState().defaultExternalResourcePath;
}
const Engine::FolderRoot& ResourceManager::GameFolder() { return GetState().gameFolder; }
const Engine::FolderRoot& ResourceManager::ExternalFolder() { return GetState().externalFolder; }
