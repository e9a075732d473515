// The interpreter's view of the resource layer: scripts by name, and the per-script parts
// (imports, the local archive) that the call stack saves and puts back.
#pragma once

#include <optional>
#include <string>

#include "interpreter/game_screen_services.h"

namespace App {

class GameScriptResources : public ADV::Manager::IScriptResources {
 public:
  std::optional<ScriptText> LoadScriptText(std::string_view path) override;
  // Reads the script the game starts with before the game exists (a missing one stops the
  // start-up before the window opens): false, logged, when it is not there. The first look-up
  // takes this text instead of reading the file a second time when it is of that script (and
  // drops it when not).
  bool Preload(std::string_view path);
  bool IsExternal() const override;
  ADV::Manager::AssetScope TakeImports() override;
  ADV::Manager::AssetScope LocalAssets() const override;
  void UseLocalAssets(ADV::Manager::AssetScope archive) override;
  void RestoreScope(ADV::Manager::AssetScope localAssets,
                    ADV::Manager::AssetScope imports) override;
  bool ImportBundle(std::string_view name, std::optional<std::string_view> alias,
                    std::string_view where) override;
  std::optional<int> ImageWidth(std::string_view name) override;
  // The aliases the running script has imported (the state dump shows them).
  std::vector<std::string> ImportNames() const;

 private:
  std::optional<ScriptText> Read(std::string_view path);

  std::string preloadedPath_;
  std::optional<ScriptText> preloaded_;
};

// A file of the game folder as text (the screen layouts), or none when it cannot be read.
std::optional<std::string> ReadGameFile(const std::string& path);

}  // namespace App
