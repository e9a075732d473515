/*
 * Sets up one sprite's node and material, turns script coordinates into node placement and back,
 * and cancels running motions. Two states are kept apart: the live transform on the node, and the
 * end state in lastPosition, lastScale, lastPivot and lastRotation. SaveState copies the node and
 * can then carry the copy forward through routes; LoadState writes it back; StopEvent cancels
 * motions first and loads afterwards. GetPositionX and GetPositionY read the saved state, while
 * PosX and PosY read the node.
 */
#include "stage/bustshot_controller.h"

#include <cmath>
#include <limits>

#include "engine/render/renderer.h"
#include "stage/sprite_shader.h"
#include "tween/stage_coordinates.h"

namespace ADV::Stage {
namespace {

// Truncation towards zero that saturates at the int range; a non-number reads as 0.
int Truncate(double value) {
  if (std::isnan(value)) return 0;
  // Casting a double outside the int range is undefined, so both ends, infinities included, are
  // caught before the cast.
  if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// Readbacks divide by the scale of a depth; far depths make it tiny or negative.
float SafeScale(float s) {
  constexpr float kMinScale = 1e-4f;
  if (std::isnan(s)) return 1.0f;
  // The sign survives, so a negative scale stays negative: -0.00005 becomes -0.0001, and exact
  // zero becomes +0.0001.
  if (std::fabs(s) < kMinScale) return s < 0 ? -kMinScale : kMinScale;
  return s;
}

float ScaleOf(int z) { return StageCoordinates::ScaleForDepth(z).x; }

}  // namespace

BustshotController::BustshotController(Engine::UI::Node& node, TransitionController& parent, Environment environment)
    : node_(node),
      image_(node.GetComponent<Engine::UI::RawImage>() ? *node.GetComponent<Engine::UI::RawImage>()
                                                      : node.AddComponent<Engine::UI::RawImage>()),
      parent_(parent),
      env_(std::move(environment)),
      host_(*env_.context.loop) {
  image_.RaycastTarget(false);
  if (env_.context.renderer != nullptr) {
    material_ = env_.context.renderer->CreateMaterial("bustshot", Shaders::kSpriteLayers);
    image_.Material(material_);
    if (env_.context.materials != nullptr) env_.context.materials->push_back(material_);
  }
  ClearLayer();
  transform().LocalPosition({0.0f, 0.0f, 0.0f});
  Alpha(0.0f);
  // The saved fields get defined values here, so StartState and the readbacks work before the
  // first SaveState.
  lastPosition = {};
  lastPivot = transform().Pivot();
  lastScale = {1.0f, 1.0f, 0.0f};
  lastRotation = {};
  SetObjectActive(false);
}

BustshotController::~BustshotController() {
  ResetParent();
  isFloat = false;
  isQuake = false;
  // Cancelling can run end actions that still set layers, so it comes before the host and the
  // material are destroyed.
  StopEvent(false);
  StopAnimation();
  _crossFadeObservable.Dispose();
  host_.Destroy();
  if (env_.context.renderer != nullptr && !material_.IsDefault()) {
    // The id leaves the shared list before the material is destroyed, so the list does not keep a
    // dead id.
    if (auto* list = env_.context.materials) std::erase(*list, material_);
    env_.context.renderer->DestroyMaterial(material_);
  }
}

float BustshotController::Alpha() const { return image_.Color().a; }

void BustshotController::Alpha(float value) {
  Engine::Color color = image_.Color();
  // A non-number becomes fully transparent; other values pass through without being clamped to
  // 0..1.
  color.a = std::isnan(value) ? 0.0f : value;
  image_.Color(color);
}

void BustshotController::Rotate(Engine::Vector3 value) {
  // The angles are kept as given, because SaveState takes the rotation from this copy and not from
  // the node.
  rotate_ = value;
  transform().LocalEulerAngles(value);
}

bool BustshotController::IsVisible() const { return node_.ActiveSelf() && host_.IsActiveAndEnabled(); }

void BustshotController::SetObjectActive(bool active) {
  node_.SetActive(active);
  host_.SetActive(active);
}

// Without a skip callback the result is -1; StartAnimation takes 0 and above as skipping.
int BustshotController::SkipValue() const { return env_.context.skip ? env_.context.skip() : -1; }

void BustshotController::SortAfterOrder(int newOrder) {
  // The new order is stored before the callback runs, so a sort that reads it sees the new value.
  order = newOrder;
  if (env_.sort) env_.sort();
}

// A material parameter changes the picture without changing the node: the canvas is told, or a
// cross-fade would not be redrawn until something else moved there.
void BustshotController::SetParam(std::string_view name, float value) const {
  if (env_.context.renderer == nullptr) return;
  env_.context.renderer->SetFloat(material_, name, value);
  image_.GetNode().Repaint();
}

void BustshotController::SetParam(std::string_view name, Engine::Render::Vector4 value) const {
  if (env_.context.renderer == nullptr) return;
  env_.context.renderer->SetVector(material_, name, value);
  image_.GetNode().Repaint();
}

void BustshotController::SetParamTexture(std::string_view name,
                                         const std::optional<Engine::UI::TextureRef>& tex) const {
  if (env_.context.renderer != nullptr) {
    env_.context.renderer->SetTexture(material_, name, tex ? tex->id : Engine::Render::TextureId{});
    image_.GetNode().Repaint();
  }
}

// ---- Placement -------------------------------------------------------------------------------

float BustshotController::CalcPositionX(int x, int z) const {
  const float s = ScaleOf(z);
  const float ax = (0.5f - StageCoordinates::GetAnchor(node_.Transform()).x) * StageCoordinates::kHeight;
  // Depth scales around the point x = -ax, which maps to itself at any scale. With a centred
  // anchor ax is 0, so x = 100 at scale 0.5 gives 50.
  return s * (static_cast<float>(x) + ax) - ax;
}

float BustshotController::CalcPositionY(int y, int z) const {
  const float s = ScaleOf(z);
  const float ay = (0.5f - StageCoordinates::GetAnchor(node_.Transform()).y) * StageCoordinates::kHeight;
  // Script y grows downwards and node y upwards, hence the subtraction. With a centred anchor, y =
  // 100 at scale 0.5 gives -50.
  return ay - s * (static_cast<float>(y) + ay);
}

float BustshotController::CalcPivotX(int ox) const {
  const float width = node_.Transform().Size().x;
  // With no width there is nothing to divide by, so the current pivot stays.
  if (width == 0.0f) return node_.Transform().Pivot().x;
  // The offset counts from the left edge when isSprite is set, otherwise from the middle: at width
  // 400, ox = 100 gives 0.25 or 0.75.
  return static_cast<float>(ox) / width + (isSprite ? 0.0f : 0.5f);
}

float BustshotController::CalcPivotY(int oy) const {
  const float height = node_.Transform().Size().y;
  if (height == 0.0f) return node_.Transform().Pivot().y;
  // oy counts down from the top edge while the pivot counts up from the bottom: at height 800, oy
  // = 200 gives 0.75.
  return 1.0f - static_cast<float>(oy) / height;
}

void BustshotController::SetScale(int z) { transform().LocalScale(StageCoordinates::ScaleForDepth(z)); }
void BustshotController::SetRotation(float r) { Rotate({0.0f, 0.0f, r}); }

void BustshotController::SetPivotX(int ox) {
  const Engine::Vector2 pivot = transform().Pivot();
  transform().Pivot({CalcPivotX(ox), pivot.y});
}

void BustshotController::SetPivotY(int oy) {
  const Engine::Vector2 pivot = transform().Pivot();
  transform().Pivot({pivot.x, CalcPivotY(oy)});
}

void BustshotController::SetPositionX(int x, int z) {
  Engine::Vector3 position = transform().LocalPosition();
  position.x = CalcPositionX(x, z);
  transform().LocalPosition(position);
}

void BustshotController::SetPositionY(int y, int z) {
  Engine::Vector3 position = transform().LocalPosition();
  position.y = CalcPositionY(y, z);
  transform().LocalPosition(position);
}

// The exact inverse of CalcPositionX/Y at the saved depth, rounded, so that a sprite placed at
// (x, y) reads back as (x, y) whatever its pivot and whatever the float error of its scale.
int BustshotController::GetPositionX() const {
  const float s = SafeScale(ScaleOf(SavedDepth()));
  const float ax = (0.5f - StageCoordinates::GetAnchor(node_.Transform()).x) * StageCoordinates::kHeight;
  // Reads the saved position, so during a motion whose end was saved this tells where the sprite
  // is going, not where it is. With a centred anchor, a saved 50 at scale 0.5 reads back as 100.
  return Truncate(std::round((static_cast<double>(lastPosition.x) + ax) / s - ax));
}

int BustshotController::GetPositionY() const {
  const float s = SafeScale(ScaleOf(SavedDepth()));
  const float ay = (0.5f - StageCoordinates::GetAnchor(node_.Transform()).y) * StageCoordinates::kHeight;
  return Truncate(std::round((ay - static_cast<double>(lastPosition.y)) / s - ay));
}

int BustshotController::PosX() const { return Truncate(node_.Transform().LocalPosition().x); }

void BustshotController::PosX(int value) {
  Engine::Vector3 position = transform().LocalPosition();
  position.x = static_cast<float>(value);
  transform().LocalPosition(position);
}

int BustshotController::PosY() const { return -Truncate(node_.Transform().LocalPosition().y); }

void BustshotController::PosY(int value) {
  Engine::Vector3 position = transform().LocalPosition();
  position.y = static_cast<float>(value);
  transform().LocalPosition(position);
}

int BustshotController::GetWidth() const {
  for (const auto& tex : Textures) {
    // The lowest layer that has a texture decides the size. A width of 512 at an asset scale of
    // 1.5 gives 768; with no texture at all the result is 0.
    if (tex) return Truncate(static_cast<double>(tex->size.width) * env_.assetScale);
  }
  return 0;
}

int BustshotController::GetHeight() const {
  for (const auto& tex : Textures) {
    if (tex) return Truncate(static_cast<double>(tex->size.height) * env_.assetScale);
  }
  return 0;
}

Engine::Vector2 BustshotController::GetSize() const {
  const Engine::Vector3 scale = node_.Transform().LocalScale();
  const Engine::Vector2 size = node_.Transform().Size();
  return {size.x * scale.x, size.y * scale.y};
}

// Depth is not stored on its own but recovered from lastScale, so writing lastScale also changes
// the depth used by GetPositionX, GetPositionY and StartState.
int BustshotController::SavedDepth() const { return StageCoordinates::DepthOf(lastScale); }

Engine::Vector2 BustshotController::RestingPivot() const {
  // The pivot rests in the centre when isSprite is set, otherwise at the middle of the bottom
  // edge.
  return isSprite ? Engine::Vector2{0.5f, 0.5f} : Engine::Vector2{0.5f, 0.0f};
}

// ---- Saved state -----------------------------------------------------------------------------

void BustshotController::SaveState() {
  lastPivot = node_.Transform().Pivot();
  lastScale = node_.Transform().LocalScale();
  lastPosition = node_.Transform().LocalPosition();
  lastRotation = rotate_;
}

Transition::Control BustshotController::StartState() const {
  Transition::Control start;
  start.position = lastPosition;
  start.z = SavedDepth();
  start.rotation = lastRotation.z;
  // Position, depth and rotation come from the saved state, but alpha is fixed at 1 and does not
  // follow the sprite's current fade.
  start.alpha = 1.0f;
  start.size = node_.Transform().Size();
  return start;
}

void BustshotController::SaveState(const Transition::Control& route) { SaveState(std::vector{route}); }

void BustshotController::SaveState(const std::vector<Transition::Control>& routes) {
  // The chain starts from the live node, so a motion still under way must be settled first, or its
  // halfway placement becomes the starting point. An empty list saves just the node.
  SaveState();
  const Engine::Vector2 anchor = StageCoordinates::GetAnchor(node_.Transform());
  for (const Transition::Control& route : routes) {
    // Rebuilt on each turn, so every route starts where the one before it ended. As a snapshot it
    // also keeps the new lastScale from affecting the position worked out in the same turn. The
    // progress of 1 asks for the end of the route.
    const Transition::Control start = StartState();
    lastScale = Transition::ApplyToScale(start, route, 1.0f);
    lastPosition = Transition::ApplyToPosition(start, route, lastPivot, anchor, 1.0f);
    lastRotation = Transition::ApplyToRotation(start, route, 1.0f);
  }
}

void BustshotController::LoadState() {
  // Alpha and size are not part of the saved state and stay as they are.
  transform().Pivot(lastPivot);
  transform().LocalScale(lastScale);
  transform().LocalPosition(lastPosition);
  Rotate(lastRotation);
}

// The frame animation in animationEvent and the cross-fade are not among these handles, so they
// are not cancelled here.
void BustshotController::StopEvent(bool load) {
  // Each handle is moved out before it is cancelled: its end action may start a new motion.
  for (Handle* handle : {&lastEvent, &movementEvent, &scrollEvent, &changeLayersEvent}) {
    Handle running = std::move(*handle);
    *handle = Handle();
    running.Dispose();
  }
  // Loading comes after all the cancelling, so the saved placement wins over whatever the end
  // actions did to the node.
  if (load) LoadState();
}

void BustshotController::LastEventSkip() {
  Handle running = std::move(lastEvent);
  // The member is emptied first, so MovingByLastEvent is already false while the end action runs.
  // Unlike StopEvent, this does not load the saved state.
  lastEvent = Handle();
  running.Dispose();
}

// ---- Message hooks ---------------------------------------------------------------------------

void BustshotController::OnMessageShow() {
  if (!isAsync) return;
  // Cleared even when no show is pending, so the next message returns at the first check.
  isAsync = false;
  if (!showEvent) return;
  SetObjectActive(true);
  Transition::Progress stream = std::move(*showEvent);
  // Moving out of an optional leaves it engaged, so it is reset explicitly, and before
  // subscribing, so that the same show cannot be started twice.
  showEvent.reset();
  stream.Subscribe();
}

void BustshotController::OnMessageNext() {
  Handle running = std::move(changeLayersEvent);
  changeLayersEvent = Handle();
  // Cutting the changes short runs the end action set in ChangeLayersAtIntervals, which puts up
  // the last set of layers at once.
  running.Dispose();
}

}  // namespace ADV::Stage
