/*
 * Shows and hides the message window through two canvas groups, one for the whole window and one
 * for its texts, plus the colour alpha of the visible text. The fades are tweens on one host;
 * while a skip is on they last 0 seconds, and their completion runs inside the call that started
 * them. SetMessage passes a line to the name plate and the text, tells the listener, then updates
 * the repeat button and the instant save. Before Attach, fades run at normal length, while repeat
 * taps and instant saves do nothing.
 */
#include "text_sound/window_manager.h"

#include <cmath>

#include "engine/core/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "interpreter/adv_manager.h"
#include "tween/transition.h"
#include "text_sound/message_controller.h"
#include "text_sound/name_controller.h"

namespace ADV::Manager {

namespace {

constexpr float kFadeSeconds = 0.2f;

// Adds the group when the node lacks one. A null node gives null, and the alpha accessors then
// read 1 and ignore writes.
Engine::UI::CanvasGroup* GroupOf(Engine::UI::Node* node) {
  if (!node) return nullptr;
  if (auto* group = node->GetComponent<Engine::UI::CanvasGroup>()) return group;
  return &node->AddComponent<Engine::UI::CanvasGroup>();
}

// The text appears during the second half of a fade in and is gone by half of a fade out.
float TextAlphaIn(float v) { return v > 0.5f ? 2 * v - 1 : 0.0f; }
// For example, progress 0.25 gives 1 - 0.5 = 0.5 on the way out, and 0.75 gives 1.5 - 1 = 0.5 on
// the way in.
float TextAlphaOut(float v) { return v < 0.5f ? 1 - 2 * v : 0.0f; }

// Replaces only the alpha, so the image keeps its tint.
void SetImageAlpha(Engine::UI::Image* image, float alpha) {
  if (!image) return;
  Engine::Color color = image->Color();
  color.a = alpha;
  image->Color(color);
}

}  // namespace

WindowManager::WindowManager(Parts parts, MessageController& message, NameController& name,
                             Engine::FrameLoop& loop)
    : parts_(parts),
      message_(message),
      name_(name),
      host_(loop),
      windowGroup_(GroupOf(parts.window)),
      textsGroup_(GroupOf(parts.texts)) {
  // Stays hidden until SetMessage meets a voiced line.
  if (parts_.repeatButton) {
    parts_.repeatButton->SetActive(false);
    if (auto* button = parts_.repeatButton->GetComponent<Engine::UI::Button>()) {
      button->OnClick().Subscribe([this](const auto&) { OnTapRepeatButton(); });
    }
  }
}

// Done in the destructor body, while the members are still alive, because destroying the host ends
// running tweens and their callbacks use those members.
WindowManager::~WindowManager() { host_.Destroy(); }

// Without an interpreter this is -1, which FadeSeconds takes as no skip; 0 and above make fades
// instant.
int WindowManager::Skip() const { return manager_ ? manager_->Skip : -1; }

float WindowManager::WindowAlpha() const { return windowGroup_ ? windowGroup_->Alpha() : 1.0f; }
void WindowManager::WindowAlpha(float value) {
  if (windowGroup_) windowGroup_->Alpha(value);
}
float WindowManager::TextsAlpha() const { return textsGroup_ ? textsGroup_->Alpha() : 1.0f; }
void WindowManager::TextsAlpha(float value) {
  if (textsGroup_) textsGroup_->Alpha(value);
}

void WindowManager::VisibleTextAlpha(float value) {
  Engine::UI::Text& text = message_.VisibleText();
  Engine::Color color = text.Color();
  color.a = value;
  text.Color(color);
}

bool WindowManager::IsShowing() const {
  // A temporary hide leaves the node active at alpha 0, so the active state alone would report a
  // hidden window as showing.
  if (std::abs(WindowAlpha()) < 0.1f) return false;
  return parts_.window && parts_.window->ActiveInHierarchy();
}

bool WindowManager::IsOpaque() const {
  return parts_.window && parts_.window->ActiveInHierarchy() && WindowAlpha() >= 1.0f && TextsAlpha() >= 1.0f;
}

void WindowManager::Show() {
  const bool hiddenByUser = manager_ && manager_->IsHideWindowByUser;
  // A window already fully shown is left alone, so repeated calls don't make it flicker. One
  // hidden by the user, or with its alpha below 1, fades in again.
  if (parts_.window->ActiveSelf() && !hiddenByUser && WindowAlpha() >= 1.0f) return;
  parts_.window->SetActive(true);
  FadeIn([this](float v) { WindowAlpha(v); });
}

// The group fades in and the text appears during the second half, keeping its colour.
void WindowManager::FadeIn(const std::function<void(float)>& groupAlpha) {
  Transition::Tween(host_, FadeSeconds(kFadeSeconds), Transition::EaseType::SIGMOID)
      .Subscribe(
          [this, groupAlpha](const float& v) {
            groupAlpha(v);
            VisibleTextAlpha(TextAlphaIn(v));
          },
          [this, groupAlpha] {
            // The update that passes the duration yields no value, so the last one seen may fall
            // short of 1; the completion sets the exact end.
            groupAlpha(1);
            VisibleTextAlpha(1);
          });
}

void WindowManager::Hide(float seconds, Action next, bool temporary) {
  // There is nothing to fade, but the continuation still runs, so its caller isn't left waiting.
  if (!parts_.window->ActiveInHierarchy()) {
    if (next) next();
    return;
  }
  Transition::Tween(host_, FadeSeconds(seconds), Transition::EaseType::SIGMOID)
      .Subscribe(
          [this, temporary](const float& v) {
            // A temporary hide blanks the window at the first value instead of fading it, yet
            // `next` still waits for the full duration.
            WindowAlpha(temporary ? 0.0f : 1 - v);
            VisibleTextAlpha(temporary ? 0.0f : TextAlphaOut(v));
          },
          [this, temporary, next = std::move(next)] {
            if (temporary) {
              WindowAlpha(0);
              VisibleTextAlpha(0);
              isTemporaryHidden = true;
            } else {
              // Unlike the temporary case, this deactivates the window node, so Show has to
              // activate it again.
              HideWholeWindow();
            }
            if (next) next();
          });
}

void WindowManager::HideWholeWindow() {
  WindowAlpha(0);
  name_.Alpha(0);
  message_.Alpha(0);
  VisibleTextAlpha(0);
  name_.HideImmediate();
  parts_.window->SetActive(false);
  message_.SetActive(false);
}

// Sets the alpha of the plate and the message directly and leaves the texts group as it is.
void WindowManager::SetTextsAlpha(float alpha) {
  name_.Alpha(alpha);
  message_.Alpha(alpha);
}

// Only the texts go: the window node stays active and its group alpha is untouched, so the frame
// remains on screen.
void WindowManager::HideTexts(Action next) {
  Transition::Tween(host_, FadeSeconds(kFadeSeconds), Transition::EaseType::SIGMOID)
      .Subscribe(
          [this](const float& v) {
            TextsAlpha(1 - v);
            VisibleTextAlpha(TextAlphaOut(v));
          },
          [this, next = std::move(next)] {
            TextsAlpha(0);
            name_.Alpha(0);
            message_.Alpha(0);
            VisibleTextAlpha(0);
            name_.HideImmediate();
            message_.SetActive(false);
            if (next) next();
          });
}

void WindowManager::ShowTexts() {
  FadeIn([this](float v) { TextsAlpha(v); });
}

void WindowManager::ShowMessageTexts() { ShowTexts(); }

void WindowManager::RegisterRubyPair(const std::string& word, const std::string& kana) {
  message_.RegisterRubyPair(word, kana);
}

void WindowManager::SetMessage(const std::string& name, const std::string& text, bool isRead,
                               bool isContinue, bool isClickWait) {
  name_.SetName(name);
  message_.SetMessage(text, isRead, isContinue, isClickWait);
  if (onMessage_) onMessage_(name, text);
  if (parts_.repeatButton) {
    // The newest log entry decides, so a line must be logged before it is passed here for the
    // button to match it. The empty check has to come before back().
    const bool voiced = manager_ && !manager_->Log.empty() && !manager_->Log.back()->VoiceFileName.empty();
    parts_.repeatButton->SetActive(voiced);
  }
  // When a condition fails, the flag stays armed, and the first later line that meets them all
  // writes the save.
  if (IsSaveInstantSaveData && Skip() != 0 && !ADVManager::SceneReplayMode) WriteInstantSave();
}

void WindowManager::WriteInstantSave() {
  if (!manager_) return;
  // A save's date is local-time ticks, as the save screen shows it.
  manager_->MakeCurrentSaveData(Engine::DateTime::LocalNowTicks(), nullptr, false);
  if (ADVManager::CurrentSaveData) manager_->Services().saveStore->SaveInstantSaveData(&*ADVManager::CurrentSaveData);
  // One arming leads to one attempt: the flag is cleared even if no current save data came out of
  // the call above.
  IsSaveInstantSaveData = false;
}

std::string WindowManager::ShownName() const { return name_.Name(); }
bool WindowManager::IsTextComplete() const { return message_.IsFinish; }
void WindowManager::FinishText() { message_.Skip(); }
void WindowManager::MarkTextComplete() { message_.IsFinish = true; }
void WindowManager::EndContinuedText() { message_.AfterContinueText = false; }

// The value is used as opacity: 0 makes both backgrounds invisible and 1 makes them solid. The
// texts are not affected.
void WindowManager::SetWindowTransparency(float value) {
  SetImageAlpha(parts_.frameImage, value);
  SetImageAlpha(parts_.nameImage, value);
}

void WindowManager::SetOutline(bool enabled) { message_.VisibleText().Outline(enabled); }

void WindowManager::OnTapRepeatButton() {
  if (!manager_) return;
  ISoundManager* sound = manager_->Services().soundManager;
  // A tap during a voice is ignored rather than queued, and an empty log has no last line to
  // repeat.
  if (sound->IsPlayingVoice() || manager_->Log.empty()) return;
  sound->PlayVoices(manager_->Log.back()->VoiceFileName);
}

}  // namespace ADV::Manager
