/*
 * Finds the text window's nodes in the loaded screen, builds the controllers over them and hides
 * what must not show yet. Nodes are looked up by configuration key with a default path. A required
 * node or component that is absent is logged and replaced, so the controllers get valid
 * references, while optional parts are passed on as null pointers.
 */
#include "text_sound/game_screen_view.h"

#include <type_traits>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/node.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"

namespace ADV::Manager {

namespace {

// The test inside is a constexpr one because a component that is not a Graphic need not have
// RaycastTarget at all.
template <class T>
T& RequireComponent(Engine::UI::Node& node) {
  if (T* component = node.GetComponent<T>()) return *component;
  Engine::Log::Error("the game screen's node '" + node.Path() + "' lacks a component it needs");
  T& added = node.AddComponent<T>();
  // A stand-in shows nothing the player could aim at: it takes no taps from the stage.
  if constexpr (std::is_base_of_v<Engine::UI::Graphic, T>) added.RaycastTarget(false);
  return added;
}

}  // namespace

Engine::UI::Node& GameScreenView::Require(std::string_view key, std::string_view fallbackPath) {
  const std::string path = screen_.Config().GetString(key, std::string(fallbackPath));
  if (Engine::UI::Node* node = screen_.Find(path)) return *node;
  Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{screen_.File()},
                  "the game screen has no node '" + path + "' (" + std::string(key) + "); an empty one stands in");
  return screen_.Root().CreateChild(std::string(key));
}

GameScreenView::GameScreenView(Engine::UI::Screen& screen, Engine::FrameLoop& loop, MessageContext context)
    : screen_(screen) {
  Engine::UI::Node& windowNode = Require("window.window", "Window");
  Engine::UI::Node& texts = Require("window.texts", "Window/Texts");
  Engine::UI::Node& messageNode = Require("message.node", "Window/Texts/Message");
  Engine::UI::Node& nameNode = Require("name.node", "Window/Texts/Name");
  MessageController::Parts message;
  message.node = &messageNode;
  message.uiText = &RequireComponent<Engine::UI::Text>(Require("message.text", "Window/Texts/Message/Text"));
  message.allText = &RequireComponent<Engine::UI::Text>(Require("message.allText", "Window/Texts/Message/AllText"));
  // The wait mark is optional and its absence is not logged; a path that leads to the root itself
  // does not count as one.
  if (Engine::UI::Node* wait = screen.Find(screen.Config().GetString("message.clickWait"))) {
    if (wait != &screen.Root()) message.clickWaitAnimator = wait->GetComponent<Engine::UI::Animator>();
  }
  message.screen = &screen;
  message.rubyTemplate = screen.Config().GetString("message.rubyTemplate", "Ruby");
  // The initial values in Parts serve as defaults for keys the configuration lacks.
  message.textColor = screen.Config().GetColor("message.textColor", message.textColor);
  message.readTextColor = screen.Config().GetColor("message.readTextColor", message.readTextColor);
  message_ = std::make_unique<MessageController>(message, context);
  name_ = std::make_unique<NameController>(
      nameNode, RequireComponent<Engine::UI::Text>(Require("name.text", "Window/Texts/Name/Text")), context);
  WindowManager::Parts window;
  window.window = &windowNode;
  window.texts = &texts;
  // Only the node is guaranteed here: without an Image on it the pointer stays null, unlike the
  // parts fetched through RequireComponent.
  window.frameImage = Require("window.frame", "Window/Frame").GetComponent<Engine::UI::Image>();
  window.nameImage = Require("name.plate", "Window/Texts/Name/Plate").GetComponent<Engine::UI::Image>();
  window.repeatButton = screen.Find(screen.Config().GetString("window.repeat", "Window/Repeat"));
  // Built after the message and name controllers because it is given references to both.
  window_ = std::make_unique<WindowManager>(window, *message_, *name_, loop);
  // The window starts hidden; the first line fades it in.
  if (auto* group = windowNode.GetComponent<Engine::UI::CanvasGroup>()) group->Alpha(0);
  windowNode.SetActive(false);
  messageNode.SetActive(false);
  choices_ = std::make_unique<ChooseManager>(screen, Require("choices.container", "Choices"), ChooseManager::ReadLook(screen.Config()));
  overlay_ = std::make_unique<SystemOverlayController>(Require("overlay", "Overlay"), loop);
  Engine::UI::Node& movie = Require("movie.node", "Movie");
  movie_.movie = &movie;
  movie_.image = &RequireComponent<Engine::UI::RawImage>(Require("movie.image", "Movie/Image"));
  // The trigger sits on the movie node itself, the one that is switched on and off, and not on the
  // image below.
  movie_.tapTarget = &RequireComponent<Engine::UI::EventTrigger>(movie);
  movie.SetActive(false);
}

// Members are destroyed in reverse order of declaration, so window_ goes before the name and
// message controllers it was given.
GameScreenView::~GameScreenView() = default;

}  // namespace ADV::Manager
