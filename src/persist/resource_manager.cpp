/*
 * Turns short asset names into loaders by way of file tables held in one static state.
 * SetEnvironment comes first, then Initialize, which settles the external folder and builds the
 * system table from an external listing, a list file or a plain folder scan. ResolveLocation then
 * goes through imports, the local table and the system table, and each hit ends in
 * ResolveLocationOf, where the entry's type picks the place to load from. Imports and streaming
 * archives are opened on demand and kept in the same state, so later look-ups depend on what
 * earlier calls stored there.
 */
#include "persist/resource_manager.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/unicode_text.h"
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

// A new table without entries. The table pointers start with one, so look-ups and accessors can
// dereference them without a null check.
std::shared_ptr<const ADV::Manager::FileTable> EmptyTable() {
  return std::make_shared<const ADV::Manager::FileTable>();
}

// Backslashes become slashes first, so "mods\art" under "/games/demo" gives
// "/games/demo/mods/art". An absolute path replaces the working folder, because that is how the
// path operator / joins. If the current folder cannot be read, the path stays relative.
fs::path JoinWithWorkingFolder(const fs::path& working, std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  if (working.empty()) {
    std::error_code ec;
    return fs::current_path(ec) / path;
  }
  return working / path;
}

// The error_code overload reports failure as false instead of throwing, so a missing or unreadable
// path simply counts as no folder.
bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

// Everything the class remembers between calls. Tables are held as pointers to const: a change
// replaces the whole table and never edits one that others may share.
struct ResourceManager::State {
  ResourceEnvironment environment;
  std::string systemResourcePath;
  // Holds the caller's wish after Initialize, then the outcome once ChooseExternalFolder has run.
  // It is true afterwards only if a folder was really found.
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

// The state is built on the first call, so it does not depend on the initialization order of other
// files' globals.
ResourceManager::State& ResourceManager::GetState() {
  static State state;
  return state;
}

void ResourceManager::SetEnvironment(ResourceEnvironment environment) {
  State& state = GetState();
  // The root must be made before the next line, which moves the environment and its paths away.
  state.gameFolder = Engine::FolderRoot(environment.gameFolder, "game folder");
  state.environment = std::move(environment);
}

const ResourceEnvironment& ResourceManager::Environment() { return GetState().environment; }

void ResourceManager::Reset() { GetState() = State(); }

void ResourceManager::Initialize(std::string_view defaultExternalResourcePath, bool readExternalResource) {
  State& state = GetState();
  state.defaultExternalResourcePath = std::string(defaultExternalResourcePath);
  // Without a default path there is nothing to read by default, so the wish is dropped. A folder
  // on the command line can still turn reading on later.
  state.readExternalResource = readExternalResource && !defaultExternalResourcePath.empty();
  state.localFiles = EmptyTable();
  // Must follow the two assignments above: a null archive leads to ChooseExternalFolder, which
  // reads the path and the flag and then overwrites the flag.
  state.systemFiles = std::make_shared<const FileTable>(LoadFileList(nullptr));
  state.importedAssets.clear();
}

// Settles the path, the flag and the folder root together, so that they agree. A command-line
// folder wins over the default, and it counts even when the flag is off. If neither exists the
// flag goes off, and later calls do not try the default again until Initialize sets it.
void ResourceManager::ChooseExternalFolder() {
  State& state = GetState();
  const std::vector<std::string>& arguments = state.environment.arguments;
  std::optional<fs::path> folder;
  // The folder is the second argument; the first is not looked at. An empty one counts as not
  // given.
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
  // Has to run before the flag is tested, since it may change it in either direction.
  ChooseExternalFolder();
  const State& state = GetState();
  if (state.readExternalResource) {
    return FileListReader::FromExternalListing(state.externalFolder.ListFiles(), state.systemResourcePath);
  }
  return BuiltInFileList();
}

// Prefers the game folder's own list file. If that is missing or cannot be parsed, the reason is
// logged and a table is made from the files present, so the caller gets a table in every case.
ResourceManager::FileTable ResourceManager::BuiltInFileList() {
  const Engine::FolderRoot& folder = GameFolder();
  const std::string made = "; the table is made from the game folder's files";
  if (std::optional<Engine::Bytes> bytes = folder.ReadFile(kFileListName)) {
    FileListReader::Parsed parsed = FileListReader::Parse(ADV::Manager::DecodeText(*bytes), kFileListName);
    if (parsed.table) return std::move(*parsed.table);
    Engine::Log::At(Engine::Log::Level::Error, parsed.where, parsed.error + made);
  } else if (!folder.Exists()) {
    Engine::Log::Error("the game folder \"" + folder.Folder().string() + "\" does not exist" + made);
  } else {
    Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{std::string(kFileListName)},
                    "the game folder has no such file" + made);
  }
  std::vector<std::string> files = folder.ListFiles();
  // The list file is not an asset, and files of the streaming folder are reached through entries
  // of their own type, not as plain resources. The added slash limits the match to that folder:
  // "StreamingAssets2/a.png" stays in.
  std::erase_if(files, [](const std::string& file) {
    return file == kFileListName || file.starts_with(std::string(kStreamingFolder) + "/");
  });
  return FileListReader::FromListing(files, ADV::Manager::kResourcesType, folder.Folder().string());
}

