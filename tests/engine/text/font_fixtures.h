// The Debian font files the text tests use; a test that needs one skips, naming the package,
// when it is not installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font_set.h"

namespace Engine::Text::Testing {

inline const std::string kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline const std::string kVlGothic = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
inline const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline bool Installed(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (!std::filesystem::exists(path)) return false;
  }
  return true;
}

inline std::unique_ptr<FontSet> LoadFonts(const std::vector<std::string>& paths) {
  return FontSet::Load(paths).fonts;
}

}  // namespace Engine::Text::Testing

#define ADVPLAY_REQUIRE_FONTS(...)                                                                      \
  if (!::Engine::Text::Testing::Installed({__VA_ARGS__}))                                               \
  GTEST_SKIP() << "fonts missing: install fonts-ipafont-gothic, fonts-vlgothic and fonts-dejavu-core"
