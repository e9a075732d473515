// The handler table of the game screen: one instance of each handler class, registered in
// a fixed order under every keyword it declares. Keywords whose handlers come with later
// parts of the program are passed over by the interpreter until then.
#pragma once

#include <string>
#include <vector>

namespace ADV::Manager {
class ADVManager;
}

namespace ADV::Commands {

struct PluginOptions {
  const std::vector<int>* characterFlagNumbers = nullptr;
  const std::vector<std::string>* choiceNames = nullptr;
};

void LoadPlugins(ADV::Manager::ADVManager& manager, const PluginOptions& options);

}  // namespace ADV::Commands