// Same idea as BuiltInFileList, but an archive without a list file is accepted with no message;
// only a list that fails to parse is logged. The origin string puts the archive's location in
// front of the file name, so the message shows which archive is meant.
ResourceManager::FileTable ResourceManager::ArchiveFileList(const AssetArchive& archive) {
  const std::string origin = archive.Location() + "/" + std::string(kFileListName);
  if (std::optional<Engine::Bytes> bytes = archive.Read(kFileListName)) {
    FileListReader::Parsed parsed = FileListReader::Parse(ADV::Manager::DecodeText(*bytes), origin);
    if (parsed.table) return std::move(*parsed.table);
    Engine::Log::At(Engine::Log::Level::Error, parsed.where, parsed.error + "; the table is made from the archive's entries");
  }
  std::vector<std::string> entries = archive.Entries();
  std::erase(entries, std::string(kFileListName));
  return FileListReader::FromListing(entries, "Bundle", archive.Location());
}

std::optional<fs::path> ResourceManager::FindBundleFile(std::string_view name) {
  const ResourceEnvironment& environment = GetState().environment;
  // Downloaded archives in the data folder come first; a game that ships an archive in its own
  // folder still finds it there when nothing has been installed.
  const Engine::FolderRoot downloaded(environment.dataFolder / "AssetBundles" / "Android",
                                      "folder of imported archives");
  if (std::optional<fs::path> file = FindBundleIn(downloaded, name)) return file;
  // An empty game folder would turn the next path into a relative one, searched from wherever the
  // process runs.
  if (environment.gameFolder.empty()) return std::nullopt;
  const Engine::FolderRoot bundled(environment.gameFolder / kBundledArchiveFolder,
                                   "game folder's archives");
  return FindBundleIn(bundled, name);
}

// Tries the exact name, then the name with ".zip" added: "ch1" before "ch1.zip". Only regular
// files count, so a folder called "ch1" does not hide "ch1.zip".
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

// Registers an import and returns its loader even when no archive opens. In that case the loader
// gets the system table and a null bundle, and the null bundle is what ResolveImported checks to
// resolve names as the game's own.
BundleLoader ResourceManager::ImportBundle(std::string_view name, std::optional<std::string> loadAs,
                                           std::string_view where) {
  State& state = GetState();
  AssetBundle archive;
  if (const std::optional<fs::path> file = FindBundleFile(name)) archive = AssetArchive::Open(*file, where);
  BundleLoader loader;
  if (archive) {
    loader = BundleLoader(std::make_shared<const FileTable>(ArchiveFileList(*archive)), archive);
  } else {
    const std::string message = "cannot import the archive \"" + std::string(name) + "\"; its names are looked up in the game's own table";
    if (where.empty()) Engine::Log::Here(Engine::Log::Level::Error, message);
    else Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{std::string(where)}, message);
    loader = BundleLoader(state.systemFiles, nullptr);
  }
  // An empty alias counts as none, so the import is then stored under the archive's name.
  std::string key = loadAs && !loadAs->empty() ? std::move(*loadAs) : std::string(name);
  if (state.importedAssets.contains(key)) {
    Engine::Log::Info("the import \"" + key + "\" replaces the archive imported under that name before");
  }
  // The loader is copied into the map because it is also returned. The key is moved only here,
  // after the message above has used it.
  state.importedAssets.insert_or_assign(std::move(key), loader);
  return loader;
}

