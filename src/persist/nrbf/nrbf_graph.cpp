#include "persist/nrbf/nrbf_graph.h"

#include <utility>

namespace ADV::Nrbf {

int ClassInfo::MemberIndex(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return static_cast<int>(i);
  }
  return -1;
}

Value Graph::AddString(std::string text) {
  strings.push_back(std::move(text));
  return {Value::Kind::String, PrimitiveType::String, static_cast<std::uint32_t>(strings.size() - 1), 0};
}

Value Graph::AddObject(Object object) {
  objects.push_back(std::move(object));
  return Value::ObjectAt(static_cast<std::uint32_t>(objects.size() - 1));
}

}  // namespace ADV::Nrbf
