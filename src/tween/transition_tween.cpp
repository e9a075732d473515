#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "engine/rx/sources.h"
#include "tween/transition.h"

namespace {

using ADV::Stage::TweenHost;
using Engine::Rx::ObserverPtr;
using Engine::Rx::Subscription;

struct TweenCurve {
  float duration;
  Transition::EaseType type;
  std::int32_t param;
};

class TweenSink final : public Engine::Rx::Detail::OperatorSink<double, float> {
 public:
  TweenSink(ObserverPtr<float> downstream, const TweenHost& host, TweenCurve curve)
      : OperatorSink(std::move(downstream)), host_(host), curve_(curve) {}

  // Only the host's own update stream calls this, and that stream ends (stopping its delivery)
  // before the host is destroyed, so the host is always there to ask.
  void OnNext(const double& frameTime) override {
    if (IsDisposed()) return;
    if (!host_.IsActiveAndEnabled()) {
      Complete();
      return;
    }
    if (!started_) {
      started_ = true;
      startTime_ = frameTime;
    }
    const double elapsed = frameTime - startTime_;
    const double duration = curve_.duration;
    // Frame times are sums of sixtieths; the tolerance keeps a frame that lands on the end inside.
    if (elapsed > duration + Engine::FrameLoop::kTimeTolerance) {
      Complete();
      return;
    }
    Emit(Transition::Ease(static_cast<float>(std::min(elapsed, duration)), curve_.duration, curve_.type, curve_.param));
  }

 private:
  const TweenHost& host_;
  TweenCurve curve_;
  bool started_ = false;
  double startTime_ = 0.0;
};

class TweenSource final : public Engine::Rx::Source<float> {
 public:
  TweenSource(Engine::CheckedPtr<const TweenHost> host, TweenCurve curve) : host_(std::move(host)), curve_(curve) {}

  Subscription Subscribe(const ObserverPtr<float>& observer) const override {
    const TweenHost* host = host_.Get();
    if (host == nullptr || host->IsDestroyed()) {
      observer->OnCompleted();
      return {};
    }
    auto sink = std::make_shared<TweenSink>(observer, *host, curve_);
    return Engine::Rx::Detail::Connect(sink, host->UpdateAsObservable());
  }

 private:
  Engine::CheckedPtr<const TweenHost> host_;
  TweenCurve curve_;
};

}  // namespace

Transition::Progress Transition::Tween(const TweenHost& host, float duration, EaseType easeType, std::int32_t param) {
  // Also catches a duration that is not a number, which would otherwise never end.
  if (!(duration >= std::numeric_limits<float>::min())) return Engine::Rx::Return(1.0f);
  Engine::CheckedPtr<const TweenHost> checked(&host, host.AliveToken());
  return Progress(std::make_shared<const TweenSource>(std::move(checked), TweenCurve{duration, easeType, param}));
}
