/*
 * Describes, as a prototype graph, the classes and element types that save files are made of, and
 * gives out their indices. Small helpers turn a type reference into a qualified name or a member's
 * declared type, Class, List and Dictionary add these to the graph, and Build calls them in an
 * order where a name is known before it is used inside another. The encoder takes its layouts from
 * the result, and the reader uses IsOurs to accept classes from a file.
 */
#include "persist/save_layouts.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace ADV::Manager {
namespace {

using Nrbf::BinaryType;
using Nrbf::MemberType;
using Nrbf::PrimitiveType;
namespace Names = SaveClassNames;

// An empty library stands for the core library, which has to be spelled out inside type arguments.
std::string Qualified(const TypeRef& type) {
  return "[" + type.name + ", " + (type.library.empty() ? std::string(kCoreLibrary) : type.library) + "]";
}

// The brackets are doubled, one pair for the argument list and one for the argument: SparseArray`1
// of int becomes ADV.Common.SparseArray`1[[System.Int32, ...]].
std::string Generic(const std::string& generic, const TypeRef& a) { return generic + "[" + Qualified(a) + "]"; }
std::string Generic(const std::string& generic, const TypeRef& a, const TypeRef& b) {
  return generic + "[" + Qualified(a) + "," + Qualified(b) + "]";
}

// A primitive or a string is fully described by its kind. A system class also needs its name, and
// a class of another library needs both name and library.
MemberType MemberOf(const TypeRef& type) {
  switch (type.kind) {
    case BinaryType::Primitive: return {BinaryType::Primitive, type.primitive, {}, {}};
    case BinaryType::String: return {BinaryType::String, PrimitiveType::Null, {}, {}};
    case BinaryType::SystemClass: return {BinaryType::SystemClass, PrimitiveType::Null, type.name, {}};
    default: return {BinaryType::Class, PrimitiveType::Null, type.name, type.library};
  }
}

// The declared type of a member that holds an array of `type`.
MemberType ArrayMemberOf(const TypeRef& type) {
  // Arrays of int or string have kinds of their own, while other arrays are named after their
  // element with [] added, so an array of pairs is a system class whose name ends in ][].
  switch (type.kind) {
    case BinaryType::Primitive: return {BinaryType::PrimitiveArray, type.primitive, {}, {}};
    case BinaryType::String: return {BinaryType::StringArray, PrimitiveType::Null, {}, {}};
    case BinaryType::SystemClass: return {BinaryType::SystemClass, PrimitiveType::Null, type.name + "[]", {}};
    default: return {BinaryType::Class, PrimitiveType::Null, type.name + "[]", type.library};
  }
}

ClassIndex Class(Nrbf::Graph& graph, std::string name, std::string library,
                 std::vector<std::pair<std::string, MemberType>> members) {
  auto info = std::make_shared<Nrbf::ClassInfo>();
  info->name = std::move(name);
  info->library = std::move(library);
  // Names and types are appended in step, so one index serves both lists. The order given by the
  // caller is the order of the members' values in an object.
  for (auto& [member, type] : members) {
    info->memberNames.push_back(std::move(member));
    info->memberTypes.push_back(std::move(type));
  }
  return graph.AddClass(std::move(info));
}

const TypeRef kInt{"System.Int32", {}, BinaryType::Primitive, PrimitiveType::Int32};
const TypeRef kBool{"System.Boolean", {}, BinaryType::Primitive, PrimitiveType::Boolean};
const TypeRef kString{"System.String", {}, BinaryType::String, PrimitiveType::Null};
// These two are computed from kInt and kString, so they must stay below them: constants of one
// source file are initialised from top to bottom.
const MemberType kIntMember = MemberOf(kInt);
const MemberType kStringMember = MemberOf(kString);

TypeRef Ours(const char* name) { return {name, kSaveLibrary, BinaryType::Class, PrimitiveType::Null}; }
TypeRef System(std::string name) { return {std::move(name), {}, BinaryType::SystemClass, PrimitiveType::Null}; }

// Returns the list's class together with the type of its elements, which the backing array in
// `_items` needs for its own record.
ListLayout List(Nrbf::Graph& g, const TypeRef& element) {
  return {Class(g, Generic(Names::kList, element), {},
                {{"_items", ArrayMemberOf(element)}, {"_size", kIntMember}, {"_version", kIntMember}}),
          g.AddType(MemberOf(element))};
}

DictionaryLayout Dictionary(Nrbf::Graph& g, const TypeRef& key, const TypeRef& value) {
  const std::string pairName = Generic("System.Collections.Generic.KeyValuePair`2", key, value);
  const std::string comparerName = Generic("System.Collections.Generic.GenericEqualityComparer`1", key);
  const std::string name = Generic(Names::kDictionary, key, value);
  const MemberType comparer = MemberOf(System(comparerName));
  DictionaryLayout layout;
  // Two layouts share one name: an empty dictionary has no KeyValuePairs member, and the members
  // are part of the class description, so it needs a description of its own.
  layout.full = Class(g, name, {}, {{"Version", kIntMember}, {"Comparer", comparer}, {"HashSize", kIntMember},
                                    {"KeyValuePairs", ArrayMemberOf(System(pairName))}});
  layout.empty = Class(g, name, {}, {{"Version", kIntMember}, {"Comparer", comparer}, {"HashSize", kIntMember}});
  layout.pair = Class(g, pairName, {}, {{"key", MemberOf(key)}, {"value", MemberOf(value)}});
  // The comparer has no members; its name alone says what it is.
  layout.comparer = Class(g, comparerName, {}, {});
  layout.pairElement = g.AddType(MemberOf(System(pairName)));
  return layout;
}

SaveLayouts Build() {
  SaveLayouts l;
  Nrbf::Graph& g = l.prototype;
  // Names of generic classes are read back from the graph instead of being composed again, so a
  // class must be added before nameOf is asked for it.
  const auto nameOf = [&g](ClassIndex index) { return g.classes[index]->name; };
  const TypeRef logItem = Ours(Names::kLogItem);
  const TypeRef stackFrame = Ours(Names::kStackFrame);
  l.logList = List(g, logItem);
  l.stringList = List(g, kString);
  l.intList = List(g, kInt);
  // The name of the outer list contains the full name of the inner one, so logList has to come
  // first.
  const TypeRef logListType = System(nameOf(l.logList.list));
  l.logListList = List(g, logListType);
  // Written out by hand because the class itself belongs to the save library while its argument
  // belongs to the core library.
  const TypeRef sparse{Generic("ADV.Common.SparseArray`1", kInt), kSaveLibrary, BinaryType::Class, PrimitiveType::Null};
  l.intInt = Dictionary(g, kInt, kInt);
  l.stringIntList = Dictionary(g, kString, System(nameOf(l.intList.list)));
  l.intBool = Dictionary(g, kInt, kBool);
  l.sparseArray = Class(g, sparse.name, kSaveLibrary, {{"_store", MemberOf(System(nameOf(l.intInt.full)))}});
  // The stack is not in the core library, so it is declared as a class with a library, unlike the
  // lists and dictionaries.
  const TypeRef stackType{Generic(Names::kStack, stackFrame), kSystemLibrary, BinaryType::Class, PrimitiveType::Null};
  l.stack = Class(g, stackType.name, kSystemLibrary,
                  {{"_array", ArrayMemberOf(stackFrame)}, {"_size", kIntMember}, {"_version", kIntMember}});
  l.stackElement = g.AddType(MemberOf(stackFrame));
  l.stackFrame = Class(g, Names::kStackFrame, kSaveLibrary, {{"Name", kStringMember}, {"ProgramCounter", kIntMember}});
  l.scenario = Class(g, Names::kScenario, kSaveLibrary,
                     {{"Name", kStringMember}, {"Title", kStringMember}, {"Subtitle", kStringMember}, {"Route", kStringMember}});
  const MemberType boolMember = MemberOf(kBool);
  l.bgmState = Class(g, Names::kBgmState, kSaveLibrary, {{"FileName", kStringMember}, {"IsPause", boolMember}});
  l.soundState = Class(g, Names::kSoundState, kSaveLibrary, {{"FileName", kStringMember}, {"IsPause", boolMember}});
  // Members refer to other classes by name only, so BGMState and the rest could be added before or
  // after this class.
  l.logItem = Class(g, Names::kLogItem, kSaveLibrary,
                    {{"CharaName", kStringMember}, {"Text", kStringMember}, {"ScriptFileName", kStringMember},
                     {"StartLineNumber", kIntMember}, {"LineNumber", kIntMember},
                     {"VoiceFileName", MemberOf(System(nameOf(l.stringList.list)))},
                     {"StackFrames", MemberOf(stackType)}, {"BGMState", MemberOf(Ours(Names::kBgmState))},
                     {"streamSEState", MemberOf(Ours(Names::kSoundState))}, {"ChoiceSelect", kStringMember},
                     {"ChoiceAnswer", kStringMember}, {"Choices", MemberOf(System(nameOf(l.intList.list)))}});
  // The screenshot of a SaveData has no member here, so it is not part of what this layout
  // describes.
  l.saveData = Class(g, Names::kSaveData, kSaveLibrary,
                     {{"SaveDateTime", {BinaryType::Primitive, PrimitiveType::DateTime, {}, {}}},
                      {"lflg", MemberOf(sparse)}, {"lwrk", MemberOf(sparse)},
                      {"Log", MemberOf(logListType)}, {"Scenario", MemberOf(Ours(Names::kScenario))}});
  l.slots = Dictionary(g, kInt, Ours(Names::kSaveData));
  const MemberType stringListMember = MemberOf(System(nameOf(l.stringList.list)));
  l.globalData = Class(g, Names::kGlobalData, kSaveLibrary,
                       {{"FavoriteVoiceLists", MemberOf(System(nameOf(l.logListList.list)))},
                        {"gflg", MemberOf(sparse)}, {"gwrk", MemberOf(sparse)},
                        {"AlreadyReadDic", MemberOf(System(nameOf(l.stringIntList.full)))},
                        {"AlreadyReadSceneList", stringListMember}, {"AlreadySawCGList", stringListMember},
                        {"AlreadySawMovieList", stringListMember},
                        {"AppearedCharacterList", MemberOf(System(nameOf(l.intBool.full)))}});
  // The layouts refer to the graph by index, not by pointer, so they stay valid when the result is
  // returned by value.
  return l;
}

}  // namespace

