// A horizontal scroll view that comes to rest on whole pages. Once a drag is let go and the
// content has slowed down, it glides in 0.2 s to the page boundary in the direction it was
// moving. Let go with the pointer still, it goes back towards the page it left, unless the drag
// was longer than an eighth of a page: then one page on in the drag's direction.
#pragma once

#include <optional>

#include "engine/loop/frame_loop.h"
#include "engine/rx/subscription.h"
#include "engine/ui/component.h"
#include "engine/ui/scroll_view.h"
#include "tween/tween_host.h"

class PageScrollRect final : public Engine::UI::Component {
 public:
  // On the scroll view's node, after it. Pages are the viewport's width apart plus `spacing`,
  // the gap the content's layout leaves between them; the content starts with page 0 at x 0.
  PageScrollRect(Engine::UI::Node& node, Engine::UI::ScrollView& view, Engine::FrameLoop& loop, float spacing = 0.0f);
  ~PageScrollRect() override;

  float PageWidth() const { return pageWidth_; }
  // The page last snapped to, counted from 0 at the content's left end.
  int CurrentPage() const { return -page_; }
  bool IsSnapping() const { return !snap_.IsDisposed(); }

  // Watches the released content until it has stopped, then snaps.
  void Update(double deltaTime) override;

 private:
  void BeginDrag();
  void EndDrag();
  void Snap();
  int ChoosePage(float x) const;
  int LastPage() const;
  float NormalizedX() const { return view_.NormalizedPosition().x; }

  Engine::UI::ScrollView& view_;
  ADV::Stage::TweenHost host_;
  float pageWidth_;
  int page_ = 0;  // as the content's position counts: 0, -1, -2 ... from the left end
  float dragStartX_ = 0.0f;
  // While released content is watched: its last normalised position and the direction it took.
  std::optional<float> previousNormalized_;
  int direction_ = 0;
  Engine::Rx::Subscription beginDrag_;
  Engine::Rx::Subscription endDrag_;
  Engine::Rx::Subscription snap_;
};
