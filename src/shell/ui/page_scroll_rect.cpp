#include "shell/ui/page_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/node.h"
#include "tween/transition.h"

namespace {

// Released content moving less than this many units in a frame counts as stopped.
constexpr float kStoppedUnitsPerFrame = 200.0f;
// A drag let go with the pointer held still leaves a little drift; less than this per frame is
// no fling, and the page is chosen as if the content had stopped where it was let go.
constexpr float kFlingUnitsPerFrame = 1.0f;
constexpr float kOneEighth = 0.125f;
constexpr float kSnapSeconds = 0.2f;

}  // namespace

PageScrollRect::PageScrollRect(Engine::UI::Node& node, Engine::UI::ScrollView& view, Engine::FrameLoop& loop,
                               float spacing)
    : Component(node), view_(view), host_(loop), pageWidth_(view.Viewport()->Transform().Size().x + spacing) {
  beginDrag_ = view_.OnBeginDrag().Subscribe([this](const Engine::UI::PointerEventData&) { BeginDrag(); });
  endDrag_ = view_.OnEndDrag().Subscribe([this](const Engine::UI::PointerEventData&) { EndDrag(); });
}

PageScrollRect::~PageScrollRect() {
  beginDrag_.Dispose();
  endDrag_.Dispose();
  snap_.Dispose();
}

void PageScrollRect::BeginDrag() {
  // The finger took the content back: neither the watch nor a glide goes on.
  snap_.Dispose();
  previousNormalized_.reset();
  dragStartX_ = view_.ContentPosition().x;
}

void PageScrollRect::EndDrag() {
  previousNormalized_ = NormalizedX();
  direction_ = 0;
}

void PageScrollRect::Update(double /*deltaTime*/) {
  if (!previousNormalized_ || view_.IsDragging()) return;
  const float now = NormalizedX();
  const Engine::UI::Node* content = view_.Content();
  const float contentWidth = content != nullptr ? content->Transform().Size().x : 0.0f;
  const float moved = (now - *previousNormalized_) * contentWidth;
  if (direction_ == 0) {
    // Towards the right end (the content going left) is +1; no fling leaves the choice to the drag.
    direction_ = std::fabs(moved) < kFlingUnitsPerFrame ? (view_.ContentPosition().x < dragStartX_ ? -1 : 1)
                                                        : (moved > 0 ? 1 : -1);
  }
  previousNormalized_ = now;
  if (std::fabs(moved) <= kStoppedUnitsPerFrame) Snap();
}

int PageScrollRect::ChoosePage(float x) const {
  const float q = x / pageWidth_;
  int page = static_cast<int>(direction_ > 0 ? std::floor(q) : std::trunc(q));
  if (page == page_) {
    const float distance = std::fabs(dragStartX_ - x);
    if (x < dragStartX_ && distance > pageWidth_ * kOneEighth) {
      --page;
    } else if (x > dragStartX_ && distance > pageWidth_ * kOneEighth) {
      ++page;
    }
  }
  // Content pulled past either end must not send it to a page that is not there.
  return std::clamp(page, LastPage(), 0);
}

int PageScrollRect::LastPage() const {
  const Engine::UI::Node* content = view_.Content();
  if (content == nullptr || pageWidth_ <= 0) return 0;
  const float hidden = content->Transform().Size().x - view_.Viewport()->Transform().Size().x;
  return -static_cast<int>(std::lround(std::max(0.0f, hidden) / pageWidth_));
}

void PageScrollRect::Snap() {
  previousNormalized_.reset();
  if (pageWidth_ <= 0) return;
  const Engine::Vector2 from = view_.ContentPosition();
  page_ = ChoosePage(from.x);
  const float target = static_cast<float>(page_) * pageWidth_;
  view_.StopMovement();
  snap_.Dispose();
  snap_ = Transition::Tween(host_, kSnapSeconds, Transition::EaseType::SIGMOID)
              .Subscribe([this, from, target](float ease) {
                view_.ContentPosition({from.x + (target - from.x) * ease, from.y});
              },
                         [this, from, target] { view_.ContentPosition({target, from.y}); });
}
