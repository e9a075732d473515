/*
 * Helps the readers of a layout with messages that name the file and node, with textures and
 * sprites, and with paths to other nodes. Errors are logged and also kept in errors_, while
 * warnings are only logged. References wait as links in links_ until RunLinks makes them.
 */
#include "engine/ui/layout_context.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/node.h"

namespace Engine::UI {

std::string LayoutContext::Where(const Node& node) const { return file_ + ": node '" + node.Path() + "': "; }

void LayoutContext::Error(const Node& node, std::string_view message) {
  // The log gets the file as its location, so the text leaves it out; the stored copy has no
  // location and takes the file from Where.
  Log::At(Log::Level::Error, Log::Location{file_}, "node '" + node.Path() + "': " + std::string(message));
  errors_.push_back(Where(node) + std::string(message));
}

void LayoutContext::Warning(const Node& node, std::string_view message) {
  Log::At(Log::Level::Warning, Log::Location{file_}, "node '" + node.Path() + "': " + std::string(message));
}

bool LayoutContext::Accept(const Node& node, std::string_view what, const FieldProblems& problems) {
  for (const std::string& name : problems.unknown) {
    Warning(node, std::string(what) + ": unknown property \"" + name + "\" ignored");
  }
  // Unknown properties alone do not reject a description. One wrong value does, and all wrong ones
  // are joined into a single error.
  if (problems.wrong.empty()) return true;
  std::string list;
  for (const std::string& wrong : problems.wrong) list += (list.empty() ? "" : "; ") + wrong;
  Error(node, std::string(what) + " left out: " + list);
  return false;
}

TextureRef LayoutContext::Texture(std::string_view name, const Node& node) {
  // Probed: the line below says the layout's file and node, which the provider cannot.
  const TextureLookup lookup = textures_.Probe(name);
  if (!lookup.found) Warning(node, "texture '" + std::string(name) + "' not found; the fallback shows");
  return lookup.texture;
}

Sprite LayoutContext::ReadSprite(const Json& value, const Node& node) {
  Sprite sprite;
  if (value.is_string()) {
    sprite.texture = Texture(value.get<std::string>(), node);
    return sprite;
  }
  // The object form must hold a "texture", as at throws on a missing key; rect and border may be
  // left out.
  sprite.texture = Texture(value.at("texture").get<std::string>(), node);
  if (const auto rect = value.find("rect"); rect != value.end()) sprite.rect = LayoutValues::AsRect(*rect);
  if (const auto border = value.find("border"); border != value.end()) {
    const SpriteBorder read = LayoutValues::AsBorder(*border);
    // Negative widths become 0: a left of -4 and a right of 6 are kept as 0 and 6.
    sprite.border = {std::max(read.left, 0.0f), std::max(read.bottom, 0.0f), std::max(read.right, 0.0f),
                     std::max(read.top, 0.0f)};
  }
  return sprite;
}

Node* LayoutContext::Resolve(Node& from, std::string_view path) {
  // "/Panel/Title" is looked up as "Panel/Title" from the screen's root, and a path without the
  // slash from the node that refers to it.
  Node* found = path.starts_with('/') ? screenRoot_.Find(path.substr(1)) : from.Find(path);
  if (found == nullptr) Warning(from, "no node at '" + std::string(path) + "'; the reference stays empty");
  return found;
}

void LayoutContext::RunLinks() {
  // A link may add links (a scroll view's viewport gets a mask): run until none are left.
  while (!links_.empty()) {
    // The list is emptied before it runs, because a link that adds to links_ during the loop could
    // invalidate the iteration.
    auto links = std::exchange(links_, {});
    for (const auto& link : links) link();
  }
}

}  // namespace Engine::UI
