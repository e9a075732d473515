// Every asset the demo's scripts ask for by name is in the game's file table (or, behind
// `alias/`, in the archive the script imports) and decodes as what the command wants. At run time
// a missing picture only leaves its place empty and logs nothing, so a misspelt name in a script
// would otherwise go unseen. `call` targets are checked too: the script and its label exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_audio.h"
#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "persist/resource_manager.h"
#include "script/script_parser.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ADV::Common::ScriptCommand;

const fs::path kDemo = fs::path(ADVPLAY_SOURCE_DIR) / "game";

enum class Kind { Picture, FrameFolder, Music, Sound, Movie, Script };

struct Wanted {
  std::string name;
  Kind kind;
  std::vector<std::string> namespaces;  // archives a plain layer name is looked up in first
  std::string where;                    // script and line, for the report
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

class DemoAssets : public testing::Test {
 protected:
  void SetUp() override {
    ResourceManager::Reset();
    ResourceManager::SetEnvironment({kDemo, temp_.MakeFolder("data"), {"advplay"}, kDemo});
    ResourceManager::Initialize("", false);
  }
  void TearDown() override { ResourceManager::Reset(); }

  // The scripts of the game's table, by name.
  static std::vector<std::string> ScriptNames() {
    std::vector<std::string> names;
    const nlohmann::json table = nlohmann::json::parse(ReadText(kDemo / "FileList.json"));
    for (const auto& [name, entry] : table.items()) {
      if (entry[1].get<std::string>().starts_with("scripts/")) names.push_back(name);
    }
    return names;
  }

  // Parses one script, importing its archives as the game does, and notes what it asks for.
  void Collect(const std::string& script) {
    const auto text = ResourceManager::LoadResource<ADV::Manager::TextAsset>(script).Asset();
    ASSERT_TRUE(text) << "the script " << script << " does not load";
    ADV::Common::ScriptParser parser;
    parser.Load(text->text, script, 0);
    while (const auto command = parser.Next()) Note(*command, script + " " + command->code());
  }

  void Note(const ScriptCommand& c, const std::string& where) {
    const std::string action(c.action);
    const std::string sub(c.subAction);
    const auto file = [&](Kind kind, std::vector<std::string> ns = {}) {
      if (const auto name = c.Get("FILE"); name && !name->empty()) wanted_.push_back({*name, kind, std::move(ns), where});
    };
    if (action == "!import") {
      ResourceManager::ImportBundle(sub, c.Get("AS"));
    } else if (action == "bg" || action == "scene") {
      static const std::set<std::string> kVerbs = {"erase", "rotate", "scroll", "quake", "quakestop", "enlarge", "wait"};
      if (!kVerbs.contains(sub) && !c.Get("FILE", "").starts_with("#")) file(Kind::Picture);
      if (const auto mask = c.Get("MASK")) wanted_.push_back({*mask, Kind::Picture, {}, where});
    } else if (action == "bustshot" || action == "sprite") {
      NoteLayers(c, where);
    } else if (action == "@DrawSpriteEx" && c.Get<int>("TYPE", 0) != 0) {
      file(Kind::FrameFolder);
    } else if (action == "@DrawSprite" || action == "@DrawSpriteEx" || action == "@AnimateSprite" ||
               action == "@PreloadBitmap") {
      file(Kind::Picture);
    } else if (action == "bgm" && sub != "fadeout" && sub != "stop") {
      file(Kind::Music);
    } else if ((action == "se" || action == "streamse" || action == "voice") && sub != "fadeout" && sub != "stop" &&
               sub != "wait") {
      file(Kind::Sound);
    } else if (action == "@PlanToPlayVoice") {
      file(Kind::Sound);
    } else if (action == "movie") {
      file(Kind::Movie);
    } else if (action == "call") {
      // The label rides on the word as written: `FILE` keeps only what stands before its colon.
      wanted_.push_back({sub, Kind::Script, {}, where});
    }
  }

