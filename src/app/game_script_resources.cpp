/*
 * Answers the interpreter's requests for scripts, imports and picture widths out of
 * ResourceManager, whose state is static and so shared by every user of it. A script's text comes
 * with a scope holding its archive, which UseLocalAssets can make the local one. Around a change
 * of script, LocalAssets and TakeImports hand out the two parts to keep, and RestoreScope puts
 * both back.
 */
#include "app/game_script_resources.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/image_size.h"
#include "engine/core/log.h"
#include "persist/asset_types.h"
#include "persist/resource_manager.h"

namespace App {

using ADV::Manager::AssetBundle;
using ADV::Manager::AssetScope;

namespace {

// The cast is unchecked, so the scope must hold an AssetBundle, as those from ScopeOf do; an
// imports scope must never come here. A null scope gives an empty bundle.
AssetBundle BundleOf(const AssetScope& scope) {
  return scope ? *std::static_pointer_cast<AssetBundle>(scope) : AssetBundle();
}

AssetScope ScopeOf(AssetBundle bundle) {
  return bundle ? std::make_shared<AssetBundle>(std::move(bundle)) : nullptr;
}

// The local names are the ones the local archive serves; without one there are none.
void MakeLocal(AssetBundle bundle) {
  ResourceManager::LocalFiles(bundle ? ResourceManager::LoadFileList(bundle)
                                     : ResourceManager::FileTable());
  // The bundle is moved only after its file list has been read from it.
  ResourceManager::LocalAssetBundle(std::move(bundle));
}

}  // namespace

// A failed read leaves no text behind, so the first look-up tries the file again.
bool GameScriptResources::Preload(std::string_view path) {
  preloaded_ = Read(path);
  preloadedPath_ = std::string(path);
  return preloaded_.has_value();
}

std::optional<ADV::Manager::IScriptResources::ScriptText> GameScriptResources::LoadScriptText(
    std::string_view path) {
  // Only the first look-up may take it: later the game may have changed where scripts come from.
  std::optional<ScriptText> preloaded = std::exchange(preloaded_, std::nullopt);
  if (preloaded && path == preloadedPath_) return preloaded;
  return Read(path);
}

std::optional<ADV::Manager::IScriptResources::ScriptText> GameScriptResources::Read(std::string_view path) {
  if (IsExternal()) {
    // Only the part after the last slash is looked up: "part1/intro" becomes "intro", and a path
    // without a slash stays whole.
    const std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    const auto& files = ResourceManager::SystemFiles();
    const auto entry = files.find(name);
    if (entry != files.end()) {
      // A listed file that cannot be read falls through to the same error as an unlisted one.
      if (auto text = ADV::Manager::ResourceLoader::LoadTextFromExternal(entry->second.path)) {
        return ScriptText{std::move(*text), nullptr, entry->second.path};
      }
    }
    Engine::Log::Here(Engine::Log::Level::Error, "script not found in the external folder: " + std::string(path));
    return std::nullopt;
  }
  auto asset = ResourceManager::LoadResource<ADV::Manager::TextAsset>(path);
  if (!asset.Asset()) {
    Engine::Log::Here(Engine::Log::Level::Error, "script not found: " + std::string(path));
    return std::nullopt;
  }
  const auto& archive = asset.Loader().Bundle();
  // For messages and the like the archive's file name goes in front, as in "main.arc/intro.txt";
  // without an archive the file name stands alone.
  const std::string archiveName = archive ? std::filesystem::path(archive->Location()).filename().string() + "/" : "";
  return ScriptText{asset.Asset()->text, ScopeOf(archive), archiveName + asset.Asset()->fileName};
}

bool GameScriptResources::IsExternal() const { return !ResourceManager::SystemResourcePath().empty(); }

// Copies the alias map before emptying the shared one, so the returned scope is what RestoreScope
// needs to bring the aliases back.
AssetScope GameScriptResources::TakeImports() {
  auto taken = std::make_shared<ResourceManager::ImportedAssetMap>(ResourceManager::ImportedAssets());
  ResourceManager::ImportedAssets({});
  return taken;
}

AssetScope GameScriptResources::LocalAssets() const { return ScopeOf(ResourceManager::LocalAssetBundle()); }

void GameScriptResources::UseLocalAssets(AssetScope archive) { MakeLocal(BundleOf(archive)); }

void GameScriptResources::RestoreScope(AssetScope localAssets, AssetScope imports) {
  // A null scope clears the imports instead of leaving the current script's aliases in place.
  ResourceManager::ImportedAssets(
      imports ? *std::static_pointer_cast<ResourceManager::ImportedAssetMap>(imports)
              : ResourceManager::ImportedAssetMap());
  // The local table follows the archive back, so that the caller's names resolve in the
  // caller's archive again.
  MakeLocal(BundleOf(localAssets));
}

bool GameScriptResources::ImportBundle(std::string_view name, std::optional<std::string_view> alias,
                                       std::string_view where) {
  const auto loader = ResourceManager::ImportBundle(
      name, alias ? std::optional<std::string>(std::string(*alias)) : std::nullopt, where);
  return loader.Bundle() != nullptr;
}

// The width is read from the picture file's bytes; a missing picture and one whose size cannot be
// read both give none.
std::optional<int> GameScriptResources::ImageWidth(std::string_view name) {
  const auto picture = ResourceManager::LoadResource<ADV::Manager::TextureAsset>(name);
  if (!picture.Asset()) return std::nullopt;
  const auto size = Engine::ReadImageSize(picture.Asset()->bytes);
  return size ? std::optional<int>(size->width) : std::nullopt;
}

std::vector<std::string> GameScriptResources::ImportNames() const {
  std::vector<std::string> names;
  for (const auto& entry : ResourceManager::ImportedAssets()) names.push_back(entry.first);
  // Sorted so that the list does not depend on the map's own order.
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes are taken over unchanged, and an empty file gives an empty string, not none.
std::optional<std::string> ReadGameFile(const std::string& path) {
  const auto bytes = ResourceManager::GameFolder().ReadFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace App
