/*
 * Reads a game's settings from JSON into a structure that already holds the defaults, so that a
 * faulty setting costs a warning and not the whole configuration. Load reads the file and hands
 * its text to Parse, which fails only when the text is not a JSON object. Each setting goes
 * through a MemberReader, which checks the type before it overwrites anything. The parsed document
 * is kept with the result for those who need other sections.
 */
#include "persist/game_config.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_problem.h"
#include "engine/core/log.h"
#include "engine/fs/regular_file.h"

namespace {

using Json = nlohmann::json;

bool IsText(const Json& value) { return value.is_string(); }

// Reads typed members of one JSON object. A missing member leaves the target untouched without a
// word; one of the wrong type also leaves it untouched but logs a warning. The object is held by
// reference, so it must outlive the reader.
class MemberReader {
 public:
  // `origin` is the file; `path` goes before each member's name ("definitions.").
  MemberReader(const Json& object, std::string origin, std::string path = {})
      : object_(object), origin_(std::move(origin)), path_(std::move(path)) {}

  void Read(const char* name, std::string& value) const { ReadAs(name, value, &Json::is_string, "a string"); }
  void Read(const char* name, bool& value) const { ReadAs(name, value, &Json::is_boolean, "true or false"); }
  void Read(const char* name, float& value) const { ReadAs(name, value, FitsFloat, "a number of the float range"); }
  void Read(const char* name, int& value) const { ReadAs(name, value, FitsInt, "a whole number"); }
  static bool FitsInt(const Json& value) {
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Unsigned values are tested first because the library also counts them as integers, and a
    // large one would not fit the signed conversion below. 3000000000 is refused here rather than
    // wrapping to a negative number. A number written as 1.0 is floating point and is refused too.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= kMax;
  }
  // A number beyond the float range would read as infinite, which no setting means.
  static bool FitsFloat(const Json& value) {
    return value.is_number() && std::isfinite(static_cast<float>(value.get<double>()));
  }
  // Elements of the wrong type become `fallback`, so that later elements keep their index.
  template <typename T, typename Accepts>
  void ReadList(const char* name, std::vector<T>& values, Accepts accepts, T fallback,
                const char* what) const {
    const Json* member = Find(name);
    if (member == nullptr) return;
    if (!member->is_array()) {
      Complain(name, (std::string("a list of ") + what).c_str());
      return;
    }
    // Cleared only once the member is known to be an array, so a wrong type keeps the earlier
    // values. From then on the list is replaced, not extended: [0.5, "x", 2] with fallback 1
    // becomes {0.5, 1, 2}, with a warning that names element [1].
    values.clear();
    for (std::size_t i = 0; i < member->size(); ++i) {
      const Json& element = (*member)[i];
      if (accepts(element)) {
        values.push_back(element.get<T>());
      } else {
        Complain((std::string(name) + "[" + std::to_string(i) + "]").c_str(), what);
        values.push_back(fallback);
      }
    }
  }
  const Json* Find(const char* name) const {
    // An explicit null counts as a missing member, so a setting can be written as null to keep its
    // default without a warning.
    const auto it = object_.find(name);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
  }
  void Complain(const char* name, const char* expected) const {
    Engine::Log::At(Engine::Log::Level::Warning, Engine::Log::Location{origin_},
                    "\"" + path_ + name + "\" is not " + expected + "; the default is used");
  }

 private:
  // `accepts` is a test of the member: a member function of Json or a function taking it.
  template <typename T, typename Accepts>
  void ReadAs(const char* name, T& value, Accepts accepts, const char* what) const {
    const Json* member = Find(name);
    if (member == nullptr) return;
    // std::invoke calls a member function of Json and a plain function or lambda in the same way,
    // which lets the Read overloads pass either kind of test.
    if (std::invoke(accepts, *member)) {
      value = member->get<T>();
    } else {
      Complain(name, what);
    }
  }

  const Json& object_;
  std::string origin_;
  std::string path_;
};

// The id names a folder, so "." and "..", which pass the character test but mean existing folders,
// are refused by name. Path separators fail the character test. The cast to unsigned char is
// needed because std::isalnum is undefined for negative values other than EOF.
bool IsSafeId(const std::string& id) {
  if (id.empty() || id == "." || id == "..") return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
  });
}

