/*
 * Builds the fixed sets of character sprite slots of the game screen and drives them together.
 * Create takes the two counts from the screen's config, and the constructor makes the slots, each
 * a wrapper node with an Image child, a controller for the wrapper and one for the sprite.
 * Deferred shows wait in the sprite controllers until Execute starts them as a batch or Scene
 * starts them with a change of scene. Sort arranges the wrappers by the order of their sprites;
 * the controllers call it back through their environment, so the manager must stay in place while
 * they live.
 */
#include "stage/bustshot_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/rx/rx.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_config.h"

namespace ADV::Stage {
namespace {

// Brings a configured count into 0..kMaxSlots and logs a warning when it had to change, so a
// negative count gives no slots instead of failing.
int ClampCount(int count, const char* what) {
  const int clamped = std::clamp(count, 0, BustshotManager::kMaxSlots);
  if (clamped != count) {
    Engine::Log::Warning(std::string("bustshots: ") + what + " " + std::to_string(count) + " is outside 0.." +
                         std::to_string(BustshotManager::kMaxSlots) + ", using " + std::to_string(clamped));
  }
  return clamped;
}

}  // namespace

BustshotManager::BustshotManager(Engine::UI::Node& container, StageContext context, BustshotResources resources,
                                 Configuration configuration)
    : container_(container), context_(context), resources_(std::move(resources)), configuration_(configuration) {
  const int bustshotCount = ClampCount(configuration.bustshotCount, "bustshot count");
  const int spriteCount = ClampCount(configuration.spriteCount, "sprite count");
  for (int i = 0; i < bustshotCount; ++i) bustshots_.push_back(MakeSlot("Bustshot" + std::to_string(i), false));
  for (int i = 0; i < spriteCount; ++i) sprites_.push_back(MakeSlot("Sprite" + std::to_string(i), true));
}

// The batches are stopped first, so that none of their streams acts on a sprite while the slots
// are taken down.
BustshotManager::~BustshotManager() {
  for (auto& execution : executions_) execution.Dispose();
  // Sprites go before their wrappers and nodes.
  for (auto* set : {&bustshots_, &sprites_}) {
    for (auto& slot : *set) slot->sprite.reset();
  }
}

// Returns null when the screen has no container node, and the caller must be ready for that. The
// asset scale comes from the caller, not from the config.
std::unique_ptr<BustshotManager> BustshotManager::Create(Engine::UI::Screen& adv, StageContext context,
                                                         BustshotResources resources, float assetScale) {
  Engine::UI::Node* container = adv.Find("Stage/Bustshots");
  if (container == nullptr) {
    Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{adv.File()},
                    "no Stage/Bustshots node: the game screen has no character sprites");
    return nullptr;
  }
  Configuration configuration = ReadConfiguration(adv.Config());
  configuration.assetScale = assetScale;
  return std::make_unique<BustshotManager>(*container, context, std::move(resources), configuration);
}

// The defaults of Configuration are passed as fallbacks, so a screen may leave out either key.
BustshotManager::Configuration BustshotManager::ReadConfiguration(const Engine::UI::ScreenConfig& config) {
  Configuration configuration;
  configuration.bustshotCount = config.GetInt("bustshots.bustshotCount", configuration.bustshotCount);
  configuration.spriteCount = config.GetInt("bustshots.spriteCount", configuration.spriteCount);
  return configuration;
}

// Builds one slot. The wrapper is a point of no size at the centre of the container; the image
// inside it hangs on its bottom centre for a bustshot and on its middle for a sprite. The nodes
// belong to the tree, and the slot just points at its wrapper.
std::unique_ptr<BustshotManager::Slot> BustshotManager::MakeSlot(const std::string& name, bool isSprite) {
  auto slot = std::make_unique<Slot>();
  Engine::UI::Node& wrapperNode = container_.CreateChild(name);
  wrapperNode.Transform().AnchorMin({0.5f, 0.5f});
  wrapperNode.Transform().AnchorMax({0.5f, 0.5f});
  wrapperNode.Transform().Size({0.0f, 0.0f});
  Engine::UI::Node& spriteNode = wrapperNode.CreateChild("Image");
  spriteNode.Transform().AnchorMin({0.5f, 0.5f});
  spriteNode.Transform().AnchorMax({0.5f, 0.5f});
  spriteNode.Transform().Pivot(isSprite ? Engine::Vector2{0.5f, 0.5f} : Engine::Vector2{0.5f, 0.0f});
  slot->wrapperNode = &wrapperNode;
  slot->wrapper = std::make_unique<TransitionController>(wrapperNode.Transform(), slot->wrapperImage);
  BustshotController::Environment environment{context_, resources_, configuration_.assetScale, [this] { Sort(); }};
  slot->sprite = std::make_unique<BustshotController>(spriteNode, *slot->wrapper, std::move(environment));
  // Must be set before ResetParent, which picks the wrapper's rest height by it: 0 for a sprite,
  // -360 for a bustshot.
  slot->sprite->isSprite = isSprite;
  slot->sprite->ResetParent();
  return slot;
}

