// One parsed script statement: keyword, slot number, asynchronous flag, named parameters and
// where it came from, with the typed getters that every command handler reads its
// parameters through. A missing or malformed value always gives the getter's default.
// The texts are views into the script text, which the record keeps alive: assign only texts
// that outlive the record to the view fields, and store new parameter texts through Set.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/operand_map.h"

namespace ADV::Common {

class ScriptCommand {
 public:
  // User-provided, so that a value-initialised record (as optional::emplace makes one) is not
  // zero-filled first: the inline operand storage is large and only its used part is read.
  ScriptCommand() {}

  std::string_view action;     // keyword, or "message" for spoken lines
  std::string_view subAction;  // first parameter token as written
  int number = 0;
  int lineNumber = 0;
  OperandMap operand;
  bool async = false;
  std::string_view line;  // the cleaned source line

  // The display form "[line number] line" that the debug console shows.
  std::string code() const { return "[" + std::to_string(lineNumber) + "] " + std::string(line); }

  // Stores or replaces (copying both texts); NUMBER also sets `number` when its text is a
  // decimal integer.
  void Set(std::string_view key, std::optional<std::string_view> value);
  // The reader's form: the views point into the script text, which the record keeps alive.
  void SetStable(std::string_view key, std::optional<std::string_view> value) {
    if (key.size() == 6 && key == "NUMBER") SetNumber(value);
    operand.SetStable(key, value);
  }
  // SetStable for a key the caller knows is not present yet.
  void AddStable(std::string_view key, std::optional<std::string_view> value) {
    if (key.size() == 6 && key == "NUMBER") SetNumber(value);
    operand.AddStable(key, value);
  }
  void KeepSource(std::shared_ptr<const std::string> source) { source_ = std::move(source); }
  bool IsSet(std::string_view key) const { return operand.Contains(key); }
  bool Unset(std::string_view key) { return operand.Unset(key); }
  // None when the key is absent; an absent value reads as the empty string.
  std::optional<std::string> Get(std::string_view key) const;
  std::optional<std::string> operator[](std::string_view key) const { return Get(key); }

  // Typed read for int, float, bool and std::string; the default when absent or malformed.
  template <class T>
  T Get(std::string_view key, T defaultValue) const;
  std::string Get(std::string_view key, const char* defaultValue) const;

  std::optional<std::vector<std::string>> GetArray(std::string_view key, char separator) const;

  int GetX(int d) const;
  int GetY(int d) const;
  int GetZ(int d) const;
  int GetIX(int d) const;
  int GetIY(int d) const;
  int GetIZ(int d) const;
  int GetOX(int d) const;
  int GetOY(int d) const;
  // TIME in milliseconds (the default too), returned in seconds.
  float GetTime(float d) const;
  // TP is transparency in 1/256 steps: 0 opaque, 256 fully transparent.
  float GetAlpha() const;
  float GetRotation(float d) const;
  // ORDER unless the statement is a `change`; otherwise the sprite's current order.
  int GetOrder(int currentOrder) const;
  // The value scaled by the asset scale, or d unscaled when absent.
  int GetPosition(std::string_view key, int d, float assetScale) const;
  // Absolute or @-relative value; see the script writer's reference for the forms.
  int GetAbsolute(std::string_view key, int current) const;
  int GetLocal(std::string_view key, int current) const;

  // Development aid: maps bare asset names under `path` to paths relative to the resources
  // folder. The first file of a name wins.
  static void SetFileList(const std::string& path);
  static void SetResourcesPath(std::string path) { resourcesPath = std::move(path); }
  static inline std::string resourcesPath;
  static inline std::map<std::string, std::string> fileList;

 private:
  void SetNumber(std::optional<std::string_view> value);
  std::shared_ptr<const std::string> source_;
};

template <> int ScriptCommand::Get<int>(std::string_view key, int defaultValue) const;
template <> float ScriptCommand::Get<float>(std::string_view key, float defaultValue) const;
template <> bool ScriptCommand::Get<bool>(std::string_view key, bool defaultValue) const;
template <>
std::string ScriptCommand::Get<std::string>(std::string_view key, std::string defaultValue) const;


inline std::string ScriptCommand::Get(std::string_view key, const char* defaultValue) const {
  return Get<std::string>(key, std::string(defaultValue));
}
inline int ScriptCommand::GetX(int d) const { return Get<int>("X", d); }
inline int ScriptCommand::GetY(int d) const { return Get<int>("Y", d); }
inline int ScriptCommand::GetZ(int d) const { return Get<int>("Z", d); }
inline int ScriptCommand::GetIX(int d) const { return Get<int>("IX", d); }
inline int ScriptCommand::GetIY(int d) const { return Get<int>("IY", d); }
inline int ScriptCommand::GetIZ(int d) const { return Get<int>("IZ", d); }
inline int ScriptCommand::GetOX(int d) const { return Get<int>("OX", d); }
inline int ScriptCommand::GetOY(int d) const { return Get<int>("OY", d); }
inline float ScriptCommand::GetTime(float d) const { return Get<float>("TIME", d) / 1000.0f; }
inline float ScriptCommand::GetAlpha() const { return 1.0f - Get<float>("TP", 0.0f) * 0.00390625f; }

}  // namespace ADV::Common
