// One ruby label: the reading over a word of the message, revealed kana by kana with the same
// four-step fade as the message's letters, shown whole once the message is complete, and
// faded out when the next message starts. It sits on the label's node, so it goes with it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/vector3.h"
#include "engine/rx/subscription.h"
#include "engine/ui/component.h"
#include "text_sound/message_controller.h"

namespace Engine {
class FrameLoop;
}
namespace ADV::Stage {
class TweenHost;
}
namespace Engine::UI {
class CanvasGroup;
class Text;
}  // namespace Engine::UI

namespace ADV::Manager {

class RubyItemController final : public Engine::UI::Component {
 public:
  // What the label reads of its message.
  struct Context {
    Engine::FrameLoop* loop = nullptr;
    std::function<int()> skip = [] { return -1; };
    std::function<bool()> isMessageFinished = [] { return true; };
    std::function<bool()> isMessageEmpty = [] { return true; };
  };

  // Takes the text element on the node (or the first one below it) and its group alpha,
  // adding either when the label has none.
  RubyItemController(Engine::UI::Node& node, Context context);
  ~RubyItemController() override;

  // Places the label's pivot at `position` in its parent's own coordinates and starts
  // revealing the reading, `interval` seconds for the whole word.
  void SetRuby(const MessageController::RubyPair& rubyPair, Engine::Vector3 position, float interval,
               Engine::Color textColor);
  void ShowAllRubyText();
  // Fades the label out; cut short once the message shows no text.
  void HideRuby(float duration);
  // Ends the reveal and the fade where they are, for a label about to go.
  void Stop() { StopAll(); }

  const MessageController::RubyPair& GetRubyPair() const { return rubyPair_; }
  Engine::UI::Text& RubyText() const { return *rubyText_; }
  float Alpha() const;
  int DisplayLength() const { return displayLength_; }

 private:
  void Place(Engine::Vector3 position);
  bool Revealing() const;
  void RevealTick();
  void StopAll();

  Context context_;
  MessageController::RubyPair rubyPair_;
  Engine::UI::Text* rubyText_ = nullptr;
  Engine::UI::CanvasGroup* group_ = nullptr;
  std::unique_ptr<ADV::Stage::TweenHost> host_;
  std::u32string kana_;
  std::string colorHex_;  // "#rrggbb" of the label's colour
  std::string builtText_;
  int displayLength_ = 0;
  bool destroying_ = false;
  Engine::Rx::Subscription revealTimer_;
  Engine::Rx::Subscription revealFrames_;
  Engine::Rx::Subscription hideEvent_;
};

}  // namespace ADV::Manager
