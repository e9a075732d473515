// A canonical text of the part of a graph that its root reaches, independent of the order of
// the objects in memory, so that a graph and its written-and-read copy can be compared.
#pragma once

#include <map>
#include <string>

#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Nrbf::Testing {

// Walks the graph depth first from the root and numbers each object when it is first met. A later
// meeting prints the number alone, which shows sharing and also ends the walk on a cycle.
inline std::string GraphText(const Graph& graph) {
  std::map<std::uint32_t, int> seen;
  std::string out;
  // A lambda cannot name itself, so it is passed in as `self` to recurse.
  auto value = [&](auto& self, const Value& v) -> void {
    switch (v.kind) {
      case Value::Kind::Null: out += "null"; return;
      case Value::Kind::Primitive:
        // Primitives are printed by their raw bits, so even floating point values must match
        // exactly; a Decimal is kept as text.
        out += "p" + std::to_string(static_cast<int>(v.primitive)) + ":" +
               (v.primitive == PrimitiveType::Decimal ? std::string(graph.StringOf(v)) : std::to_string(graph.BitsOf(v)));
        return;
      case Value::Kind::String: out += "\"" + std::string(graph.StringOf(v)) + "\""; return;
      case Value::Kind::Object: break;
    }
    // The number comes from the order of visits, not from the pool: an object at index 5 that is
    // met first prints as #0.
    const auto [it, added] = seen.emplace(v.index, static_cast<int>(seen.size()));
    out += "#" + std::to_string(it->second);
    if (!added) return;
    const Object& o = graph.objects[v.index];
    out += o.inlineValue ? "inline " : " ";
    const auto values = graph.ValuesOf(o);
    if (o.kind == Object::Kind::Class) {
      const ClassInfo& info = graph.ClassOf(o);
      out += info.name + "@" + info.library + "{";
      for (std::size_t i = 0; i < values.size(); ++i) {
        out += info.memberNames[i];
        if (!info.memberTypes.empty()) {
          const auto& t = info.memberTypes[i];
          out += "/" + std::to_string(static_cast<int>(t.binaryType)) + "." + std::to_string(static_cast<int>(t.primitive)) +
                 t.className + "@" + t.library;
        }
        out += "=";
        self(self, values[i]);
        out += ";";
      }
    } else {
      const auto& t = graph.ElementTypeOf(o);
      out += "array" + std::to_string(static_cast<int>(t.binaryType)) + "." + std::to_string(static_cast<int>(t.primitive)) +
             t.className + "@" + t.library + "[";
      // The lengths tell a 2 by 3 array from a flat one of six, whose values would print alike.
      for (const auto length : graph.LengthsOf(o)) out += std::to_string(length) + ",";
      out += "]{";
      for (const auto& element : values) {
        self(self, element);
        out += ";";
      }
    }
    out += "}";
  };
  value(value, graph.root);
  return out;
}

}  // namespace ADV::Nrbf::Testing
