/*
 * Shows the answers of a choice as a column of buttons and passes the chosen number to the
 * caller's callback. Open builds the buttons; a release on one, or Choose on behalf of keys and
 * scripts, leads to Answer, which makes the call. The callback may close the choice or open
 * another, so buttons removed while an answer runs are parked in retired_ and destroyed after the
 * outermost answer returns.
 */
#include "text_sound/choose_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_config.h"
#include "engine/ui/screen_manager.h"
#include "engine/ui/text.h"
#include "text_sound/choose_controller.h"

namespace ADV::Manager {

namespace {

constexpr Engine::Vector2 kFallbackButtonSize{720, 64};

// Empty text takes the fallback silently; text that cannot be parsed takes it with a warning.
Engine::Color ColorOr(const std::string& text, Engine::Color fallback) {
  if (text.empty()) return fallback;
  if (const std::optional<Engine::Color> color = Engine::UI::RichText::ParseColor(text)) return *color;
  Engine::Log::Warning("choice colour '" + text + "' is not #RRGGBB or #RRGGBBAA; white used");
  return fallback;
}

}  // namespace

ChooseManager::Look ChooseManager::ReadLook(const Engine::UI::ScreenConfig& config) {
  Look look;
  look.chooseBox = config.GetString("choices.template", look.chooseBox);
  look.maxChooseCount = config.GetInt("choices.maxChooseCount", look.maxChooseCount);
  look.spacing = config.GetFloat("choices.spacing", look.spacing);
  look.nonSelectedImage = config.GetString("choices.nonSelectedImage", look.nonSelectedImage);
  look.selectedImage = config.GetString("choices.selectedImage", look.selectedImage);
  look.nonSelectedColor = config.GetString("choices.nonSelectedColor", look.nonSelectedColor);
  look.selectedColor = config.GetString("choices.selectedColor", look.selectedColor);
  return look;
}

ChooseManager::ChooseManager(Engine::UI::Screen& screen, Engine::UI::Node& container, Look look)
    : screen_(screen), container_(container), look_(std::move(look)) {
  if (look_.maxChooseCount < 0) {
    // Answer 0 always has a button; a negative count would leave a choice without any.
    Engine::Log::At(Engine::Log::Level::Warning, Engine::Log::Location{screen_.File()},
                    "choices.maxChooseCount " + std::to_string(look_.maxChooseCount) + " is below 0; 0 used");
    look_.maxChooseCount = 0;
  }
  container_.SetActive(false);
}

// Defined here because the header only declares ChooseController, and the vectors need its full
// type to delete the buttons.
ChooseManager::~ChooseManager() {
  retired_.clear();
  buttons_.clear();
}

void ChooseManager::Open(const std::vector<std::string>& labels, std::function<void(int)> chosen) {
  ClearButtons();
  chosen_ = std::move(chosen);
  open_ = true;
  container_.SetActive(true);
  std::vector<std::string> shown = labels;
  if (shown.empty()) {
    // Nothing to answer would leave the script standing at the choice with no way on.
    Engine::Log::Here(Engine::Log::Level::Error, "a choice with no answers: an empty answer 0 is offered");
    shown.emplace_back();
  }
  // The limit is the highest answer number rather than a count: with 7, ten labels give the eight
  // buttons 0 to 7 and the last two labels are dropped.
  const int count = std::min(static_cast<int>(shown.size()), look_.maxChooseCount + 1);
  for (int i = 0; i < count; ++i) Build(i, shown[static_cast<std::size_t>(i)], count);
}

void ChooseManager::Build(int chooseNum, const std::string& label, int count) {
  Engine::UI::Node* node = MakeButtonNode();
  // The placement is read, altered and written back, so the template's size and horizontal offset
  // stay as they were.
  Engine::UI::RectPlacement placement = node->Transform().Placement();
  placement.anchorMin = placement.anchorMax = {0.5f, 0.5f};
  placement.pivot = {0.5f, 0.5f};
  // Stacked about the container's middle, the first answer on top (y points up).
  placement.anchoredPosition.y = (static_cast<float>(count - 1) / 2 - static_cast<float>(chooseNum)) * look_.spacing;
  // With three answers and a spacing of 84 the middles lie at 84, 0 and -84; with four, at 126,
  // 42, -42 and -126.
  node->Transform().Placement(placement);

  Engine::UI::ITextureProvider& textures = screen_.Manager().Textures();
  const auto* image = node->GetComponent<Engine::UI::Image>();
  const auto sprite = [&](const std::string& name) -> std::optional<Engine::UI::Sprite> {
    if (name.empty()) return std::nullopt;
    // The template's slicing borders hold for both pictures.
    Engine::UI::Sprite result = image != nullptr && image->Sprite() ? *image->Sprite() : Engine::UI::Sprite{};
    result.texture = textures.Find(name).texture;
    // The template's rect belongs to its own texture, so it is not carried over to this one.
    result.rect = {};
    return result;
  };
  ChooseController::Look look{sprite(look_.nonSelectedImage), sprite(look_.selectedImage),
                              ColorOr(look_.nonSelectedColor, {}), ColorOr(look_.selectedColor, {})};
  auto button = std::make_unique<ChooseController>(*this, *node, chooseNum, std::move(look));
  button->SetText(label);
  // Answers are built in rising order, so a button's place in buttons_ equals its ChooseNum;
  // Choose relies on this when it indexes by answer.
  buttons_.push_back(std::move(button));
}

Engine::UI::Node* ChooseManager::MakeButtonNode() {
  if (Engine::UI::Node* node = screen_.Instantiate(look_.chooseBox, container_)) return node;
  // A plain button keeps the game answerable when the layout lacks its template.
  Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{screen_.File()},
                  "no template '" + look_.chooseBox + "' for the choice buttons; plain buttons used");
  Engine::UI::Node& node = container_.CreateChild(look_.chooseBox);
  node.Transform().SizeDelta(kFallbackButtonSize);
  node.AddComponent<Engine::UI::Image>().Color({0.1f, 0.12f, 0.2f, 0.85f});
  node.AddComponent<Engine::UI::EventTrigger>();
  Engine::UI::Node& label = node.CreateChild("Label");
  // Anchored to opposite corners with no extra size, the label fills the button whatever the
  // button's size.
  Engine::UI::RectPlacement stretch;
  stretch.anchorMin = {0, 0};
  stretch.anchorMax = {1, 1};
  stretch.sizeDelta = {0, 0};
  label.Transform().Placement(stretch);
  auto& text = label.AddComponent<Engine::UI::Text>();
  text.Alignment(Engine::UI::TextAnchor::MiddleCenter);
  text.FontSize(28);
  // The label must not catch the pointer in place of the button, whose node carries the
  // EventTrigger.
  text.RaycastTarget(false);
  return &node;
}

