// The values a screen's layout file gives its controller: timings, counts, names of clips, and
// references between components as node paths. Nested objects read as dotted keys ("idle.seconds").
// Asking for a value that is missing or of another kind returns the caller's default; a value of
// the wrong kind is logged with the file and the key.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/color.h"

namespace Engine::UI {

class ScreenConfig {
 public:
  using Value = std::variant<bool, double, std::string, std::vector<double>, std::vector<std::string>>;

  ScreenConfig() = default;
  explicit ScreenConfig(std::string file) : file_(std::move(file)) {}

  void Set(std::string key, Value value) { values_.insert_or_assign(std::move(key), std::move(value)); }
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }

  bool GetBool(std::string_view key, bool fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  // Whole numbers only; a fraction or a number beyond the int range gives the default.
  int GetInt(std::string_view key, int fallback) const;
  std::string GetString(std::string_view key, std::string fallback = {}) const;
  // "#RRGGBB" or "#RRGGBBAA", as the layout's components write colours.
  Color GetColor(std::string_view key, Color fallback) const;
  std::vector<double> GetNumbers(std::string_view key) const;
  std::vector<std::string> GetStrings(std::string_view key) const;

 private:
  template <class T>
  const T* Find(std::string_view key, const char* expected) const;

  std::string file_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace Engine::UI
