// The class layouts of the save files: class names, libraries, member names, member order
// and member types, in the form the .NET binary formatter gives classes of this shape and its
// generic list, stack and dictionary. Built once; the save graphs share them.
#pragma once

#include <memory>
#include <string>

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

using ClassPtr = std::shared_ptr<const Nrbf::ClassInfo>;

// List<T>: `_items`, `_size`, `_version`; the array's elements are `element`.
struct ListLayout {
  ClassPtr list;
  Nrbf::MemberType element;
};

// Dictionary<K, V>: `Version`, `Comparer`, `HashSize` and, when it has entries, `KeyValuePairs`.
struct DictionaryLayout {
  ClassPtr full;
  ClassPtr empty;
  ClassPtr pair;      // KeyValuePair<K, V>: `key`, `value`
  ClassPtr comparer;  // the default equality comparer of K, without members
  Nrbf::MemberType pairElement;
};

struct SaveLayouts {
  ClassPtr saveData, globalData, logItem, stackFrame, scenario, bgmState, soundState, sparseArray;
  ClassPtr stack;  // Stack<StackFrame>: `_array`, `_size`, `_version`
  Nrbf::MemberType stackElement;
  ListLayout logList, stringList, intList, logListList;
  DictionaryLayout slots, intInt, stringIntList, intBool;

  static const SaveLayouts& Get();
};

namespace SaveClassNames {
inline constexpr const char* kSaveData = "SaveManager+SaveData";
inline constexpr const char* kGlobalData = "SaveManager+GlobalDataItem";
inline constexpr const char* kLogItem = "ADV.Manager.LogItem";
inline constexpr const char* kStackFrame = "ADV.Manager.StackFrame";
inline constexpr const char* kScenario = "ADV.Manager.Scenario";
inline constexpr const char* kBgmState = "ADV.Manager.BGMController+BGMState";
inline constexpr const char* kSoundState = "ADV.Manager.SoundController+SoundState";
inline constexpr const char* kList = "System.Collections.Generic.List`1";
inline constexpr const char* kStack = "System.Collections.Generic.Stack`1";
inline constexpr const char* kDictionary = "System.Collections.Generic.Dictionary`2";
}  // namespace SaveClassNames

}  // namespace ADV::Manager
