#include "persist/nrbf/graph_cycles.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ADV::Nrbf {
namespace {

// The reader makes an object before the records nested in it and before the objects it
// refers to further on, so those all come later in the graph, and a path that only goes to
// later objects never comes back. A cycle needs a reference back to an object that itself
// refers to objects; save files refer back only to their comparers, which hold nothing.
bool MayHoldCycle(const Graph& graph) {
  for (std::uint32_t index = 0; index < graph.objects.size(); ++index) {
    for (const Value& value : graph.ValuesOf(graph.objects[index])) {
      if (value.kind != Value::Kind::Object || value.index > index) continue;
      for (const Value& held : graph.ValuesOf(graph.objects[value.index])) {
        if (held.kind == Value::Kind::Object) return true;
      }
    }
  }
  return false;
}

}  // namespace

bool HoldsCycle(const Graph& graph) {
  if (!MayHoldCycle(graph)) return false;
  enum : std::uint8_t { kNew, kOpen, kDone };
  std::vector<std::uint8_t> state(graph.objects.size(), kNew);
  std::vector<std::pair<std::uint32_t, std::size_t>> stack;
  for (std::uint32_t start = 0; start < graph.objects.size(); ++start) {
    if (state[start] != kNew) continue;
    stack.emplace_back(start, 0);
    state[start] = kOpen;
    while (!stack.empty()) {
      auto& [index, next] = stack.back();
      const auto values = graph.ValuesOf(graph.objects[index]);
      if (next == values.size()) {
        state[index] = kDone;
        stack.pop_back();
        continue;
      }
      const Value& value = values[next++];
      if (value.kind != Value::Kind::Object) continue;
      if (state[value.index] == kOpen) return true;
      if (state[value.index] == kNew) {
        state[value.index] = kOpen;
        stack.emplace_back(value.index, 0);
      }
    }
  }
  return false;
}

}  // namespace ADV::Nrbf
