// Writes a Graph as a .NET binary-serialized object graph. The root comes first and every
// object reachable from it follows once, referenced wherever it is used again; class layouts
// and libraries are written once each, and equal strings are written once and referenced.
#pragma once

#include <cstdint>
#include <vector>

#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Nrbf {

// The graph must be well formed: indices in range, a class object's values matching its
// members. Objects that nothing reachable from the root uses are left out.
std::vector<std::uint8_t> Write(const Graph& graph);

}  // namespace ADV::Nrbf
