// Reads a screen's layout file (JSON: the node tree, components, animators, templates and the
// screen's configuration; docs/layouts.md has the format) and builds it under a node. Bad content
// never stops a screen: an unparsable file builds nothing, a value of the wrong kind falls back
// to its default or leaves its component out, and each problem is logged with the file and the
// node's path.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/screen_config.h"
#include "engine/ui/texture_provider.h"

namespace Engine::UI {

class Node;

class LayoutReader {
 public:
  LayoutReader(std::string file, ITextureProvider& textures);
  ~LayoutReader();
  LayoutReader(const LayoutReader&) = delete;
  LayoutReader& operator=(const LayoutReader&) = delete;

  // False (logged) when the text is not a JSON object.
  bool Parse(std::string_view text);
  // For a file that could not be read at all: logged and kept like any other error.
  void Unreadable();
  // The file's nodes and components under `screenRoot`, whose own box the file may set too.
  void Build(Node& screenRoot);
  ScreenConfig Config() const;

  bool HasTemplate(std::string_view name) const;
  // A new child of `parent` made from the template; null (logged) when there is none. Paths
  // starting with '/' in the template point into `screenRoot`.
  Node* Instantiate(std::string_view name, Node& parent, Node& screenRoot);

  const std::string& File() const { return file_; }
  // Every error logged so far, each naming the file and the node.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  struct Document;

  std::string file_;
  ITextureProvider& textures_;
  std::unique_ptr<Document> document_;
  std::vector<std::string> errors_;
};

}  // namespace Engine::UI
