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

  void Read(const Json& spec, Node& node);

 private:
  bool Check(const Json& spec, Node& node, std::string_view type, const std::vector<FieldSpec>& fields);
  void ReadImage(const Json& spec, Node& node);
  void ReadRawImage(const Json& spec, Node& node);
  void ReadText(const Json& spec, Node& node);
  void ReadCanvasGroup(const Json& spec, Node& node);
  void ReadButton(const Json& spec, Node& node);
  void ReadToggle(const Json& spec, Node& node);
  void ReadToggleGroup(const Json& spec, Node& node);
  void ReadSlider(const Json& spec, Node& node);
  void ReadScrollView(const Json& spec, Node& node);
  void ReadAnimator(const Json& spec, Node& node);
  void ApplySelectable(const Json& spec, Node& node, Selectable& selectable);

  LayoutContext& context_;
};

}  // namespace Engine::UI
