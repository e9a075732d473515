// The stage's fixed pool of character sprites in two numbered sets, "bustshots" (characters)
// and "sprites" (other pictures), built inside the stage's sprite layer. It orders their drawing,
// starts all deferred shows together, clears the stage for a new scene, and answers whether a
// tap should cut a motion short. It also keeps the route segments registered for the next run.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/graphic.h"
#include "engine/rx/subscription.h"
#include "engine/ui/node.h"
#include "stage/bustshot_controller.h"
#include "stage/bustshot_resources.h"
#include "stage/stage_context.h"
#include "tween/transition.h"
#include "tween/transition_controller.h"

namespace Engine::UI {
class Screen;
class ScreenConfig;
}  // namespace Engine::UI

namespace ADV::Stage {

class BustshotManager {
 public:
  using Next = std::function<void()>;

  struct Configuration {
    int bustshotCount = 8;
    int spriteCount = 8;
    float assetScale = 1.0f;
  };
  static constexpr int kMaxSlots = 64;

  // The slots are made as children of `container` (the stage's sprite layer), which outlives
  // this object. Counts outside 0..kMaxSlots are clamped (logged).
  BustshotManager(Engine::UI::Node& container, StageContext context, BustshotResources resources,
                  Configuration configuration);
  // The layout's "Stage/Bustshots" node and the counts of its `bustshots` configuration; none
  // (logged) when the layout has no such node.
  static std::unique_ptr<BustshotManager> Create(Engine::UI::Screen& adv, StageContext context,
                                                 BustshotResources resources, float assetScale = 1.0f);
  static Configuration ReadConfiguration(const Engine::UI::ScreenConfig& config);
  ~BustshotManager();
  BustshotManager(const BustshotManager&) = delete;
  BustshotManager& operator=(const BustshotManager&) = delete;

  // Null (logged) for a number outside the set.
  BustshotController* GetBustshot(int index);
  // Marks the slot as a sprite each time it is fetched.
  BustshotController* GetSprite(int index);
  // The bustshot slots in number order, then the sprite slots.
  std::vector<BustshotController*> GetBustshots() const;
  int BustshotCount() const { return static_cast<int>(bustshots_.size()); }
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }

  // Higher `order` drawn later; equal orders keep the order of GetBustshots.
  void Sort();
  // Starts every deferred show and erase; `next` once all have ended (at once when none).
  void Execute(Next next);
  // Clears the stage for a new scene: pending deferred shows start at once with no durations
  // (they belong to the new scene), every other sprite fades out over `duration`.
  void Scene(float duration);
  bool MovingByLastEvent() const;
  // Cuts the shows, erases and hops of the bustshot set short (their end states, their
  // continuations); the sprite set's are left running.
  void LastEventSkip();
  bool AreBustShotsMovingByMovementEvent() const;
  bool IsMovingByEvent() const { return AreBustShotsMovingByMovementEvent(); }

  const BustshotResources& Resources() const { return resources_; }

  // A message starts, and the script moves on from it: told to every slot, in order.
  void OnMessageShow() const;
  void OnMessageNext() const;

  // Route segments registered for the next route run, with their durations in seconds.
  std::vector<Transition::Control> routesCache;
  std::vector<float> controlDurationsCache;

 private:
  struct Slot {
    Engine::UI::Node* wrapperNode = nullptr;
    Engine::Graphic wrapperImage;
    std::unique_ptr<TransitionController> wrapper;
    std::unique_ptr<BustshotController> sprite;
  };

  std::unique_ptr<Slot> MakeSlot(const std::string& name, bool isSprite);

  Engine::UI::Node& container_;
  StageContext context_;
  BustshotResources resources_;
  Configuration configuration_;
  std::vector<std::unique_ptr<Slot>> bustshots_;
  std::vector<std::unique_ptr<Slot>> sprites_;
  std::vector<Engine::Rx::Subscription> executions_;
};

}  // namespace ADV::Stage
