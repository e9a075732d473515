// Damaged and forged files: each gives a clear error and no graph, without reading past the
// end or allocating what a length claims before the bytes are there.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "persist/nrbf/nrbf_reader.h"

namespace ADV::Nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first. The cast to unsigned makes the shift work on the plain bit pattern,
// so -1 gives four 0xFF bytes.
void I32(Bytes& b, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
// The length is one byte, which the format reads as complete only below 128, because the high bit
// announces a further length byte. Keep test strings shorter than that.
void Str(Bytes& b, const std::string& s) {
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}
// Builds the 17 bytes that open a file: the record type, the root id, the header id -1, and the
// version as 1 and 0.
Bytes Header(std::int32_t root = 1) {
  Bytes b = {0x00};
  I32(b, root);
  I32(b, -1);
  I32(b, 1);
  I32(b, 0);
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A system class `id` with one member of type Object whose value follows as a record.
Bytes OneMemberClass(std::int32_t id) {
  Bytes b = {0x04};
  I32(b, id);
  Str(b, "Node");
  I32(b, 1);
  Str(b, "next");
  b.push_back(2);  // Object
  return b;
}
// A system class `id` with two members of type Object.
Bytes TwoMemberClass(std::int32_t id) {
  Bytes b = {0x04};
  I32(b, id);
  Str(b, "Pair");
  I32(b, 2);
  Str(b, "a");
  Str(b, "b");
  b.push_back(2);
  b.push_back(2);
  return b;
}
Bytes Ref(std::int32_t id) {
  Bytes b = {0x09};
  I32(b, id);
  return b;
}
Bytes StringRecord(std::int32_t id, const std::string& s) {
  Bytes b = {0x06};
  I32(b, id);
  Str(b, s);
  return b;
}
const Bytes kEnd = {0x0B};

// A file that cannot be opened gives an empty result, so the caller has to check the size.
Bytes Fixture(const char* name) {
  std::ifstream in(std::string(PERSIST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each round opens an array of one element whose element is the next array, and the innermost
// holds a null. The ids run from 1, so the root of the header is the outermost array.
Bytes NestedArrays(int depth) {
  Bytes b = Header();
  for (int i = 0; i < depth; ++i) {
    b.push_back(0x10);
    I32(b, i + 1);
    I32(b, 1);
  }
  b.push_back(0x0A);
  return b + kEnd;
}

struct Case {
  const char* name;
  Bytes bytes;
  const char* error;  // a part of the expected message
};

TEST(NrbfDamagedTest, ForgedFilesGiveAClearError) {
  // The length prefix carries seven bits a byte: four times 0xFF gives 28 set bits and 0x07 three
  // more, which makes 2^31 - 1. Only two bytes of text follow.
  Bytes twoGigString = Header() + Bytes{0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b'};
  // After 28 bits a positive int has room for three more, but the fifth byte here brings seven.
  Bytes hugePrefix = Header() + Bytes{0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
  Bytes twoGigInts = Header() + Bytes{0x0F, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x08, 1, 2, 3, 4};
  // One short record claims to cover every element with nulls, so comparing the length with the
  // bytes left would not do; the count of nulls needs its own limit.
  Bytes twoGigNulls = Header() + Bytes{0x10, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x0E, 0xFF, 0xFF, 0xFF, 0x7F} + kEnd;
  Bytes twoGigMembers = Header() + Bytes{0x04, 1, 0, 0, 0, 1, 'C', 0xFF, 0xFF, 0xFF, 0x7F};
  // In the case with two missing references, the header takes 17 bytes and the class record 20, so
  // the first reference starts at byte 37. It names object 8 and the second names 5, so an error
  // chosen by the lowest id would fail the test.
  const std::vector<Case> cases = {
      {"a string length of 2 GB", twoGigString, "runs past the end"},
      {"a length prefix longer than five bytes", hugePrefix, "too large"},
      {"a string past the end", Header() + StringRecord(1, "abcdef") + Bytes{}, "MessageEnd"},
      {"an int array of 2 GB", twoGigInts, "runs past the end"},
      {"2 GB of nulls", twoGigNulls, "more than"},
      {"a class of 2 G members", twoGigMembers, "declares"},
      {"more nulls than the array holds", Header() + Bytes{0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0D, 3} + kEnd, "overrun"},
      {"an object that refers to itself", Header() + OneMemberClass(1) + Ref(1) + kEnd, "cycle"},
      {"two objects that refer to each other",
       Header() + OneMemberClass(1) + Ref(2) + Bytes{0x01, 2, 0, 0, 0, 1, 0, 0, 0} + Ref(1) + kEnd, "cycle"},
      {"a reference to nothing", Header() + OneMemberClass(1) + Ref(7) + kEnd, "does not hold"},
      {"two references to nothing: the first is named, where it stands",
       Header() + TwoMemberClass(1) + Ref(8) + Ref(5) + kEnd, "at byte 37: a reference to object 8"},
      {"no header", Bytes{0x06, 1, 0, 0, 0, 0} + kEnd, "does not start with a header"},
      {"format version 2", Bytes{0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0, 0} + kEnd, "version"},
      {"a reference at the top level", Header() + Ref(1) + kEnd, "cannot stand at the top level"},
      {"a run of nulls as a member", Header() + OneMemberClass(1) + Bytes{0x0D, 2} + kEnd, "as a member value"},
      {"a message end inside a class", Header() + OneMemberClass(1) + kEnd, "cannot stand as a member value"},
      {"an unknown record type", Header() + Bytes{0x30} + kEnd, "unknown record type 48"},
      {"a remoting call", Header() + Bytes{21, 0, 0, 0, 0} + kEnd, "remoting call"},
      {"an id used twice", Header() + StringRecord(1, "a") + StringRecord(1, "b") + kEnd, "used twice"},
      {"a root that is missing", Header(5) + StringRecord(1, "a") + kEnd, "root object 5"},
      {"a library that is not declared", Header() + Bytes{0x05, 1, 0, 0, 0, 1, 'C', 0, 0, 0, 0, 9, 0, 0, 0} + kEnd,
       "library 9"},
      {"class metadata that is not there", Header() + Bytes{0x01, 1, 0, 0, 0, 4, 0, 0, 0} + kEnd, "metadata 4"},
      {"an unknown primitive type", Header() + Bytes{0x0F, 1, 0, 0, 0, 1, 0, 0, 0, 0x04, 0} + kEnd, "primitive type 4"},
      {"records nested too deep", NestedArrays(100), "nested more than"},
  };
  for (const Case& c : cases) {
    const ReadResult result = Read(c.bytes);
    EXPECT_FALSE(result.graph) << c.name;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
  }
  // Together with the case of depth 100 this places the nesting limit somewhere from 40 up to 99,
  // without fixing its value.
  EXPECT_TRUE(Read(NestedArrays(40)).graph) << "moderate nesting is fine";
}

// Every prefix of a real file, which includes a cut at every record boundary.
TEST(NrbfDamagedTest, EveryTruncationOfARealFileIsAnError) {
  for (const char* name : {"SaveDatas.sav", "Global.sav"}) {
    const Bytes file = Fixture(name);
    // An empty fixture would make the loop below run zero times and pass, so the size is checked
    // first.
    ASSERT_GT(file.size(), 100u) << name;
    // The whole file must read well, or the failures below would not be due to the cut.
    ASSERT_TRUE(Read(file).graph) << name;
    // The sizes run from 0 to one byte short of the file, so the shortest cut removes only the
    // last byte.
    for (std::size_t size = 0; size < file.size(); ++size) {
      const ReadResult result = Read(std::span(file.data(), size));
      ASSERT_FALSE(result.graph) << name << " cut at " << size;
      ASSERT_FALSE(result.error.empty()) << name << " cut at " << size;
    }
  }
}

}  // namespace
}  // namespace ADV::Nrbf
