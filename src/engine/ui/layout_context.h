// Internal to the layout reader: what building one screen from its file needs throughout —
// where to report problems (each message names the file and the node's path), the textures, and
// the links between components that can only be made once the whole tree stands.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/layout_values.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_provider.h"

namespace Engine::UI {

class Node;

class LayoutContext {
 public:
  LayoutContext(std::string file, ITextureProvider& textures, Node& screenRoot, std::vector<std::string>& errors)
      : file_(std::move(file)), textures_(textures), screenRoot_(screenRoot), errors_(errors) {}

  const std::string& File() const { return file_; }
  // Logged as errors, and kept for whoever loaded the screen.
  void Error(const Node& node, std::string_view message);
  void Warning(const Node& node, std::string_view message);
  // Reports unknown members as warnings and wrong ones as one error; true when nothing is wrong.
  bool Accept(const Node& node, std::string_view what, const FieldProblems& problems);

  TextureRef Texture(std::string_view name, const Node& node);
  // A value that passed the Sprite check.
  Sprite ReadSprite(const Json& value, const Node& node);

  // Resolved against `from`; a leading '/' starts at the screen's root node. Missing: warned.
  Node* Resolve(Node& from, std::string_view path);
  void Link(std::function<void()> step) { links_.push_back(std::move(step)); }
  void RunLinks();

 private:
  std::string Where(const Node& node) const;

  std::string file_;
  ITextureProvider& textures_;
  Node& screenRoot_;
  std::vector<std::string>& errors_;
  std::vector<std::function<void()>> links_;
};

}  // namespace Engine::UI
