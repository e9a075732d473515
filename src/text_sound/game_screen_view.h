// The text window's objects of the game screen, made from its layout ("ADV"): the message
// text, the name plate, the window around them, the answer buttons, the movie object and the
// full-screen overlay. The layout's configuration names the nodes; a layout that lacks one still gives a
// working (if bare) window, with the mistake logged, so the game goes on.
#pragma once

#include <memory>
#include <string_view>

#include "text_sound/choose_manager.h"
#include "text_sound/message_context.h"
#include "text_sound/message_controller.h"
#include "text_sound/name_controller.h"
#include "text_sound/system_overlay_controller.h"
#include "text_sound/video_controller.h"
#include "text_sound/window_manager.h"

namespace ADV::Manager {

class GameScreenView {
 public:
  GameScreenView(Engine::UI::Screen& screen, Engine::FrameLoop& loop, MessageContext context);
  ~GameScreenView();

  void Attach(ADVManager& manager) { window_->Attach(manager); }

  MessageController& Message() { return *message_; }
  NameController& Name() { return *name_; }
  WindowManager& Window() { return *window_; }
  ChooseManager& Choices() { return *choices_; }
  SystemOverlayController& Overlay() { return *overlay_; }
  // The movie object: shown over everything but the overlay while a movie plays.
  const VideoController::Parts& MovieParts() const { return movie_; }

 private:
  Engine::UI::Node& Require(std::string_view key, std::string_view fallbackPath);

  Engine::UI::Screen& screen_;
  std::unique_ptr<MessageController> message_;
  std::unique_ptr<NameController> name_;
  std::unique_ptr<WindowManager> window_;
  std::unique_ptr<ChooseManager> choices_;
  std::unique_ptr<SystemOverlayController> overlay_;
  VideoController::Parts movie_;
};

}  // namespace ADV::Manager
