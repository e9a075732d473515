// One answer button of a choice. It shows its selected look (picture and label colour) while
// the pointer is over it or the keys have moved onto it, and answers when the pointer is
// released on it while it looks selected; a press alone does nothing, so a finger can still
// slide off a button it touched by mistake.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/liveness.h"
#include "engine/rx/subscription.h"
#include "engine/ui/sprite.h"

namespace Engine::UI {
class Image;
class Node;
class Text;
}  // namespace Engine::UI

namespace ADV::Manager {

class ChooseManager;

class ChooseController {
 public:
  // The two looks of a button. A sprite left empty keeps the picture the template gave.
  struct Look {
    std::optional<Engine::UI::Sprite> nonSelectedImage;
    std::optional<Engine::UI::Sprite> selectedImage;
    Engine::Color nonSelectedColor{};
    Engine::Color selectedColor{};
  };

  // `node` is the button made from the template: its Image is the picture, the Text on its
  // child "Label" (or else the first Text below it) the label.
  ChooseController(ChooseManager& parent, Engine::UI::Node& node, int chooseNum, Look look);
  // Takes the button's node off the screen.
  ~ChooseController();
  ChooseController(const ChooseController&) = delete;
  ChooseController& operator=(const ChooseController&) = delete;

  void SetText(const std::string& chooseText);
  // The selected look and isSelect when `sel`, the normal look otherwise.
  void selectSelf(bool sel);

  void OnMouseEnter();
  void OnMouseExit();
  void OnMouseDown();
  // Answers with chooseNum when the button looks selected.
  void OnMouseUp();

  bool IsSelect() const { return isSelect_; }
  int ChooseNum() const { return chooseNum_; }
  const std::string& Text() const;
  // Null once the screen has taken the node away.
  Engine::UI::Node* GetNode() const { return node_.Get(); }
  Engine::UI::Image* GetImage() const { return image_; }
  Engine::UI::Text* GetLabel() const { return uiText_; }

 private:
  void Subscribe(Engine::UI::Node& node);

  Engine::UI::Text* uiText_ = nullptr;
  std::optional<Engine::UI::Sprite> nonSelectedImage_;
  std::optional<Engine::UI::Sprite> selectedImage_;
  Engine::Color nonSelectedColor_;
  Engine::Color selectedColor_;
  bool isSelect_ = false;
  ChooseManager* parent_;
  int chooseNum_;
  Engine::UI::Image* image_ = nullptr;

  Engine::CheckedPtr<Engine::UI::Node> node_;
  std::string text_;
  std::vector<Engine::Rx::Subscription> subscriptions_;
};

}  // namespace ADV::Manager
