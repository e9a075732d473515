#include "persist/nrbf/nrbf_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "persist/nrbf/record_type.h"

namespace ADV::Nrbf {
namespace {

// The file being written. Fields are appended in place; growing by doubling keeps a large
// file from being copied more than about once.
class ByteSink {
 public:
  explicit ByteSink(std::size_t expected) { bytes_.resize(std::max<std::size_t>(expected, 64)); }

  std::uint8_t* Take(std::size_t count) {
    if (count > bytes_.size() - size_) bytes_.resize(std::max(bytes_.size() * 2, size_ + count));
    std::uint8_t* at = bytes_.data() + size_;
    size_ += count;
    return at;
  }

  std::vector<std::uint8_t> Finish() && {
    bytes_.resize(size_);
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t size_ = 0;
};

class Emitter {
 public:
  explicit Emitter(const Graph& graph)
      : graph_(graph), out_(graph.values.size() * 4 + graph.text.size()), objectIds_(graph.objects.size(), 0),
        open_(graph.objects.size(), 0), scanned_(graph.objects.size(), 0), classIds_(graph.classes.size(), 0),
        classScanned_(graph.classes.size(), 0), typeScanned_(graph.types.size(), 0),
        typeLibraryIds_(graph.types.size(), 0) {}

  std::vector<std::uint8_t> Run() {
    Header();
    if (graph_.root.kind == Value::Kind::String) {
      String(graph_.root.index);
    } else if (graph_.root.kind == Value::Kind::Object) {
      for (std::size_t next = 0; next < queue_.size(); ++next) {
        Libraries(queue_[next]);
        Object(queue_[next], objectIds_[queue_[next]]);
      }
    }
    Record(RecordType::MessageEnd);
    return std::move(out_).Finish();
  }

 private:
  void U8(std::uint8_t v) { *out_.Take(1) = v; }
  void Record(RecordType type) { U8(static_cast<std::uint8_t>(type)); }
  void UInt(std::uint64_t v, std::size_t size) {
    std::uint8_t* at = out_.Take(size);
    for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void I32(std::int32_t v) { UInt(static_cast<std::uint32_t>(v), 4); }
  void Text(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
      const auto low = static_cast<std::uint8_t>(length & 0x7F);
      length >>= 7;
      U8(length != 0 ? static_cast<std::uint8_t>(low | 0x80) : low);
    } while (length != 0);
    if (!text.empty()) std::memcpy(out_.Take(text.size()), text.data(), text.size());
  }

  void Header() {
    std::int32_t rootId = 1;
    if (graph_.root.kind == Value::Kind::Object) rootId = IdOf(graph_.root.index);
    Record(RecordType::SerializedStreamHeader);
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
  }

  // The id of a referenced object, queueing it to be written the first time.
  std::int32_t IdOf(std::uint32_t index) {
    if (objectIds_[index] == 0) {
      objectIds_[index] = nextId_++;
      queue_.push_back(index);
    }
    return objectIds_[index];
  }

  // Every library that the record of `index` (and what it holds inline) names must already
  // stand in the file, so they go in front of it. A library named once is known from then on,
  // so each layout and element type is looked at once.
  void Libraries(std::uint32_t index) {
    if (scanned_[index]) return;
    scanned_[index] = 1;
    const auto& object = graph_.objects[index];
    if (object.kind == Object::Kind::Array) {
      if (!typeScanned_[object.type]) {
        typeScanned_[object.type] = 1;
        Library(graph_.ElementTypeOf(object).library);
      }
    } else if (!classScanned_[object.type]) {
      classScanned_[object.type] = 1;
      const ClassInfo& info = graph_.ClassOf(object);
      Library(info.library);
      for (const auto& type : info.memberTypes) Library(type.library);
    }
    for (const auto& value : graph_.ValuesOf(object)) {
      if (value.kind == Value::Kind::Object && graph_.objects[value.index].inlineValue) Libraries(value.index);
    }
  }

  void Library(const std::string& name) {
    if (name.empty() || libraryIds_.contains(name)) return;
    const std::int32_t id = nextId_++;
    libraryIds_.emplace(name, id);
    Record(RecordType::BinaryLibrary);
    I32(id);
    Text(name);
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
    if (classIds_[object.type] != 0) {
      Record(RecordType::ClassWithId);
      I32(id);
      I32(classIds_[object.type]);
    } else {
      classIds_[object.type] = id;
      ClassHeader(info, id);
    }
    const auto values = graph_.ValuesOf(object);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i < info.memberTypes.size() && info.memberTypes[i].binaryType == BinaryType::Primitive) {
        Primitive(info.memberTypes[i].primitive, values[i]);
      } else {
        ValueRecord(values[i]);
      }
    }
  }

  void ClassHeader(const ClassInfo& info, std::int32_t id) {
    const bool typed = !info.memberTypes.empty() || info.memberNames.empty();
    const bool system = info.library.empty();
    Record(system ? (typed ? RecordType::SystemClassWithMembersAndTypes : RecordType::SystemClassWithMembers)
                  : (typed ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers));
    I32(id);
    Text(info.name);
    I32(static_cast<std::int32_t>(info.memberNames.size()));
    for (const auto& name : info.memberNames) Text(name);
    if (typed) {
      for (const auto& type : info.memberTypes) U8(static_cast<std::uint8_t>(type.binaryType));
      for (const auto& type : info.memberTypes) {
        AdditionalInfo(type, type.binaryType == BinaryType::Class ? libraryIds_.at(type.library) : 0);
      }
    }
    if (!system) I32(libraryIds_.at(info.library));
  }

