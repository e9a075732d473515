// The class layouts of the save files: class names, libraries, member names, member order
// and member types, in the form the .NET binary formatter gives classes of this shape and its
// generic list, stack and dictionary. Built once, into a graph of no objects that every save
// graph starts as a copy of; the layouts are indices into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Manager {

// The library our classes claim, and the runtime's own two.
inline constexpr const char* kSaveLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr const char* kSystemLibrary = "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A type as it appears in generic arguments, members and array elements.
struct TypeRef {
  std::string name;
  std::string library;  // empty: the core library
  Nrbf::BinaryType kind = Nrbf::BinaryType::Class;
  Nrbf::PrimitiveType primitive = Nrbf::PrimitiveType::Null;
};

// A class: into Nrbf::Graph::classes; an element type: into Nrbf::Graph::types.
using ClassIndex = std::uint32_t;
using TypeIndex = std::uint32_t;

// List<T>: `_items`, `_size`, `_version`; the array's elements are of type `element`.
struct ListLayout {
  ClassIndex list = 0;
  TypeIndex element = 0;
};

// Dictionary<K, V>: `Version`, `Comparer`, `HashSize` and, when it has entries, `KeyValuePairs`.
struct DictionaryLayout {
  ClassIndex full = 0;
  ClassIndex empty = 0;
  ClassIndex pair = 0;      // KeyValuePair<K, V>: `key`, `value`
  ClassIndex comparer = 0;  // the default equality comparer of K, without members
  TypeIndex pairElement = 0;
};

struct SaveLayouts {
  Nrbf::Graph prototype;  // the classes and element types below, and no objects
  ClassIndex saveData = 0, globalData = 0, logItem = 0, stackFrame = 0, scenario = 0, bgmState = 0, soundState = 0,
             sparseArray = 0;
  ClassIndex stack = 0;  // Stack<StackFrame>: `_array`, `_size`, `_version`
  TypeIndex stackElement = 0;
  ListLayout logList, stringList, intList, logListList;
  DictionaryLayout slots, intInt, stringIntList, intBool;

  // Whether a class of a file is our class `ours`: by the name we write, or by its own name
  // (OwnName) when it has only members of ours. So a file whose classes lie in another
  // namespace, nest in other classes or name another library reads as ours, and one that merely
  // shares a name with ours does not.
  bool IsOurs(const Nrbf::ClassInfo& info, ClassIndex ours) const;

  static const SaveLayouts& Get();
};

// A class's own name: without its namespace, the classes it is nested in and its generic
// arguments ("ADV.Manager.ADVManager+LogItem" and "ADV.Manager.LogItem" give "LogItem").
std::string_view OwnName(std::string_view className);

namespace SaveClassNames {
inline constexpr const char* kSaveData = "SaveManager+SaveData";
inline constexpr const char* kGlobalData = "SaveManager+GlobalDataItem";
inline constexpr const char* kLogItem = "ADV.Manager.ADVManager+LogItem";
inline constexpr const char* kStackFrame = "ADV.Manager.StackFrame";
inline constexpr const char* kScenario = "ADV.Manager.Scenario";
inline constexpr const char* kBgmState = "ADV.Controller.BGMController+BGMState";
inline constexpr const char* kSoundState = "ADV.Controller.SoundController+SoundState";
inline constexpr const char* kList = "System.Collections.Generic.List`1";
inline constexpr const char* kStack = "System.Collections.Generic.Stack`1";
inline constexpr const char* kDictionary = "System.Collections.Generic.Dictionary`2";
}  // namespace SaveClassNames

}  // namespace ADV::Manager
