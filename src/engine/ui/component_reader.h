// Internal to the layout reader: builds the components of a node from their descriptions. A
// description with a value of the wrong kind, or of an unknown type, is left out with an error
// naming the file and the node; unknown properties are warned about and ignored. References to
// other nodes are made once the whole tree is built.
#pragma once

#include "engine/ui/layout_context.h"
#include "engine/ui/layout_values.h"

namespace Engine::UI {

class Node;
class Selectable;

class ComponentReader {
 public:
  explicit ComponentReader(LayoutContext& context) : context_(context) {}

  void Read(const Json& entry, Node& node);

 private:
  bool Check(const Json& entry, Node& node, std::string_view type, const std::vector<FieldRule>& fields);
  void ReadImage(const Json& entry, Node& node);
  void ReadRawImage(const Json& entry, Node& node);
  void ReadText(const Json& entry, Node& node);
  void ReadCanvasGroup(const Json& entry, Node& node);
  void ReadButton(const Json& entry, Node& node);
  void ReadToggle(const Json& entry, Node& node);
  void ReadToggleGroup(const Json& entry, Node& node);
  void ReadSlider(const Json& entry, Node& node);
  void ReadScrollView(const Json& entry, Node& node);
  void ReadAnimator(const Json& entry, Node& node);
  void ApplySelectable(const Json& entry, Node& node, Selectable& selectable);

  LayoutContext& context_;
};

}  // namespace Engine::UI
