/*
 * Turns the JSON text of one screen into nodes, settings and template instances. Parse keeps a
 * document only if the text holds a JSON object; Build, Config and Instantiate all read that
 * document and have nothing to give without it. Building takes two passes over one LayoutContext:
 * NodeReader creates the nodes, then the queued links run. Problems reported through the context
 * join those of Parse in errors_, which lasts as long as the reader.
 */
#include "engine/ui/layout_reader.h"

#include <algorithm>
#include <string>

#include "engine/core/json_problem.h"
#include "engine/core/log.h"
#include "engine/ui/layout_context.h"
#include "engine/ui/layout_values.h"
#include "engine/ui/node.h"
#include "engine/ui/node_reader.h"

namespace Engine::UI {

namespace {

// An empty list passes the first all_of, so [] becomes an empty list of numbers; [1, "a"] passes
// neither test and gives nullopt, as do null and objects.
std::optional<ScreenConfig::Value> ConfigValue(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return value.get<std::string>();
  if (!value.is_array()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); })) {
    return value.get<std::vector<double>>();
  }
  if (std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); })) {
    return value.get<std::vector<std::string>>();
  }
  return std::nullopt;
}

// Deeper objects are left out: each level is a frame of the reader's stack, and a file nested
// thousands of levels deep would run out of it.
constexpr int kMaxConfigDepth = 32;

// Joins nested keys with dots: {"a": {"b": 1}} sets "a.b" to 1. The config's own members are at
// depth 1, so a name joins at most 32 keys. Null members are skipped without a warning.
void Flatten(const Json& object, const std::string& prefix, ScreenConfig& config, const std::string& file,
             int depth = 1) {
  for (const auto& [key, value] : object.items()) {
    const std::string name = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object() && depth >= kMaxConfigDepth) {
      Log::At(Log::Level::Warning, Log::Location{file}, "config \"" + name + "\" is nested deeper than " + std::to_string(kMaxConfigDepth) +
                   " levels; left out");
    } else if (value.is_object()) {
      Flatten(value, name, config, file, depth + 1);
    } else if (auto converted = ConfigValue(value)) {
      config.Set(name, std::move(*converted));
    } else if (!value.is_null()) {
      Log::At(Log::Level::Warning, Log::Location{file}, "config \"" + name + "\" is neither a number, a string, true/false nor a list of "
                                                  "numbers or of strings; left out");
    }
  }
}

}  // namespace

struct LayoutReader::Document {
  Json json;
};

LayoutReader::LayoutReader(std::string file, ITextureProvider& textures)
    : file_(std::move(file)), textures_(textures) {}

LayoutReader::~LayoutReader() = default;

bool LayoutReader::Parse(std::string_view text) {
  document_.reset();
  // With exceptions off, broken text gives a discarded value instead of a throw. That value
  // carries no position, so FindJsonProblem goes over the text again for the line and column.
  Json json = Json::parse(text, nullptr, false);
  std::string problem;
  Log::Location where{file_};
  if (json.is_discarded()) {
    const JsonProblem found = FindJsonProblem(text);
    where = Log::Location{file_, found.line, found.column};
    problem = "is not valid JSON (" + found.message + ")";
  } else if (!json.is_object()) {
    problem = "is not a JSON object";
  }
  if (!problem.empty()) {
    // Both problems start with "is "; cutting those three characters lets the log say "not a JSON
    // object".
    Log::At(Log::Level::Error, where, problem.substr(3) + "; the screen stays empty");
    errors_.push_back(where.Text() + ": " + problem + "; the screen stays empty");
    return false;
  }
  document_ = std::make_unique<Document>(Document{std::move(json)});
  return true;
}

void LayoutReader::Unreadable() {
  document_.reset();
  std::string line = file_ + ": cannot be read; the screen stays empty";
  Log::At(Log::Level::Error, Log::Location{file_}, "cannot be read; the screen stays empty");
  errors_.push_back(std::move(line));
}

void LayoutReader::Build(Node& screenRoot) {
  if (!document_) return;
  LayoutContext context(file_, textures_, screenRoot, errors_);
  NodeReader(context).Read(document_->json, screenRoot, 0, true);
  // The links are held by the local context, so they must run before it goes out of scope, but
  // after Read, when the nodes they name exist.
  context.RunLinks();
}

// Flattens anew on each call, so Flatten's warnings are logged again each time; they do not reach
// Errors().
ScreenConfig LayoutReader::Config() const {
  ScreenConfig config(file_);
  if (!document_) return config;
  const auto it = document_->json.find("config");
  if (it != document_->json.end() && it->is_object()) Flatten(*it, "", config, file_);
  return config;
}

// Tells only that the name is there: with {"templates": {"row": 5}} it is true for "row", yet
// Instantiate returns null.
bool LayoutReader::HasTemplate(std::string_view name) const {
  if (!document_) return false;
  const auto templates = document_->json.find("templates");
  return templates != document_->json.end() && templates->is_object() && templates->contains(name);
}

Node* LayoutReader::Instantiate(std::string_view name, Node& parent, Node& screenRoot) {
  if (!HasTemplate(name)) {
    Log::At(Log::Level::Error, Log::Location{file_}, "no template \"" + std::string(name) + "\"");
    return nullptr;
  }
  // HasTemplate has shown that document, object and key exist; the const operator[] must not be
  // given a missing key.
  const Json& entry = (*document_->json.find("templates"))[std::string(name)];
  LayoutContext context(file_, textures_, screenRoot, errors_);
  if (!entry.is_object()) {
    context.Error(parent, "template \"" + std::string(name) + "\" is not an object");
    return nullptr;
  }
  // A template "row" without a string "name" of its own makes a child called "row".
  const auto childName = entry.find("name");
  Node& node = parent.CreateChild(childName != entry.end() && childName->is_string() ? childName->get<std::string>()
                                                                                    : std::string(name));
  NodeReader(context).Read(entry, node, 1);
  context.RunLinks();
  return &node;
}

}  // namespace Engine::UI
