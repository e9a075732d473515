// The speaker's name plate: it shows at once when a named line starts and fades out with
// the plate when a line has no name.
#pragma once

#include <memory>
#include <string>

#include "engine/rx/subscription.h"
#include "text_sound/message_context.h"

namespace ADV::Stage {
class TweenHost;
}

namespace Engine::UI {
class CanvasGroup;
class Node;
class Text;
}  // namespace Engine::UI

namespace ADV::Manager {

class NameController {
 public:
  // `node` is the plate (its CanvasGroup is the group alpha), `uiText` the name on it.
  NameController(Engine::UI::Node& node, Engine::UI::Text& uiText, MessageContext context);
  ~NameController();
  NameController(const NameController&) = delete;
  NameController& operator=(const NameController&) = delete;

  void SetName(const std::string& name);
  void Show();
  void Hide();
  void ShowImmediate();
  void HideImmediate();
  float Alpha() const { return alpha_; }
  void Alpha(float value);
  bool IsActive() const;
  const std::string& Name() const;

 private:
  Engine::UI::Node& node_;
  Engine::UI::Text& uiText_;
  MessageContext context_;
  Engine::UI::CanvasGroup* group_ = nullptr;
  float alpha_ = 1;
  std::unique_ptr<ADV::Stage::TweenHost> host_;
  // The plate's fade-out: a name that arrives meanwhile keeps the plate instead.
  Engine::Rx::Subscription hideEvent_;
  bool hiding_ = false;
};

}  // namespace ADV::Manager
