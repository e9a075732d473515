// A canonical text of the part of a graph that its root reaches, independent of the order of
// the objects in memory, so that a graph and its written-and-read copy can be compared.
#pragma once

#include <map>
#include <string>

#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Nrbf::Testing {

inline std::string GraphText(const Graph& graph) {
  std::map<std::uint32_t, int> seen;
  std::string out;
  auto value = [&](auto& self, const Value& v) -> void {
    switch (v.kind) {
      case Value::Kind::Null: out += "null"; return;
      case Value::Kind::Primitive:
        out += "p" + std::to_string(static_cast<int>(v.primitive)) + ":" +
               (v.primitive == PrimitiveType::Decimal ? graph.strings[v.index] : std::to_string(v.bits));
        return;
      case Value::Kind::String: out += "\"" + graph.strings[v.index] + "\""; return;
      case Value::Kind::Object: break;
    }
    const auto [it, added] = seen.emplace(v.index, static_cast<int>(seen.size()));
    out += "#" + std::to_string(it->second);
    if (!added) return;
    const Object& o = graph.objects[v.index];
    out += o.inlineValue ? "inline " : " ";
    if (o.kind == Object::Kind::Class) {
      out += o.classInfo->name + "@" + o.classInfo->library + "{";
      for (std::size_t i = 0; i < o.values.size(); ++i) {
        out += o.classInfo->memberNames[i];
        if (!o.classInfo->memberTypes.empty()) {
          const auto& t = o.classInfo->memberTypes[i];
          out += "/" + std::to_string(static_cast<int>(t.binaryType)) + "." + std::to_string(static_cast<int>(t.primitive)) +
                 t.className + "@" + t.library;
        }
        out += "=";
        self(self, o.values[i]);
        out += ";";
      }
    } else {
      const auto& t = o.elementType;
      out += "array" + std::to_string(static_cast<int>(t.binaryType)) + "." + std::to_string(static_cast<int>(t.primitive)) +
             t.className + "@" + t.library + "[";
      for (const auto length : o.lengths) out += std::to_string(length) + ",";
      out += "]{";
      for (const auto& element : o.values) {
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
