/*
 * Passes a title button's clicks on to TitleController::Press once a guard has let them through.
 * Down, up and click events share the title's TapDown flag across the buttons, while pressed_
 * remembers whether this button took it. The release notes its frame, and the click compares that
 * with the current one to tell pointer clicks from others.
 */
#include "shell/title_menu_controller.h"

#include <array>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/node.h"
#include "shell/title_controller.h"

namespace {

using ButtonType = TitleMenuController::ButtonType;

// The enum has no value 5, so each name is paired with its type rather than indexed by it.
constexpr std::array<std::pair<ButtonType, const char*>, 10> kNames{{
    {ButtonType::GameStart, "GameStart"}, {ButtonType::Continue, "Continue"}, {ButtonType::Load, "Load"},
    {ButtonType::Config, "Config"},       {ButtonType::Extra, "Extra"},       {ButtonType::CG, "CG"},
    {ButtonType::Replay, "Replay"},       {ButtonType::Movie, "Movie"},       {ButtonType::Voice, "Voice"},
    {ButtonType::MainMenu, "MainMenu"},
}};

}  // namespace

std::optional<ButtonType> TitleMenuController::TypeNamed(std::string_view name) {
  for (const auto& [type, typeName] : kNames) {
    if (name == typeName) return type;
  }
  return std::nullopt;
}

const char* TitleMenuController::Name(ButtonType type) {
  for (const auto& [known, typeName] : kNames) {
    if (known == type) return typeName;
  }
  return "?";
}

TitleMenuController::TitleMenuController(Engine::UI::Button& button, ButtonType type, TitleController& title,
                                         std::string path)
    : Type(type), button_(button), title_(title), path_(std::move(path)) {
  Engine::UI::Node& node = button.GetNode();
  auto* trigger = node.GetComponent<Engine::UI::EventTrigger>();
  if (!trigger) trigger = &node.AddComponent<Engine::UI::EventTrigger>();
  down_ = trigger->On(Engine::UI::PointerEventType::Down).Subscribe([this](const auto&) { OnPointerDown(); });
  up_ = trigger->On(Engine::UI::PointerEventType::Up).Subscribe([this](const auto&) { OnPointerUp(); });
  click_ = button.OnClick().Subscribe([this](const Engine::Rx::Unit&) { OnClick(); });
}

TitleMenuController::~TitleMenuController() {
  down_.Dispose();
  up_.Dispose();
  click_.Dispose();
}

void TitleMenuController::OnPointerDown() {
  pressed_ = false;
  // A second finger is refused while the flag is held; pressed_ stays false, so its release leaves
  // the first finger's flag alone.
  if (title_.TouchCount() >= 2 && title_.TapDown) return;
  title_.TapDown = true;
  pressed_ = true;
}

void TitleMenuController::OnPointerUp() {
  releasedInFrame_ = title_.Frame();
  if (pressed_) title_.TapDown = false;
}

void TitleMenuController::OnClick() {
  // Released and clicked in frame 50 is a pointer click and needs pressed_, which the release
  // therefore leaves set.
  const bool byPointer = releasedInFrame_ == title_.Frame();
  if (byPointer) {
    if (!pressed_ || (title_.TouchCount() >= 2 && title_.TapDown)) return;
  } else if (title_.TapDown) {
    return;
  }
  title_.Press(*this);
}
