/*
 * Builds a modal dialog from a layout file and runs one question at a time through it. Show stores
 * the actions, opens the gate canClick and takes the keys; a click or key then ends in Answer,
 * which shuts the gate, reports the choice and runs the matching action. Closing is a second step:
 * CloseDialog, called by the animator's event or directly when there is no animator, runs the end
 * action and hides the nodes. Because these actions may call Show again, closing_ and shows_ tell
 * a dialog that is finishing from one that has just been reopened.
 */
#include "shell/dialog_controller.h"

#include "engine/core/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "shell/shell_observer.h"

namespace {

constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";
constexpr const char* kOK = "OK";

}  // namespace

DialogController::DialogController(Engine::UI::Screen& screen, const Engine::UI::ScreenManager::FileReader& readFile,
                                   IShellObserver* observer, Engine::UI::Navigator* navigator)
    : screen_(screen), observer_(observer), navigator_(navigator) {
  layout_ = std::make_unique<Engine::UI::LayoutReader>(kLayoutFile, screen.Manager().Textures());
  const std::optional<std::string> text = readFile ? readFile(kLayoutFile) : std::nullopt;
  if (text) {
    layout_->Parse(*text);
  } else {
    layout_->Unreadable();
  }
  root_ = &screen.Root().CreateChild("Dialog");
  // Anchors at opposite corners with no size of their own stretch the dialog's root over its whole
  // parent.
  Engine::UI::RectPlacement full;
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.sizeDelta = {0, 0};
  root_->Transform().Placement(full);
  layout_->Build(*root_);
  root_->SetActive(false);
  FindParts();
}

// The key scope and the click subscriptions hold callbacks that capture this object, so they are
// ended before its members go.
DialogController::~DialogController() {
  keys_.Reset();
  yesClicks_.Dispose();
  noClicks_.Dispose();
  otherClicks_.Dispose();
}

// A part absent from the layout leaves its pointer null and is logged, which is why the other
// methods test the pointers before use.
void DialogController::FindParts() {
  const auto missing = [this](const char* path) {
    Engine::Log::Warning(std::string(kLayoutFile) + ": the dialog of screen '" + screen_.Name() + "' has no " + path);
  };
  messageText_ = root_->Find("Panel/Message") ? root_->Find("Panel/Message")->GetComponent<Engine::UI::Text>() : nullptr;
  if (!messageText_) missing("Text at Panel/Message");
  if (Engine::UI::Node* yes = root_->Find("Panel/Yes")) {
    YesButton = yes->GetComponent<Engine::UI::Button>();
    yesImage_ = yes->GetComponent<Engine::UI::Image>();
  }
  if (Engine::UI::Node* no = root_->Find("Panel/No")) NoButton = no->GetComponent<Engine::UI::Button>();
  if (!YesButton) missing("Button at Panel/Yes");
  if (!NoButton) missing("Button at Panel/No");
  if (YesButton) yesClicks_ = YesButton->OnClick().Subscribe([this](const Engine::Rx::Unit&) { OnClickYes(); });
  if (NoButton) noClicks_ = NoButton->OnClick().Subscribe([this](const Engine::Rx::Unit&) { OnClickNo(); });
  if (Engine::UI::Node* backdrop = root_->Find("Backdrop")) {
    if (auto* other = backdrop->GetComponent<Engine::UI::EventTrigger>()) {
      otherClicks_ = other->On(Engine::UI::PointerEventType::Click).Subscribe([this](const auto&) { OnClickOther(); });
    }
  }
  animator_ = root_->GetComponent<Engine::UI::Animator>();
  if (animator_) {
    animator_->OnEvent("CloseDialog", [this] { CloseDialog(); });
  } else {
    missing("Animator; it closes at once");
  }
  // The Yes look is recorded here, before the first Show, because ShowYesButtonAs later overwrites
  // it on the same button.
  const Engine::UI::ScreenConfig config = layout_->Config();
  looks_.yes = yesImage_ ? yesImage_->Sprite() : std::nullopt;
  if (YesButton) looks_.yesSelected = YesButton->Sprites().highlighted;
  if (YesButton) {
    looks_.yesPosition = YesButton->GetNode().Transform().AnchoredPosition();
    looks_.okPosition = looks_.yesPosition;
    if (NoButton) looks_.okPosition = (looks_.yesPosition + NoButton->GetNode().Transform().AnchoredPosition()) * 0.5f;
  }
  looks_.ok = SpriteNamed(config.GetString("sprites.ok"));
  looks_.okSelected = SpriteNamed(config.GetString("sprites.okSelected"));
}

