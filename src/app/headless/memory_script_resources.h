// Scripts held in memory by name: the resource side of interpreter tests and benchmarks.
// Imports are only remembered, so that tests can see which script had which.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "interpreter/game_screen_services.h"

namespace App {

class MemoryScriptResources : public ADV::Manager::IScriptResources {
 public:
  using Imports = std::set<std::string>;

  void Add(std::string name, std::string text) { scripts_[std::move(name)] = std::move(text); }

  std::optional<ScriptText> LoadScriptText(std::string_view path) override;
  bool IsExternal() const override { return false; }
  ADV::Manager::AssetScope TakeImports() override;
  ADV::Manager::AssetScope LocalAssets() const override { return local_; }
  void UseLocalAssets(ADV::Manager::AssetScope archive) override { local_ = std::move(archive); }
  void RestoreScope(ADV::Manager::AssetScope localAssets,
                    ADV::Manager::AssetScope imports) override;
  bool ImportBundle(std::string_view name, std::optional<std::string_view> alias,
                    std::string_view where) override;

  // What the running script has imported, by alias.
  const Imports& CurrentImports() const { return *imports_; }

 private:
  std::map<std::string, std::string, std::less<>> scripts_;
  std::shared_ptr<Imports> imports_ = std::make_shared<Imports>();
  ADV::Manager::AssetScope local_;
};

}  // namespace App