  // `libraryId`: of the library of a Class type.
  void AdditionalInfo(const MemberType& type, std::int32_t libraryId) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<std::uint8_t>(type.primitive));
        break;
      case BinaryType::SystemClass:
        Text(type.className);
        break;
      case BinaryType::Class:
        Text(type.className);
        I32(libraryId);
        break;
      default:
        break;
    }
  }

  // A primitive written bare, where the member or element type already says what it is.
  void Primitive(PrimitiveType type, const Value& value) {
    if (type == PrimitiveType::Decimal) {
      Text(value.kind == Value::Kind::Primitive ? graph_.StringOf(value) : "0");
    } else if (type == PrimitiveType::Char) {
      const auto lead = static_cast<std::uint8_t>(value.bits);
      UInt(value.bits, lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
    } else {
      UInt(value.bits, FixedPrimitiveSize(static_cast<std::uint8_t>(type)));
    }
  }

  void ValueRecord(const Value& value) {
    switch (value.kind) {
      case Value::Kind::Null:
        Record(RecordType::ObjectNull);
        return;
      case Value::Kind::Primitive:
        Record(RecordType::MemberPrimitiveTyped);
        U8(static_cast<std::uint8_t>(value.primitive));
        Primitive(value.primitive, value);
        return;
      case Value::Kind::String:
        String(value.index);
        return;
      case Value::Kind::Object:
        break;
    }
    // A value type is written in place, unless it holds itself: then it is referenced.
    if (graph_.objects[value.index].inlineValue && !open_[value.index]) {
      Object(value.index, nextInlineId_--);
      return;
    }
    Record(RecordType::MemberReference);
    I32(IdOf(value.index));
  }

  void String(std::uint32_t index) {
    const std::string_view text = graph_.StringOf(Value{Value::Kind::String, PrimitiveType::String, index, 0});
    const auto [it, added] = stringIds_.emplace(text, nextId_);
    if (!added) {
      Record(RecordType::MemberReference);
      I32(it->second);
      return;
    }
    Record(RecordType::BinaryObjectString);
    I32(nextId_++);
    Text(text);
  }

  void Array(const Nrbf::Object& object, std::int32_t id) {
    const MemberType& element = graph_.ElementTypeOf(object);
    const auto lengths = graph_.LengthsOf(object);
    const auto values = graph_.ValuesOf(object);
    const bool single = lengths.size() == 1;
    const auto length = single ? lengths[0] : 0;
    if (single && element.binaryType == BinaryType::Primitive) {
      Record(RecordType::ArraySinglePrimitive);
      I32(id);
      I32(length);
      U8(static_cast<std::uint8_t>(element.primitive));
      for (const Value& value : values) Primitive(element.primitive, value);
      return;
    }
    if (single && (element.binaryType == BinaryType::String || element.binaryType == BinaryType::Object)) {
      Record(element.binaryType == BinaryType::String ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
      I32(id);
      I32(length);
    } else {
      Record(RecordType::BinaryArray);
      I32(id);
      U8(single ? 0 : 2);  // single or rectangular
      I32(static_cast<std::int32_t>(lengths.size()));
      for (const auto dimension : lengths) I32(dimension);
      U8(static_cast<std::uint8_t>(element.binaryType));
      AdditionalInfo(element, ElementLibraryId(object.type));
      if (element.binaryType == BinaryType::Primitive) {
        for (const Value& value : values) Primitive(element.primitive, value);
        return;
      }
    }
    Elements(values);
  }

  // The id of the library of element type `type` when it is a Class; looked up once per type.
  std::int32_t ElementLibraryId(std::uint32_t type) {
    const MemberType& element = graph_.types[type];
    if (element.binaryType != BinaryType::Class) return 0;
    if (typeLibraryIds_[type] == 0) typeLibraryIds_[type] = libraryIds_.at(element.library);
    return typeLibraryIds_[type];
  }

  // Array elements, with runs of nulls folded into one record.
  void Elements(std::span<const Value> values) {
    for (std::size_t i = 0; i < values.size();) {
      if (!values[i].IsNull()) {
        ValueRecord(values[i++]);
        continue;
      }
      std::size_t run = 1;
      while (i + run < values.size() && values[i + run].IsNull()) ++run;
      i += run;
      if (run == 1) {
        Record(RecordType::ObjectNull);
      } else if (run < 256) {
        Record(RecordType::ObjectNullMultiple256);
        U8(static_cast<std::uint8_t>(run));
      } else {
        Record(RecordType::ObjectNullMultiple);
        I32(static_cast<std::int32_t>(run));
      }
    }
  }

  const Graph& graph_;
  ByteSink out_;
  std::vector<std::int32_t> objectIds_;
  std::vector<std::uint8_t> open_;
  std::vector<std::uint8_t> scanned_;
  std::vector<std::int32_t> classIds_;  // the id of the object written with the layout, by class
  std::vector<std::uint8_t> classScanned_;
  std::vector<std::uint8_t> typeScanned_;
  std::vector<std::int32_t> typeLibraryIds_;
  std::vector<std::uint32_t> queue_;
  std::unordered_map<std::string_view, std::int32_t> stringIds_;
  std::unordered_map<std::string, std::int32_t> libraryIds_;
  std::int32_t nextId_ = 1;
  std::int32_t nextInlineId_ = -1;
};

}  // namespace

std::vector<std::uint8_t> Write(const Graph& graph) { return Emitter(graph).Run(); }

}  // namespace ADV::Nrbf