// An empty name gives none, which ShowYesButtonAs takes as "leave the image as it is".
std::optional<Engine::UI::Sprite> DialogController::SpriteNamed(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  Engine::UI::Sprite sprite;
  sprite.texture = screen_.Manager().Textures().Find(name).texture;
  return sprite;
}

// One button serves as both Yes and OK, so its position and highlighted sprite are written on each
// show, undoing the previous type.
void DialogController::ShowYesButtonAs(bool ok) {
  const std::optional<Engine::UI::Sprite>& normal = ok ? looks_.ok : looks_.yes;
  if (yesImage_ && normal) yesImage_->Sprite(normal);
  if (YesButton) {
    YesButton->GetNode().Transform().AnchoredPosition(ok ? looks_.okPosition : looks_.yesPosition);
    Engine::UI::Selectable::SpriteState sprites = YesButton->Sprites();
    sprites.highlighted = ok ? looks_.okSelected : looks_.yesSelected;
    YesButton->Sprites(std::move(sprites));
  }
}

void DialogController::Show(const std::string& messageText, Action yes, Action no, DialogButtonType type, Action end) {
  if (!end) end = [] {};
  root_->SetActive(true);
  root_->SetAsLastSibling();
  if (animator_) {
    // Answer sets Close before running its action, so a Show from that action could find the
    // trigger still pending and close the new dialog.
    animator_->ResetTrigger("Close");
    animator_->Play("Opening");
  }
  const bool ok = type == DialogButtonType::OK;
  // This node's active state also records the dialog type: IsNoButtonShown reads it to choose the
  // answer's name and to decide whether Escape, a tap outside or back does anything.
  if (NoButton) NoButton->GetNode().SetActive(!ok);
  ShowYesButtonAs(ok);
  Message = messageText;
  if (messageText_) messageText_->Value(messageText);
  yesAction = std::move(yes);
  noAction = std::move(no);
  endAction = std::move(end);
  canClick = true;
  closing_ = false;
  ++shows_;
  TakeKeys();
  if (observer_) {
    observer_->DialogShown(screen_.Name(), Message, ok ? std::vector<std::string>{kOK} : std::vector<std::string>{kYes, kNo});
  }
}

void DialogController::TakeKeys() {
  if (!navigator_) return;
  // Pushed anew on every show: a dialog shown again by an answer stays on top of what opened
  // since, and its choice starts on Yes again.
  keys_ = navigator_->Push(*root_, [this] {
    if (IsNoButtonShown()) OnClickNo();
  });
  if (YesButton) keys_.Select(YesButton);
}

// The gate is shut before the action runs, not after, so that a Show inside the action can open it
// again.
void DialogController::Answer(Action& action, std::string_view answer) {
  if (!canClick) return;
  canClick = false;
  closing_ = true;
  // Reported before the action, since a Show inside it would replace Message.
  if (observer_) observer_->DialogAnswered(screen_.Name(), Message, answer);
  // Taken out first: the action may show the dialog again with actions of its own.
  Action run = std::move(action);
  action = nullptr;
  if (animator_) {
    animator_->SetTrigger("Close");
  }
  if (run) run();
  // If the action called Show, closing_ is false again and the new dialog stays open.
  if (!animator_ && closing_) CloseDialog();
}

void DialogController::OnClickYes() { Answer(yesAction, IsNoButtonShown() ? kYes : kOK); }

void DialogController::OnClickNo() { Answer(noAction, kNo); }

void DialogController::OnClickOther() {
  if (IsNoButtonShown()) OnClickNo();
}

// Neither answer's action runs here, but the end action still does, through CloseDialog.
void DialogController::CloseAnimation() {
  if (!canClick || !IsNoButtonShown()) return;
  canClick = false;
  closing_ = true;
  if (animator_) {
    animator_->SetTrigger("Close");
  } else {
    CloseDialog();
  }
}

void DialogController::CloseDialog() {
  // A dialog shown again by an answer's action plays its own opening instead.
  if (!closing_) return;
  closing_ = false;
  // The end action may call Show as well: if shows_ was 3 and is now 4, the nodes and keys belong
  // to the new dialog and are left alone.
  const std::uint64_t shown = shows_;
  Action end = std::move(endAction);
  endAction = nullptr;
  if (end) end();
  if (shows_ != shown) return;
  root_->SetActive(false);
  keys_.Reset();
}

bool DialogController::IsShowing() const { return root_->ActiveSelf(); }

bool DialogController::IsNoButtonShown() const { return NoButton && NoButton->GetNode().ActiveSelf(); }
