// Internal to the layout reader: builds one node of a layout (its box, active flag, components)
// and its children, depth first. A property of the wrong kind keeps its default and is logged;
// a child that is not an object, or nested deeper than kMaxDepth, is left out.
#pragma once

#include "engine/ui/component_reader.h"
#include "engine/ui/layout_context.h"
#include "engine/ui/layout_values.h"

namespace Engine::UI {

class Node;

class NodeReader {
 public:
  static constexpr int kMaxDepth = 64;

  explicit NodeReader(LayoutContext& context) : context_(context), components_(context) {}

  // `entry` is checked here; the top of a file also allows "config" and "templates".
  void Read(const Json& entry, Node& node, int depth, bool top = false);

 private:
  void ReadBox(const Json& entry, Node& node);
  void ReadChildren(const Json& list, Node& node, int depth);

  LayoutContext& context_;
  ComponentReader components_;
};

}  // namespace Engine::UI
