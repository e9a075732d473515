// Where the resource layer finds things on this machine. The app fills it in at start-up;
// tests point it at folders of their own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ResourceEnvironment {
  // The built-in resources: FileList.json, scripts, images ... and StreamingAssets/.
  std::filesystem::path gameFolder;
  // The persistent data folder; imported archives lie in its AssetBundles/Android/.
  std::filesystem::path dataFolder;
  // The process's command line, program name first. A second argument that names an existing
  // folder makes that folder the external folder.
  std::vector<std::string> arguments;
  // Relative external folders are taken from here; empty means the process's working folder.
  std::filesystem::path workingFolder;
};
