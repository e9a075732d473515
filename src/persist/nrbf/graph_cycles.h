// Whether the objects of a graph refer to each other in a cycle. Save files never hold one,
// and a writer that follows references would go round it for ever, so the reader refuses
// them. The walk keeps its own stack, so that a long chain cannot exhaust the thread's.
#pragma once

#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Nrbf {

bool HoldsCycle(const Graph& graph);

}  // namespace ADV::Nrbf
