/*
 * Serves scripts from a map and keeps the running script's imports as a set of names that can be
 * taken away and put back.
 */
#include "app/headless/memory_script_resources.h"

#include "engine/core/log.h"

namespace App {

std::optional<ADV::Manager::IScriptResources::ScriptText> MemoryScriptResources::LoadScriptText(
    std::string_view path) {
  const auto it = scripts_.find(path);
  if (it == scripts_.end()) {
    Engine::Log::Here(Engine::Log::Level::Error, "script not found: " + std::string(path));
    return std::nullopt;
  }
  return ScriptText{it->second, nullptr, std::string(path)};
}

ADV::Manager::AssetScope MemoryScriptResources::TakeImports() {
  std::shared_ptr<Imports> taken = std::move(imports_);
  // The move leaves imports_ null, and ImportBundle and CurrentImports dereference it, so a fresh
  // set must follow.
  imports_ = std::make_shared<Imports>();
  return taken;
}

void MemoryScriptResources::RestoreScope(ADV::Manager::AssetScope localAssets,
                                         ADV::Manager::AssetScope imports) {
  local_ = std::move(localAssets);
  // The cast is unchecked: the scope must be one that TakeImports gave. Null means no imports.
  imports_ = imports ? std::static_pointer_cast<Imports>(imports) : std::make_shared<Imports>();
}

bool MemoryScriptResources::ImportBundle(std::string_view name, std::optional<std::string_view> alias,
                                         std::string_view) {
  imports_->insert(std::string(alias.value_or(name)));
  return true;
}

}  // namespace App
