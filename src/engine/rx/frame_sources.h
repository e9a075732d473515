// Streams driven by the frame loop, in game time. Nothing here fires inside the frame (or the
// Subscribe call) in which it was subscribed: the earliest delivery is the next frame.
#pragma once

#include <cstdint>

#include "engine/loop/frame_loop.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace Engine::Rx {

// One Unit at the first frame whose time is at least (time at subscription + seconds), then the
// end. A delay of 0 or less fires at the next frame. Timers fire after the frame's updates.
Observable<Unit> Timer(FrameLoop& loop, double seconds);
// Ticks 0, 1, 2 … : the first at the first frame at least `dueSeconds` after subscription, then
// every `periodSeconds`, at most one per frame (a period shorter than a frame ticks every frame).
// Never ends by itself.
Observable<std::int64_t> Timer(FrameLoop& loop, double dueSeconds, double periodSeconds);
// The frame time of every frame after subscription, during the frame's updates.
Observable<double> EveryUpdate(FrameLoop& loop);

}  // namespace Engine::Rx