std::string_view OwnName(std::string_view className) {
  // The type arguments are cut off first because they contain dots themselves.
  // ADV.Common.SparseArray`1[[System.Int32, ...]] gives SparseArray`1, and a nested class gives
  // the part after its plus sign. The result points into the argument and must not outlive it.
  const std::string_view bare = className.substr(0, className.find('['));
  const std::size_t cut = bare.find_last_of(".+");
  return cut == std::string_view::npos ? bare : bare.substr(cut + 1);
}

bool SaveLayouts::IsOurs(const Nrbf::ClassInfo& info, ClassIndex ours) const {
  const Nrbf::ClassInfo& mine = *prototype.classes[ours];
  // An equal full name is enough, whatever the members are; the library is not compared.
  if (info.name == mine.name) return true;
  // Under another namespace the members must speak for the class. One without members is refused,
  // since the test below would hold for an empty list.
  if (info.memberNames.empty() || OwnName(info.name) != OwnName(mine.name)) return false;
  // Members may be absent but not unknown: a SparseArray`1 from another namespace passes with
  // `_store` alone and fails if it also has a member ours lacks.
  return std::ranges::all_of(info.memberNames, [&mine](const std::string& member) {
    return std::ranges::find(mine.memberNames, member) != mine.memberNames.end();
  });
}

const SaveLayouts& SaveLayouts::Get() {
  // Built on the first call and kept until the program ends; the language makes this
  // initialisation safe across threads. The reader relies on the class names staying at the same
  // address.
  static const SaveLayouts layouts = Build();
  return layouts;
}

}  // namespace ADV::Manager