// An index out of range is logged and gives null, so callers must check. With 5 slots, 0..4 are
// accepted. The slot keeps ownership of the controller.
BustshotController* BustshotManager::GetBustshot(int index) {
  if (index < 0 || index >= BustshotCount()) {
    Engine::Log::Here(Engine::Log::Level::Warning, "bustshot " + std::to_string(index) + " does not exist (0.." +
                         std::to_string(BustshotCount() - 1) + ")");
    return nullptr;
  }
  return bustshots_[static_cast<std::size_t>(index)]->sprite.get();
}

BustshotController* BustshotManager::GetSprite(int index) {
  if (index < 0 || index >= SpriteCount()) {
    Engine::Log::Here(Engine::Log::Level::Warning, "sprite " + std::to_string(index) + " does not exist (0.." + std::to_string(SpriteCount() - 1) +
                         ")");
    return nullptr;
  }
  BustshotController* sprite = sprites_[static_cast<std::size_t>(index)]->sprite.get();
  // Set on each access, as ResetParent chooses the wrapper's rest place by this flag.
  sprite->isSprite = true;
  return sprite;
}

// Bustshots come before sprites, each in slot order. Sort depends on this for sprites of equal
// order.
std::vector<BustshotController*> BustshotManager::GetBustshots() const {
  std::vector<BustshotController*> all;
  all.reserve(bustshots_.size() + sprites_.size());
  for (const auto& slot : bustshots_) all.push_back(slot->sprite.get());
  for (const auto& slot : sprites_) all.push_back(slot->sprite.get());
  return all;
}

// Puts the wrappers of the enabled sprites in ascending order among their siblings. The sort is
// stable, so equal orders keep the sequence of GetBustshots: slots A, B, C with orders 2, 1, 2 end
// up as B, A, C.
void BustshotManager::Sort() {
  std::vector<BustshotController*> enabled;
  for (BustshotController* sprite : GetBustshots()) {
    if (sprite->IsEnabled()) enabled.push_back(sprite);
  }
  std::stable_sort(enabled.begin(), enabled.end(),
                   [](const BustshotController* a, const BustshotController* b) { return a->order < b->order; });
  // Each wrapper moves to the end in turn, so the highest order comes last, and the wrappers of
  // disabled sprites are left ahead of the sorted ones.
  for (BustshotController* sprite : enabled) {
    if (Engine::UI::Node* wrapper = sprite->Node().Parent()) wrapper->SetAsLastSibling();
  }
}

// Starts all waiting shows together and calls next when the last has ended, or at once when none
// was waiting. The subscription is held in executions_, not in the lastEvent of the sprites.
void BustshotManager::Execute(Next next) {
  std::vector<Transition::Progress> streams;
  for (BustshotController* sprite : GetBustshots()) {
    if (!sprite->isAsync) continue;
    sprite->isAsync = false;
    if (sprite->showEvent) {
      sprite->SetObjectActive(true);
      // Moved out and then reset, so that a later Active or Execute does not find the same show
      // again.
      streams.push_back(std::move(*sprite->showEvent));
      sprite->showEvent.reset();
    }
  }
  if (streams.empty()) {
    if (next) next();
    return;
  }
  // Batches that are over are removed before the new one is added, so the list does not grow with
  // every call; running ones must stay, as several may overlap.
  std::erase_if(executions_, [](const Engine::Rx::Subscription& s) { return s.IsDisposed(); });
  executions_.push_back(Engine::Rx::WhenAll(std::move(streams)).Subscribe({}, [next = std::move(next)] {
    if (next) next();
  }));
}

// Changes the scene: sprites with a waiting show replace their old picture at once, while the
// others fade out over the duration.
void BustshotManager::Scene(float duration) {
  for (BustshotController* sprite : GetBustshots()) {
    if (sprite->isAsync) {
      // Hidden without saving, so that the saved end state is still there for the show started
      // next. Active(true) then makes that show take no time.
      sprite->Hide(false);
      sprite->Active(true);
    } else {
      // The target is the sprite's own present place, so it fades where it stands.
      sprite->Erase(sprite->PosX(), sprite->PosY(), duration, 0.0f, false, sprite->order, {});
    }
    // Done for both kinds of sprite; it also ends a quake, since both use the wrapper's one
    // handle.
    sprite->StopFloat();
  }
}

// A hidden sprite does not count, even if its last event is still running.
bool BustshotManager::MovingByLastEvent() const {
  const std::vector<BustshotController*> all = GetBustshots();
  return std::any_of(all.begin(), all.end(),
                     [](const BustshotController* s) { return s->IsVisible() && s->MovingByLastEvent(); });
}

void BustshotManager::LastEventSkip() {
  if (!MovingByLastEvent()) return;
  for (const auto& slot : bustshots_) {
    if (slot->sprite->IsVisible()) slot->sprite->LastEventSkip();
  }
}

// Unlike MovingByLastEvent, this does not ask whether the sprite is visible.
bool BustshotManager::AreBustShotsMovingByMovementEvent() const {
  const std::vector<BustshotController*> all = GetBustshots();
  return std::any_of(all.begin(), all.end(), [](const BustshotController* s) { return s->MovingByMovementEvent(); });
}

// Passed on to every slot, hidden ones included; each controller decides for itself what to do
// with it.
void BustshotManager::OnMessageShow() const {
  for (BustshotController* sprite : GetBustshots()) sprite->OnMessageShow();
}

void BustshotManager::OnMessageNext() const {
  for (BustshotController* sprite : GetBustshots()) sprite->OnMessageNext();
}

}  // namespace ADV::Stage