void ChooseManager::Close() {
  open_ = false;
  chosen_ = nullptr;
  container_.SetActive(false);
  ClearButtons();
}

// While an answer runs, the buttons change owner instead of being destroyed; the moves leave null
// pointers behind, which the clear at the end removes.
void ChooseManager::ClearButtons() {
  if (answering_ > 0) {
    // The button that is answering is still on the call stack.
    for (auto& button : buttons_) retired_.push_back(std::move(button));
  }
  buttons_.clear();
}

bool ChooseManager::IsOpen() const { return open_; }

bool ChooseManager::Choose(int n) {
  if (!open_ || n < 0 || n >= static_cast<int>(buttons_.size())) return false;
  // OnMouseUp answers only for a button that looks selected, so the selection comes first. The
  // answer may empty or refill buttons_, hence nothing reads it afterwards.
  Select(n);
  buttons_[static_cast<std::size_t>(n)]->OnMouseUp();
  return true;
}

void ChooseManager::Select(int n) {
  for (const auto& button : buttons_) button->selectSelf(button->ChooseNum() == n);
}

int ChooseManager::SelectedIndex() const {
  for (const auto& button : buttons_) {
    if (button->IsSelect()) return button->ChooseNum();
  }
  return -1;
}

void ChooseManager::MoveSelection(int delta) {
  const int count = static_cast<int>(buttons_.size());
  if (!open_ || count == 0 || delta == 0) return;
  const int current = SelectedIndex();
  int next = 0;
  if (current < 0) {
    next = delta > 0 ? 0 : count - 1;
  } else {
    // The remainder takes the sign of the dividend in C++, so count is added before the second
    // one: among three buttons, -1 from button 0 gives -1, then 2, and +1 from button 2 gives 0.
    next = ((current + delta) % count + count) % count;
  }
  Select(next);
}

bool ChooseManager::ChooseSelected() {
  const int selected = SelectedIndex();
  return selected >= 0 && Choose(selected);
}

void ChooseManager::Answer(int chooseNum) {
  if (!open_ || !chosen_) return;
  // The answer closes the choice, which drops the callback; keep it for the call.
  const std::function<void(int)> chosen = chosen_;
  // A counter and not a flag, because the callback may open a new choice that is answered before
  // it returns.
  ++answering_;
  chosen(chooseNum);
  // The button that called Answer may be destroyed here, so it must not touch its members
  // afterwards. The manager itself has to outlive the callback.
  if (--answering_ == 0) retired_.clear();
}

}  // namespace ADV::Manager
