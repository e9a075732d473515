/*
 * Turns three kinds of input into the same name-to-location table. A JSON file list supplies type
 * and path itself, while the two listing functions derive the name from each file path through
 * AssetKind. The listings differ in the path they store: one drops the extension, the other keeps
 * the full file path.
 */
#include "persist/file_list_reader.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_problem.h"
#include "engine/core/log.h"
#include "persist/asset_kind.h"

namespace ADV::Manager {
namespace {

std::string WithoutExtension(std::string_view path) {
  return std::string(path.substr(0, path.size() - AssetKind::Extension(path).size()));
}

}  // namespace

// With exceptions off, malformed text yields a discarded value instead of a throw. Only then is
// the text scanned again to find the line and column for the error.
FileListReader::Parsed FileListReader::Parse(std::string_view jsonText, std::string_view origin) {
  const nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    const Engine::JsonProblem problem = Engine::FindJsonProblem(jsonText);
    return {std::nullopt, "not valid JSON: " + problem.message,
            Engine::Log::Location{std::string(origin), problem.line, problem.column}};
  }
  if (!json.is_object()) return {std::nullopt, "not a JSON object", Engine::Log::Location{std::string(origin)}};
  FileTable table;
  table.reserve(json.size());
  for (const auto& [name, value] : json.items()) {
    // The size is tested before the elements, since indexing a constant JSON array past its end is
    // undefined. One bad member is skipped and the rest of the list still loads.
    if (!value.is_array() || value.size() < 2 || !value[0].is_string() || !value[1].is_string()) {
      Engine::Log::At(Engine::Log::Level::Warning, Engine::Log::Location{std::string(origin)},
                      "left out \"" + name + "\", it is not an array of two strings [type, path]");
      continue;
    }
    table[name] = AssetFileInfo{value[0].get<std::string>(), value[1].get<std::string>()};
  }
  return {std::move(table), {}};
}

FileTable FileListReader::FromListing(const std::vector<std::string>& files, std::string_view type,
                                      std::string_view origin) {
  FileTable table;
  table.reserve(files.size());
  for (const std::string& file : files) {
    const std::string_view stem = AssetKind::Stem(file);
    if (stem.empty()) continue;
    AssetFileInfo info{std::string(type), WithoutExtension(file)};
    // try_emplace is given info as an lvalue, so info is still intact for the comparison and the
    // replacement below.
    auto [it, added] = table.try_emplace(std::string(stem), info);
    if (added) continue;
    // Files that differ only in extension, such as "a/x.png" and "a/x.wav", reduce to the same
    // path "a/x" and cause no warning. "b/x.png" after "a/x.png" does.
    if (it->second.path != info.path) {
      Engine::Log::At(Engine::Log::Level::Warning, Engine::Log::Location{std::string(origin)},
                      "two assets are named \"" + std::string(stem) + "\"; \"" + file + "\" is used");
    }
    it->second = std::move(info);
  }
  return table;
}

FileTable FileListReader::FromExternalListing(const std::vector<std::string>& files,
                                              std::string_view folder) {
  FileTable table;
  table.reserve(files.size());
  // The folders "data" and "data/" both give "data/a.png" for the file "a.png".
  const bool endsWithSlash = !folder.empty() && folder.back() == '/';
  for (const std::string& file : files) {
    // Files under such names are the editor's own data, not assets of the game.
    if (file.find(".asset") != std::string::npos) continue;
    const std::string_view stem = AssetKind::Stem(file);
    if (stem.empty()) continue;
    std::string fullPath = std::string(folder) + (endsWithSlash ? "" : "/") + file;
    // The extension stays in the path. A later file with the same stem replaces the earlier one
    // without a warning.
    table.insert_or_assign(std::string(stem), AssetFileInfo{std::string(kExternalType), std::move(fullPath)});
  }
  return table;
}

}  // namespace ADV::Manager
