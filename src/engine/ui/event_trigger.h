// Pointer events of a node as streams, for controllers that react to a plain element (a
// full-screen tap area, a character portrait). It takes only the kinds of event that someone
// listens to, so an unheard drag still reaches the scroll view around it.
#pragma once

#include <array>

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/ui/component.h"

namespace Engine::UI {

class EventTrigger final : public Component {
 public:
  explicit EventTrigger(Node& node) : Component(node) {}

  Rx::Observable<PointerEventData> On(PointerEventType type) const { return Subject(type).AsObservable(); }

  bool HandlesPointer(PointerEventType type) const override { return Subject(type).HasObservers(); }
  void OnPointer(PointerEventType type, const PointerEventData& event) override { Subject(type).OnNext(event); }

 private:
  static constexpr std::size_t kTypes = static_cast<std::size_t>(PointerEventType::Scroll) + 1;
  Rx::Subject<PointerEventData>& Subject(PointerEventType type) const {
    return subjects_[static_cast<std::size_t>(type)];
  }
  mutable std::array<Rx::Subject<PointerEventData>, kTypes> subjects_;
};

}  // namespace Engine::UI
