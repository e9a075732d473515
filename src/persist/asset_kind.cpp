/*
 * Splits a path's last component into stem and extension and tests the extension against a kind's
 * list. The results are views into the caller's path, so they must not outlive it.
 */
#include "persist/asset_kind.h"

#include <algorithm>
#include <cctype>

namespace ADV::Manager {
namespace {

std::string_view LastComponent(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // With both end iterators given, texts of different length are unequal; the casts keep negative
  // char values out of tolower.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string_view AssetKind::Extension(std::string_view path) {
  // Cutting the folders off first keeps a dot in a folder name, as in "cg.v2/ev01", from counting
  // as an extension.
  const std::string_view name = LastComponent(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view AssetKind::Stem(std::string_view path) {
  const std::string_view name = LastComponent(path);
  return name.substr(0, name.size() - Extension(name).size());
}

bool AssetKind::Accepts(std::string_view path) const {
  const std::string_view extension = Extension(path);
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](std::string_view e) { return EqualsIgnoringCase(e, extension); });
}

}  // namespace ADV::Manager
