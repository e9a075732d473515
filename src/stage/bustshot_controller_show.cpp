// Entering, moving and leaving: the show and erase tweens with their saved end states, deferred
// ("async") shows that wait to be started, and hiding at once.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

#include "engine/rx/rx.h"
#include "stage/bustshot_controller.h"
#include "tween/stage_coordinates.h"

namespace ADV::Stage {
namespace {

// A script duration as a tween takes it: a negative, infinite or non-number one is none.
float SafeDuration(float duration) { return (std::isfinite(duration) && duration > 0.0f) ? duration : 0.0f; }

// Script places far outside the stage, or depths where the perspective curve no longer means
// anything, are pulled back so that no number on the stage overflows.
constexpr int kMaxUnits = 1000000;
constexpr int kMinDepth = -1000;
constexpr int kMaxDepth = 5000;

// The change that keeps start + change within low..high.
int ClampedChange(int start, int change, int low, int high) {
  // Added as long long because start + change could overflow an int. Start 900000 with change
  // 200000 and a limit of 1000000 gives an end of 1000000, so the change becomes 100000.
  const long long end = std::clamp(static_cast<long long>(start) + change, static_cast<long long>(low),
                                   static_cast<long long>(high));
  return static_cast<int>(end - start);
}

// Pulls the start values into range first, since the changes are measured from them. A rotation
// that is not finite becomes 0 without a warning, as the comparison covers just the places and
// depths.
BustshotController::Placement Sanitised(BustshotController::Placement at) {
  const BustshotController::Placement given = at;
  at.ix = std::clamp(at.ix, -kMaxUnits, kMaxUnits);
  at.iy = std::clamp(at.iy, -kMaxUnits, kMaxUnits);
  at.iz = std::clamp(at.iz, kMinDepth, kMaxDepth);
  at.dx = ClampedChange(at.ix, at.dx, -kMaxUnits, kMaxUnits);
  at.dy = ClampedChange(at.iy, at.dy, -kMaxUnits, kMaxUnits);
  at.dz = ClampedChange(at.iz, at.dz, kMinDepth, kMaxDepth);
  at.ox = std::clamp(at.ox, -kMaxUnits, kMaxUnits);
  at.oy = std::clamp(at.oy, -kMaxUnits, kMaxUnits);
  if (!std::isfinite(at.rotation)) at.rotation = 0.0f;
  const bool changed = given.ix != at.ix || given.iy != at.iy || given.iz != at.iz || given.dx != at.dx ||
                       given.dy != at.dy || given.dz != at.dz || given.ox != at.ox || given.oy != at.oy;
  if (changed) Engine::Log::Here(Engine::Log::Level::Warning, "sprite: a place or depth out of range was pulled back onto the stage");
  return at;
}

}  // namespace

// True when the first name is empty and layer 0 holds no texture either, so that there is nothing
// to show.
bool BustshotController::EmptyFirstName(const Names& names) const {
  return !names.empty() && names.front().empty() && !Textures[0];
}

// Puts the sprite at its start place at once and saves the end state, but returns a tween that has
// not begun. The position, z and size in "to" are replaced here by the sanitised ones; rotation
// and alpha are taken from the caller.
Transition::Progress BustshotController::PlacedTween(const Placement& given, float duration, Transition::Control to) {
  const Placement at = Sanitised(given);
  to.position = {static_cast<float>(at.dx), -static_cast<float>(at.dy), 0.0f};
  to.z = at.dz;
  // When the script gives no depth, x and y are placed for the saved one.
  const int depth = at.isSetZ ? at.iz : SavedDepth();
  if (at.isSetZ) SetScale(at.iz);
  if (at.isSetPivotX) SetPivotX(at.ox);
  if (at.isSetPivotY) SetPivotY(at.oy);
  if (at.isSetX) SetPositionX(at.ix, depth);
  if (at.isSetY) SetPositionY(at.iy, depth);
  to.size = transform().Size();
  // The end state is computed from where the start values put the sprite.
  SaveState(to);
  // The length is settled when the tween starts: a deferred one started by a scene change has none.
  const Engine::LivenessToken alive = liveness_.Token();
  const Transition::Progress tween = Engine::Rx::Defer([this, alive, duration] {
    if (!alive.IsAlive()) return Engine::Rx::Empty<float>();
    return Transition::Tween(host_, showAsyncWithScene ? 0.0f : SafeDuration(duration), Transition::EaseType::SIGMOID);
  });
  return Transition::To(tween, *this, to, StageCoordinates::GetAnchor(transform()), false, false);
}

// The common part of direct and deferred shows: rotation, order, pictures, then the tween. The
// caller passes wasVisible because by now the object may already have been switched on.
Transition::Progress BustshotController::ShowRoutine(const std::optional<Names>& filenames, const Placement& at,
                                                     float duration, float alpha, int newOrder,
                                                     bool wasVisible) {
  float rotationChange = at.rotation - lastRotation.z;
  // A sprite that was not on the stage gets its rotation at once instead of turning while it
  // appears. A visible one turns by the difference: from 10 to 30 is a change of 20.
  if (!wasVisible) {
    Rotate({rotate_.x, rotate_.y, rotationChange});
    rotationChange = 0.0f;
  }
  Transition::Control to;
  to.position = {static_cast<float>(at.dx), -static_cast<float>(at.dy), 0.0f};
  to.z = at.dz;
  to.rotation = rotationChange;
  to.alpha = alpha;
  SortAfterOrder(newOrder);
  StopEvent(wasVisible);
  // An empty stream ends at once, so the caller's callbacks still run although nothing is shown.
  if (filenames && EmptyFirstName(*filenames)) return Engine::Rx::Empty<float>();
  const float d = showAsyncWithScene ? 0.0f : duration;
  SetLayers(filenames, d, 0, 1);
  return PlacedTween(at, d, to);
}

// Starts a prepared stream, or stores it in showEvent for Active or BustshotManager::Execute. When
// deferred, onNext is called right away so that the script goes on, and the handle returned is the
// one from before.
BustshotController::Handle BustshotController::Finish(Transition::Progress stream, bool deferred, Next end,
                                                      Next onNext) {
  if (deferred) {
    isAsync = true;
    showEvent = stream.Finally(std::move(end));
    if (onNext) onNext();
    return lastEvent;
  }
  const Engine::LivenessToken alive = liveness_.Token();
  lastEvent = stream.Finally([end = std::move(end), onNext = std::move(onNext), alive] {
                      // "end" comes first, so that onNext finds the hiding or sorting done. It
                      // needs the controller alive, while onNext runs in either case, so a waiting
                      // script is not left hanging.
                      if (alive.IsAlive() && end) end();
                      if (onNext) onNext();
                    })
                  .Subscribe();
  return lastEvent;
}

// Shows the sprite now or, when deferred, keeps the whole ShowRoutine for later, so that textures,
// place and visibility are worked out from the state at that time.
BustshotController::Handle BustshotController::Show(const std::optional<Names>& filenames, const Placement& at,
                                                    float duration, bool deferred, Next onNext, int newOrder,
                                                    float alpha) {
  canChangeFaceAtIntervals = false;
  if (deferred) {
    isAsync = true;
    showAsyncWithScene = false;
    const Engine::LivenessToken alive = liveness_.Token();
    showEvent = Engine::Rx::Defer([this, alive, filenames, at, duration, alpha, newOrder] {
      if (!alive.IsAlive()) return Engine::Rx::Empty<float>();
      return ShowRoutine(filenames, at, duration, alpha, newOrder, IsVisible());
    });
    if (onNext) onNext();
    return lastEvent;
  }
  // Has to be read before Active, which switches the object on.
  const bool wasVisible = IsVisible();
  // Also starts a show still waiting from an earlier deferred call and clears isAsync, so that
  // Execute will not start it again.
  Active(false);
  showAsyncWithScene = false;
  Transition::Progress stream = ShowRoutine(filenames, at, duration, alpha, newOrder, wasVisible);
  return Finish(std::move(stream), false, {}, std::move(onNext));
}

// An erase of a slot that shows nothing, or one without time, is over at once; true when it was.
bool BustshotController::EraseAtOnce(float duration, int newOrder, const Next& onNext) {
  if (!IsVisible()) {
    if (onNext) onNext();
    return true;
  }
  // False tells the caller that there is time for a fade, which it then has to build itself.
  if (SafeDuration(duration) > 0.0f) return false;
  Hide(true);
  if (onNext) onNext();
  SortAfterOrder(newOrder);
  return true;
}

// Fades the sprite to alpha 0 while it moves by the changes of the placement.
BustshotController::Handle BustshotController::Erase(const Placement& at, float duration, bool deferred, Next onNext,
                                                     int newOrder) {
  canChangeFaceAtIntervals = false;
  SortAfterOrder(newOrder);
  StopEvent(true);
  if (EraseAtOnce(duration, newOrder, onNext)) return lastEvent;
  Transition::Control to;
  to.position = {static_cast<float>(at.dx), -static_cast<float>(at.dy), 0.0f};
  to.z = at.dz;
  to.rotation = at.rotation - lastRotation.z;
  to.alpha = 0.0f;
  const float d = showAsyncWithScene ? 0.0f : duration;
  Transition::Progress stream = PlacedTween(at, d, to);
  // Hiding drops the textures, so it must wait for the end of the tween or there would be nothing
  // left to fade.
  return Finish(std::move(stream), deferred, [this, newOrder] {
    Hide(true);
    SortAfterOrder(newOrder);
  }, std::move(onNext));
}

// This form takes a target place rather than changes, and works out the way from where the sprite
// is now.
BustshotController::Handle BustshotController::Erase(int x, int y, float duration, float rotation, bool deferred,
                                                     int newOrder, Next onNext) {
  canChangeFaceAtIntervals = false;
  StopEvent(true);
  // The saved state goes back to rest before the fade starts, so whatever reads it meanwhile
  // already finds that of an empty slot.
  lastPosition = {};
  lastScale = {1.0f, 1.0f, 0.0f};
  lastRotation = {};
  lastPivot = RestingPivot();
  if (EraseAtOnce(duration, newOrder, onNext)) return lastEvent;
  const Engine::Vector3 scale = transform().LocalScale();
  Transition::Control to;
  // The distance is multiplied by the present scale: from 40 to 100 at scale 0.5 is a change of
  // 30. The y term is reversed because script and stage count in opposite directions.
  to.position = {static_cast<float>(x - PosX()) * scale.x, static_cast<float>(PosY() - y) * scale.y, 0.0f};
  to.z = 0;
  to.rotation = rotation - transform().LocalEulerAngles().z;
  to.alpha = 0.0f;
  to.size = transform().Size();
  const Transition::Progress tween = Transition::Tween(host_, SafeDuration(duration), Transition::EaseType::SIGMOID);
  Transition::Progress stream = Transition::To(tween, *this, to, StageCoordinates::GetAnchor(transform()), false, false);
  return Finish(std::move(stream), deferred, [this, newOrder] {
    Hide(true);
    SortAfterOrder(newOrder);
  }, std::move(onNext));
}

// Switches the sprite on and starts the show that was waiting, if any. Without one, the former
// handle is returned.
BustshotController::Handle BustshotController::Active(bool isScene) {
  StopEvent(true);
  // Set before the waiting show is subscribed, because its deferred parts read the flag then and
  // take no time when it is true.
  showAsyncWithScene = isScene;
  SetObjectActive(true);
  isAsync = false;
  if (showEvent) {
    isShowing = true;
    // Taken out and reset before it is subscribed, so that the same show cannot be started twice.
    Transition::Progress stream = std::move(*showEvent);
    showEvent.reset();
    const Engine::LivenessToken alive = liveness_.Token();
    lastEvent = stream.Finally([this, alive] {
                        if (alive.IsAlive()) isShowing = false;
                      })
                    .Subscribe();
  }
  return lastEvent;
}

// Empties the slot: ends its motions and brings place, scale, rotation and textures back to rest.
// Without "save" the last saved end state survives, which Scene uses for sprites about to be
// shown.
void BustshotController::Hide(bool save) {
  ResetParent();
  isFloat = false;
  isQuake = false;
  StopEvent(true);
  StopAnimation();
  SetObjectActive(false);
  transform().Pivot(RestingPivot());
  SetScale(0);
  SetPositionX(0, 0);
  SetPositionY(0, 0);
  SetRotation(0.0f);
  // Must follow the resets above, since it is the resting state that is to be saved.
  if (save) SaveState();
  ClearNamespaces();
  ClearLayer();
  // ClearLayer leaves these in place for a cross-fade, so they are dropped here; otherwise the
  // next show would fade from the hidden picture.
  Textures = {};
  textureNames_ = {};
}

}  // namespace ADV::Stage