  // The layer lists of a show or of a timed change: `body+face+mouth`, an empty name keeping its
  // layer; later layers are looked up first in the archive the first one came from.
  void NoteLayers(const ScriptCommand& c, const std::string& where) {
    static const std::set<std::string> kVerbs = {"erase", "quake", "quakestop", "order", "mono", "nega",
                                                 "recip", "recipL50D50", "recipR50D50", "repeat"};
    const std::string sub(c.subAction);
    if (kVerbs.contains(sub) || (!sub.empty() && std::string_view("<>^_").find(sub[0]) != std::string_view::npos)) return;
    std::vector<std::string> lists;
    if (sub == "change") {
      const std::vector<std::string> words = SplitOn(c.line, ' ');
      for (std::size_t i = 2; i + 1 < words.size(); ++i) lists.push_back(words[i].substr(0, words[i].find(':')));
    } else if (const auto file = c.Get("FILE")) {
      lists.push_back(*file);
    }
    for (const std::string& list : lists) {
      std::vector<std::string> ns;
      for (const std::string& layer : SplitOn(list, '+')) {
        if (layer.empty()) continue;
        wanted_.push_back({layer, Kind::Picture, ns, where});
        if (const auto slash = layer.find('/'); slash != std::string::npos && ns.empty()) ns = {layer.substr(0, slash)};
      }
    }
  }

  // Why the asset does not serve, or "" when it does.
  static std::string Problem(const Wanted& w) {
    switch (w.kind) {
      case Kind::Picture: {
        const auto asset = ResourceManager::LoadResource<ADV::Manager::TextureAsset>(w.name, w.namespaces).Asset();
        if (!asset) return "no picture";
        return Engine::TryDecodeImage(asset->bytes, w.name).Ok() ? "" : "a picture that does not decode";
      }
      case Kind::FrameFolder: {
        // A folder is named with or without its ".bm", as the sprite finds it.
        std::string folder = w.name;
        if (folder.ends_with(".bm")) folder.erase(folder.size() - 3);
        const auto frames = ResourceManager::LoadAllResources<ADV::Manager::SpriteAsset>(folder).Asset();
        return frames && !frames->empty() ? "" : "no frame folder";
      }
      case Kind::Music: return App::GameAudio::LoadClip(w.name, true) ? "" : "no intro/loop music";
      case Kind::Sound: return App::GameAudio::LoadClip(w.name, false) ? "" : "no sound";
      case Kind::Movie: {
        const std::string name = fs::path(w.name).stem().string();
        return ResourceManager::LoadResource<ADV::Manager::VideoClipAsset>(name).Asset() ? "" : "no movie";
      }
      case Kind::Script: return ScriptProblem(w.name);
    }
    return "";
  }

  // `script` or `script:label`: the script is in the table and has the label.
  static std::string ScriptProblem(const std::string& target) {
    const std::vector<std::string> parts = SplitOn(target, ':');
    const auto text = ResourceManager::LoadResource<ADV::Manager::TextAsset>(parts[0]).Asset();
    if (!text) return "no script";
    if (parts.size() < 2) return "";
    std::istringstream lines(text->text);
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> words = ADV::Common::ScriptParser::GetParameters(line);
      if (!words.empty() && words[0] == parts[1] + ":") return "";
    }
    return "no label " + parts[1];
  }

  TestSupport::TempFolder temp_;
  std::vector<Wanted> wanted_;
};

TEST_F(DemoAssets, EveryNameTheScriptsUseIsThereAndDecodes) {
  const std::vector<std::string> scripts = ScriptNames();
  ASSERT_FALSE(scripts.empty());
  for (const std::string& script : scripts) {
    // Imports belong to the script that makes them.
    ResourceManager::ImportedAssets({});
    const std::size_t before = wanted_.size();
    Collect(script);
    std::vector<std::string> problems;
    for (std::size_t i = before; i < wanted_.size(); ++i) {
      if (const std::string problem = Problem(wanted_[i]); !problem.empty()) {
        problems.push_back(wanted_[i].where + ": " + wanted_[i].name + ": " + problem);
      }
    }
    EXPECT_TRUE(problems.empty()) << [&] {
      std::string all;
      for (const std::string& p : problems) all += p + "\n";
      return all;
    }();
  }
  EXPECT_GT(wanted_.size(), 100u) << "the scripts were read";
}

}  // namespace
