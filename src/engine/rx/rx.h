// The whole event-stream library in one include: streams and their operators, subjects, the
// clock-free sources, the frame-driven sources and the combining operators.
#pragma once

#include "engine/rx/combine_operators.h"
#include "engine/rx/frame_sources.h"
#include "engine/rx/observable.h"
#include "engine/rx/sources.h"
#include "engine/rx/subject.h"