// Fills the character tables, leaving them as they are when the section is missing or not an
// object. The tables share one index per character, so a bad element is replaced by an empty text
// or -1 and never dropped.
void ReadDefinitions(const MemberReader& top, const std::string& origin, DefinitionsConfig& out) {
  const Json* definitions = top.Find("definitions");
  if (definitions == nullptr) return;
  if (!definitions->is_object()) {
    top.Complain("definitions", "an object");
    return;
  }
  // The prefix makes warnings name the full place, for example "definitions.choiceNames[2]".
  const MemberReader reader(*definitions, origin, "definitions.");
  reader.ReadList("characterSpriteList", out.characterSpriteList, IsText, std::string(), "text");
  reader.ReadList("characterNameNumberList", out.characterNameNumberList, IsText, std::string(),
                  "text");
  reader.ReadList("characterVoiceName", out.characterVoiceName, IsText, std::string(), "text");
  reader.ReadList("characterFlagNumberList", out.characterFlagNumberList, &MemberReader::FitsInt, -1,
                  "a whole number");
  reader.ReadList("choiceNames", out.choiceNames, IsText, std::string(), "text");
}

}  // namespace

std::string GameConfig::DefaultId(const std::filesystem::path& gameFolder) {
  std::filesystem::path folder = gameFolder.lexically_normal();
  // A path that ends in a slash has an empty filename, so the parent path is taken: "games/demo/"
  // becomes "games/demo", whose last part is "demo".
  if (folder.filename().empty()) folder = folder.parent_path();  // "games/demo/"
  std::error_code error;
  if (const auto absolute = std::filesystem::absolute(folder, error); !error) folder = absolute.lexically_normal();
  std::string id = folder.filename().string();
  // A folder named "My Game!" gives "My_Game_". The replacement works on single chars, so a letter
  // stored as several bytes can turn into several underscores.
  for (char& c : id) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-' && c != '_') c = '_';
  }
  // Without this test a name made up of replaced characters, such as "___", would be accepted,
  // since underscores are allowed in an id. It gives "game" instead.
  const bool named = std::any_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  return named && IsSafeId(id) ? id : "game";
}

GameConfig::Loaded GameConfig::Parse(std::string_view jsonText, std::string_view origin) {
  // Held by a shared pointer so that the document outlives this call and copies of the
  // configuration share it instead of duplicating the whole tree.
  auto json = std::make_shared<Json>(Json::parse(jsonText, nullptr, /*allow_exceptions=*/false));
  if (json->is_discarded()) {
    const Engine::JsonProblem problem = Engine::FindJsonProblem(jsonText);
    return {std::nullopt, "not valid JSON: " + problem.message,
            Engine::Log::Location{std::string(origin), problem.line, problem.column}};
  }
  if (!json->is_object()) return {std::nullopt, "not a JSON object", Engine::Log::Location{std::string(origin)}};
  GameConfig config;
  const MemberReader reader(*json, std::string(origin));
  reader.Read("id", config.id);
  // An empty id is accepted without a warning, while an unusable one is reported and then emptied.
  // The caller therefore sees both cases as a game without an id.
  if (!config.id.empty() && !IsSafeId(config.id)) {
    reader.Complain("id", "made of letters, digits, '.', '-' and '_'");
    config.id.clear();
  }
  reader.Read("title", config.title);
  reader.Read("initialScript", config.initialScript);
  reader.Read("initialLine", config.initialLine);
  reader.Read("maxLogItemCount", config.maxLogItemCount);
  reader.Read("debugMode", config.debugMode);
  reader.Read("assetScale", config.assetScale);
  reader.Read("externalResourcePath", config.externalResourcePath);
  reader.Read("readExternalResource", config.readExternalResource);
  reader.Read("font", config.font);
  ReadDefinitions(reader, std::string(origin), config.definitions);
  reader.ReadList("cgLists", config.cgLists, IsText, std::string(), "text");
  // Both voice lists are indexed by character number, so a bad element becomes full volume or not
  // muted and the characters after it keep their own values.
  reader.ReadList("characterVoiceVolumeList", config.characterVoiceVolumeList,
                  &MemberReader::FitsFloat, 1.0f, "a number of the float range");
  reader.ReadList("characterVoiceMuteList", config.characterVoiceMuteList,
                  [](const Json& v) { return v.is_boolean(); }, false, "true or false");
  reader.Read("forceTouchBehaviour", config.forceTouchBehaviour);
  // Removes empty names, including those ReadList put in place of elements that were not text. The
  // order of the remaining lists is kept.
  std::erase(config.cgLists, std::string());
  // The reader still refers to the document, which stays valid because only its ownership moves.
  // From here on it is reachable only as constant.
  config.json = std::move(json);
  return {std::move(config), {}};
}

GameConfig::Loaded GameConfig::Load(const std::filesystem::path& file) {
  // The size limit applies while reading, so an oversized file never reaches the JSON parser. A
  // failed read returns no configuration, with the reader's reason in the error.
  const Engine::FileRead read = Engine::ReadRegularFile(file, kMaxFileBytes);
  if (!read.bytes) return {std::nullopt, "cannot read " + read.error, Engine::Log::Location{file.filename().string()}};
  // Named as the writer knows it: the file in the game folder.
  return Parse(std::string(read.bytes->begin(), read.bytes->end()), file.filename().string());
}
