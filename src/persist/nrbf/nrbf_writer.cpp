#include "persist/nrbf/nrbf_writer.h"

#include "persist/nrbf/record_writer.h"

namespace ADV::Nrbf {
namespace {

// The graph's objects in the order of their first reference from the root, each record's
// libraries in front of it. Layouts are known by their class index, element types by theirs.
class Emitter {
 public:
  explicit Emitter(const Graph& graph)
      : graph_(graph), out_(graph.values.size() * 4 + graph.text.size()), objectIds_(graph.objects.size(), 0),
        open_(graph.objects.size(), 0), scanned_(graph.objects.size(), 0) {}

  std::vector<std::uint8_t> Run() {
    out_.Header(graph_.root.kind == Value::Kind::Object ? IdOf(graph_.root.index) : 1);
    if (graph_.root.kind == Value::Kind::String) {
      out_.String(graph_.StringOf(graph_.root));
    } else if (graph_.root.kind == Value::Kind::Object) {
      for (std::size_t next = 0; next < queue_.size(); ++next) {
        Libraries(queue_[next]);
        Object(queue_[next], objectIds_[queue_[next]]);
      }
    }
    return std::move(out_).Finish();
  }

 private:
  // The id of a referenced object, queueing it to be written the first time.
  std::int32_t IdOf(std::uint32_t index) {
    if (objectIds_[index] == 0) {
      objectIds_[index] = out_.NewId();
      queue_.push_back(index);
    }
    return objectIds_[index];
  }

  // Every library that the record of `index` (and what it holds inline) names must already
  // stand in the file, so they go in front of it.
  void Libraries(std::uint32_t index) {
    if (scanned_[index]) return;
    scanned_[index] = 1;
    const auto& object = graph_.objects[index];
    if (object.kind == Object::Kind::Array) {
      out_.ElementLibrary(object.type, graph_.ElementTypeOf(object));
    } else {
      out_.LayoutLibraries(object.type, graph_.ClassOf(object));
    }
    for (const auto& value : graph_.ValuesOf(object)) {
      if (value.kind == Value::Kind::Object && graph_.objects[value.index].inlineValue) Libraries(value.index);
    }
  }

  void Object(std::uint32_t index, std::int32_t id) {
    const auto& object = graph_.objects[index];
    open_[index] = 1;
    if (object.kind == Object::Kind::Array) {
      Array(object, id);
    } else {
      Class(object, id);
    }
    open_[index] = 0;
  }

  void Class(const Nrbf::Object& object, std::int32_t id) {
    const ClassInfo& info = graph_.ClassOf(object);
    out_.ClassStart(object.type, info, id);
    const auto values = graph_.ValuesOf(object);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i < info.memberTypes.size() && info.memberTypes[i].binaryType == BinaryType::Primitive) {
        Bare(info.memberTypes[i].primitive, values[i]);
      } else {
        ValueRecord(values[i]);
      }
    }
  }

  // A slot that holds no primitive of its type is written as zero.
  void Bare(PrimitiveType type, const Value& value) {
    const bool primitive = value.kind == Value::Kind::Primitive;
    const bool decimal = primitive && value.primitive == PrimitiveType::Decimal;
    out_.Bare(type, primitive && !decimal ? graph_.BitsOf(value) : 0,
              type == PrimitiveType::Decimal && decimal ? graph_.StringOf(value) : "0");
  }

  void ValueRecord(const Value& value) {
    switch (value.kind) {
      case Value::Kind::Null:
        out_.Null();
        return;
      case Value::Kind::Primitive:
        if (value.primitive == PrimitiveType::Decimal) {
          out_.TypedPrimitive(value.primitive, 0, graph_.StringOf(value));
        } else {
          out_.TypedPrimitive(value.primitive, graph_.BitsOf(value));
        }
        return;
      case Value::Kind::String:
        out_.String(graph_.StringOf(value));
        return;
      case Value::Kind::Object:
        break;
    }
    // A value type is written in place, unless it holds itself: then it is referenced.
    if (graph_.objects[value.index].inlineValue && !open_[value.index]) {
      Object(value.index, out_.NewInlineId());
      return;
    }
    out_.Reference(IdOf(value.index));
  }

  void Array(const Nrbf::Object& object, std::int32_t id) {
    const MemberType& element = graph_.ElementTypeOf(object);
    const auto values = graph_.ValuesOf(object);
    if (out_.ArrayStart(object.type, element, graph_.LengthsOf(object), id)) {
      for (const Value& value : values) Bare(element.primitive, value);
      return;
    }
    // Runs of nulls are folded into one record.
    for (std::size_t i = 0; i < values.size();) {
      if (!values[i].IsNull()) {
        ValueRecord(values[i++]);
        continue;
      }
      std::size_t run = 1;
      while (i + run < values.size() && values[i + run].IsNull()) ++run;
      i += run;
      out_.Nulls(run);
    }
  }

  const Graph& graph_;
  RecordWriter out_;
  std::vector<std::int32_t> objectIds_;
  std::vector<std::uint8_t> open_;
  std::vector<std::uint8_t> scanned_;
  std::vector<std::uint32_t> queue_;
};

}  // namespace

std::vector<std::uint8_t> Write(const Graph& graph) { return Emitter(graph).Run(); }

}  // namespace ADV::Nrbf
