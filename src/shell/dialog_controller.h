// The confirmation dialog each screen owns: a message with Yes and No, or with OK alone. The
// answer's action runs at the tap, the end action once the closing animation is over, and a
// dialog takes one answer only: a second tap during the closing animation does nothing. Every
// screen builds the same layout file into its own nodes, on top of them. While it shows it takes
// the keys: Enter answers Yes (or OK), Escape No, and the arrows move between its buttons.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vector2.h"
#include "engine/rx/subscription.h"
#include "engine/ui/navigator.h"
#include "engine/ui/screen_manager.h"
#include "engine/ui/sprite.h"

namespace Engine::UI {
class Animator;
class Button;
class Image;
class LayoutReader;
class Node;
class Screen;
class Text;
}  // namespace Engine::UI

class IShellObserver;

class DialogController {
 public:
  enum class DialogButtonType { YesNo = 0, OK = 1 };
  using Action = std::function<void()>;
  static constexpr const char* kLayoutFile = "layouts/Dialog.json";

  // Builds the dialog, hidden, as the last child "Dialog" of the screen's root. Without a
  // navigator it answers the pointer alone.
  DialogController(Engine::UI::Screen& screen, const Engine::UI::ScreenManager::FileReader& readFile,
                   IShellObserver* observer, Engine::UI::Navigator* navigator = nullptr);
  ~DialogController();
  DialogController(const DialogController&) = delete;
  DialogController& operator=(const DialogController&) = delete;

  void Show(const std::string& messageText, Action yes, Action no, DialogButtonType type, Action end = {});
  void OnClickYes();
  void OnClickNo();
  // A tap beside the dialog: No for a Yes/No dialog; an OK dialog ignores it.
  void OnClickOther();
  // The system's back action: a Yes/No dialog closes without an answer.
  void CloseAnimation();
  // The end of the closing animation.
  void CloseDialog();

  bool IsShowing() const;
  bool IsNoButtonShown() const;
  Engine::UI::Node* Root() const { return root_; }

  std::string Message;
  int SelectNum = 0;
  bool canClick = false;

 private:
  struct Looks {
    std::optional<Engine::UI::Sprite> yes, yesSelected, ok, okSelected;
    // Where the layout puts Yes, and where a lone OK goes: midway between Yes and No, so that
    // one button does not sit off to the side of the panel.
    Engine::Vector2 yesPosition, okPosition;
  };
  void FindParts();
  void ShowYesButtonAs(bool ok);
  void Answer(Action& action, std::string_view answer);
  void TakeKeys();
  std::optional<Engine::UI::Sprite> SpriteNamed(const std::string& name) const;

  Engine::UI::Screen& screen_;
  IShellObserver* observer_;
  Engine::UI::Navigator* navigator_;
  std::unique_ptr<Engine::UI::LayoutReader> layout_;
  Engine::UI::Node* root_ = nullptr;
  Engine::UI::Text* messageText_ = nullptr;
  Engine::UI::Button* YesButton = nullptr;
  Engine::UI::Button* NoButton = nullptr;
  Engine::UI::Image* yesImage_ = nullptr;
  Engine::UI::Animator* animator_ = nullptr;
  Looks looks_;
  Action yesAction;
  Action noAction;
  Action endAction;
  bool closing_ = false;
  std::uint64_t shows_ = 0;
  Engine::Rx::Subscription yesClicks_;
  Engine::Rx::Subscription noClicks_;
  Engine::Rx::Subscription otherClicks_;
  Engine::UI::Navigator::Scope keys_;
};