// Splits at the first slash: "alias/bg01/x" gives the prefix "alias" and the name "bg01". "/bg01"
// has an empty prefix and is searched like plain "bg01". A name found nowhere gives the empty
// loader.
ResourceLoader ResourceManager::ResolveLocation(std::string_view filename, Namespaces ns) {
  std::string_view prefix;
  std::string_view name = filename;
  if (const std::size_t slash = filename.find('/'); slash != std::string_view::npos) {
    prefix = filename.substr(0, slash);
    const std::string_view rest = filename.substr(slash + 1);
    name = rest.substr(0, rest.find('/'));  // further pieces are not part of the name
  }
  // An explicit prefix is binding: if that import lacks the name, neither the namespaces nor the
  // local and system tables are tried.
  if (!prefix.empty()) return ResolveImported(prefix, name).value_or(ResourceLoader());
  // Order matters, as the first namespace whose import lists the name wins. Unknown namespaces are
  // passed over.
  for (const std::string& archive : ns) {
    if (archive.empty()) continue;
    if (std::optional<ResourceLoader> loader = ResolveImported(archive, name)) return *loader;
  }
  const State& state = GetState();
  if (const auto local = state.localFiles->find(name); local != state.localFiles->end()) {
    // Local entries belong to the local archive, so the table and the bundle must be swapped
    // together.
    return ResolveLocationOf(local->second, std::nullopt, state.localAssetBundle);
  }
  if (const auto system = state.systemFiles->find(name); system != state.systemFiles->end()) {
    return ResolveSystemEntry(system->second, std::nullopt);
  }
  return ResourceLoader();
}

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// A listed name that `name` may have been meant as: the same but for case, or one whose file's
// path ends in it with its folders joined by '_' ("bg_room" for "images/bg/Room.png").
std::optional<std::string> NearName(const ResourceManager::FileTable& table, std::string_view name) {
  const std::string lower = Engine::UnicodeText::ToLower(name);
  const std::string folded = "/" + lower;
  std::optional<std::string> byPath;
  for (const auto& [listed, info] : table) {
    // A match that differs only in case is the better hint and ends the search. A path match is
    // merely remembered, since a later entry may still match by case.
    if (Engine::UnicodeText::ToLower(listed) == lower) return listed + " (" + info.path + ")";
    std::string path = Engine::UnicodeText::ToLower(info.path);
    // For "images/bg/Room.png" this gives "/images/bg/room", and "bg_room" becomes "/bg/room",
    // which the path ends with. The leading slash forces whole pieces to match, so "room" does not
    // match "/images/bedroom".
    path = "/" + path.substr(0, path.size() - ADV::Manager::AssetKind::Extension(path).size());
    std::replace(path.begin(), path.end(), '_', '/');
    std::string wanted = folded;
    std::replace(wanted.begin(), wanted.end(), '_', '/');
    if (!byPath && path.ends_with(wanted)) byPath = listed + " (" + info.path + ")";
  }
  return byPath;
}

}  // namespace

// Resolves the name again instead of recording the first look-up, so it should be called with the
// same namespaces and before tables or imports change. Near names are sought in the local and
// system tables, not in the imports.
std::string ResourceManager::Tried(std::string_view filename, const ADV::Manager::AssetKind& kind, Namespaces ns) {
  const ResourceLoader loader = ResolveLocation(filename, ns);
  if (const std::vector<std::string> names = loader.Candidates(kind); !names.empty()) {
    return "tried " + Joined(names);
  }
  const State& state = GetState();
  std::string text = "no file table lists the name (" + std::string(kFileListName) + ", the script's archive, the imports)";
  const std::string_view name = filename.substr(filename.find('/') == std::string_view::npos ? 0 : filename.find('/') + 1);
  std::optional<std::string> near = NearName(*state.localFiles, name);
  if (!near) near = NearName(*state.systemFiles, name);
  if (near) text += "; listed is " + *near;
  return text;
}

// None means "keep looking" and covers both an unknown import and a name its table does not list.
// ResolveLocation relies on this to go on to the next namespace.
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

// Puts the external folder's path in front of the entry's path. With no external folder that
// string is empty and the path stays as listed. The bundle is null because system entries are not
// read from an imported or local archive.
ResourceLoader ResourceManager::ResolveSystemEntry(const AssetFileInfo& fileInfo,
                                                   std::optional<std::string> prefix) {
  const AssetFileInfo prefixed{fileInfo.type, GetState().systemResourcePath + fileInfo.path};
  return ResolveLocationOf(prefixed, std::move(prefix), nullptr);
}

// The entry's type decides which arguments count. External entries drop the given prefix and
// bundle, streaming entries keep the prefix but open their own archive, and the rest use both as
// passed.
ResourceLoader ResourceManager::ResolveLocationOf(const AssetFileInfo& fileInfo,
                                                  std::optional<std::string> prefix,
                                                  AssetBundle assetBundle) {
  if (fileInfo.type == ADV::Manager::kExternalType) {
    return ResourceLoader(fileInfo.path, std::string(ResourceLoader::kExternalNamespace), nullptr);
  }
  if (fileInfo.type == ADV::Manager::kAssetsType) {
    // The last slash divides archive from asset: "ui/common/button" is the asset "button" in the
    // archive "ui/common". Without a slash the archive path is empty.
    const std::size_t slash = fileInfo.path.rfind('/');
    const std::string_view path = fileInfo.path;
    const std::string_view archive = slash == std::string::npos ? std::string_view() : path.substr(0, slash);
    const std::string_view asset = slash == std::string::npos ? path : path.substr(slash + 1);
    return ResourceLoader(std::string(asset), std::move(prefix), StreamingBundle(archive));
  }
  return ResourceLoader(fileInfo.path, std::move(prefix), std::move(assetBundle));
}

// Opens an archive at most once per path. Results stay cached until Reset, so a file that changes
// or appears later is not noticed before then. A null result is a valid cache hit.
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

// The reference points into the current table, so do not keep it across a call that replaces the
// table, such as the setter, Initialize or Reset.
const ResourceManager::FileTable& ResourceManager::LocalFiles() { return *GetState().localFiles; }
void ResourceManager::LocalFiles(FileTable table) {
  GetState().localFiles = std::make_shared<const FileTable>(std::move(table));
}
const ResourceManager::FileTable& ResourceManager::SystemFiles() { return *GetState().systemFiles; }
// Replaces the table only. The external path stays as last chosen, and ResolveSystemEntry goes on
// putting it in front of the new entries' paths.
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
