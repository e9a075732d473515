// Feeds arbitrary bytes as a path to the normaliser every game path goes through before a file
// is touched. It traps when a guarantee breaks: a path kept is relative, has no empty, "." or
// ".." part, no '\' and no NUL, normalises to itself, and keeps the input's other parts in
// order; a path with a ".." part, a NUL, a leading separator or a drive letter is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fs/safe_path.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<std::string_view> Parts(std::string_view path, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of(separators, start);
    if (end == std::string_view::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool Refused(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return true;
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return true;
  bool first = true;
  for (std::string_view part : Parts(path, "/\\")) {
    if (part == "..") return true;
    if (part.empty() || part == ".") continue;
    // The first part kept may not be a drive ("C:", "c:x"), wherever it stood in the input.
    const bool letter = !part.empty() && ((part[0] >= 'a' && part[0] <= 'z') || (part[0] >= 'A' && part[0] <= 'Z'));
    if (first && part.size() >= 2 && letter && part[1] == ':') return true;
    first = false;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const auto normal = Engine::SafePath::Normalize(path);
  Check(normal.has_value() == !Refused(path));
  if (!normal) return 0;
  Check(normal->find('\\') == std::string::npos && normal->find('\0') == std::string::npos);
  Check(normal->empty() || (normal->front() != '/' && normal->back() != '/'));
  std::vector<std::string_view> kept;
  for (std::string_view part : Parts(path, "/\\")) {
    if (!part.empty() && part != ".") kept.push_back(part);
  }
  const std::vector<std::string_view> parts = normal->empty() ? std::vector<std::string_view>{}
                                                              : Parts(*normal, "/");
  Check(parts == kept);
  Check(Engine::SafePath::Normalize(*normal) == normal);
  return 0;
}
