// The records of the binary format, appended to one buffer. The writer of object graphs and
// the save encoder both build on it, so that both follow one set of rules: ids are handed out
// in the order asked for, and a class layout, a library and a string is written once and
// referenced from then on. Layouts and element types are known by small keys of the caller.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persist/nrbf/id_map.h"
#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Nrbf {

class RecordWriter {
 public:
  explicit RecordWriter(std::size_t expectedBytes);

  std::int32_t NewId() { return nextId_++; }
  std::int32_t PeekId() const { return nextId_; }  // the id NewId gives next
  std::int32_t NewInlineId() { return nextInlineId_--; }

  void Header(std::int32_t rootId);
  // The MessageEnd record, and the file.
  std::vector<std::uint8_t> Finish() &&;

  // The libraries that a record of layout `key` names, in front of the first such record.
  void LayoutLibraries(std::uint32_t key, const ClassInfo& info) {
    if (key >= layoutsScanned_.size() || layoutsScanned_[key] == 0) ScanLayout(key, info);
  }
  void ElementLibrary(std::uint32_t key, const MemberType& element) {
    if (key >= elementsScanned_.size() || elementsScanned_[key] == 0) ScanElement(key, element);
  }

  // A class object's record up to its members: the layout the first time, then its id.
  void ClassStart(std::uint32_t key, const ClassInfo& info, std::int32_t id) {
    if (key >= layoutIds_.size() || layoutIds_[key] == 0) return ClassHeader(key, info, id);  // no record has id 0
    std::uint8_t* at = Take(9);
    at[0] = kClassWithId;
    Store32(at + 1, id);
    Store32(at + 5, layoutIds_[key]);
  }
  // An array's record up to its elements; true when the elements follow as bare primitives.
  bool ArrayStart(std::uint32_t elementKey, const MemberType& element, std::span<const std::int32_t> lengths,
                  std::int32_t id);

  // A primitive where the member or element type already says what it is.
  void Bare(PrimitiveType type, std::uint64_t bits, std::string_view decimal = "0");
  void Int32(std::int32_t value) { Store32(Take(4), value); }
  void Boolean(bool value) { U8(value ? 1 : 0); }
  void TypedPrimitive(PrimitiveType type, std::uint64_t bits, std::string_view decimal = "0");
  void Null() { U8(kObjectNull); }
  void Nulls(std::size_t run);  // a run of null elements
  void Reference(std::int32_t id) {
    std::uint8_t* at = Take(5);
    at[0] = kMemberReference;
    Store32(at + 1, id);
  }
  void String(std::string_view text);

 private:
  // Record type tags of record_type.h that the inline paths write.
  static constexpr std::uint8_t kClassWithId = 1, kMemberReference = 9, kObjectNull = 10;

  static void Store32(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(at, &bits, 4);
    } else {
      for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
  }
  std::uint8_t* Take(std::size_t count) {
    if (count > bytes_.size() - size_) Grow(count);
    std::uint8_t* at = bytes_.data() + size_;
    size_ += count;
    return at;
  }
  void Grow(std::size_t count);
  void U8(std::uint8_t v) { *Take(1) = v; }
  void UInt(std::uint64_t v, std::size_t size) {
    std::uint8_t* at = Take(size);
    for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void I32(std::int32_t v) { Store32(Take(4), v); }
  void Text(std::string_view text);
  void Library(const std::string& name);
  void ScanLayout(std::uint32_t key, const ClassInfo& info);
  void ScanElement(std::uint32_t key, const MemberType& element);
  void ClassHeader(std::uint32_t key, const ClassInfo& info, std::int32_t id);
  void AdditionalInfo(const MemberType& type, std::int32_t libraryId);
  static void Mark(std::vector<std::uint8_t>& flags, std::uint32_t key);

  // Reserved for the expected size and opened a step at a time: zeroing all of it at once
  // would cost about as much as writing it. Past the reserve it doubles, so that a large file
  // is copied about once.
  std::vector<std::uint8_t> bytes_;
  std::size_t size_ = 0;
  std::int32_t nextId_ = 1;
  std::int32_t nextInlineId_ = -1;
  std::vector<std::int32_t> layoutIds_;  // by layout key: the id of the record that wrote it
  std::vector<std::string> elementTypeBytes_;  // by element key: the type tag and its extra information
  std::vector<std::uint8_t> layoutsScanned_;
  std::vector<std::uint8_t> elementsScanned_;
  IdMap<std::string_view> stringIds_;  // views of strings the caller keeps
  std::unordered_map<std::string, std::int32_t> libraryIds_;
};

}  // namespace ADV::Nrbf
