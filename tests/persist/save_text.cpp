/*
 * Turns save records into indented text through a printer that lives for one call. The printer
 * gathers the lines and numbers the log items as it meets them, so an item reached twice is
 * printed in full once and by number after that, which makes sharing part of the comparison.
 * Numbers run on across slots and lists within one text and start again at 1 in the next.
 */
#include "save_text.h"

#include <map>
#include <regex>
#include <sstream>

namespace ADV::Manager::Testing {
namespace {

class Printer {
 public:
  std::string Text() const { return out_.str(); }

  void Line(int depth, const std::string& text) { out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << text << '\n'; }

  // Nothing is escaped. The quotes keep an empty string apart from a missing one, which Opt prints
  // as null.
  static std::string Str(const std::string& s) { return "\"" + s + "\""; }
  static std::string Opt(const std::optional<std::string>& s) { return s ? Str(*s) : "null"; }
  static std::string Bool(bool b) { return b ? "True" : "False"; }

  // An empty array gives an empty text, so its line is just the label and a space.
  static std::string Sparse(const ADV::Common::SparseArray<int>& array) {
    std::string text;
    for (const auto& [key, value] : array.Store()) text += (text.empty() ? "" : " ") + std::to_string(key) + "=" + std::to_string(value);
    return text;
  }

  template <typename T, typename F>
  static std::string Join(const std::vector<T>& items, const std::string& separator, F format) {
    std::string text;
    // The separator depends on the index, not on whether the text is still empty, since a
    // formatted item could itself be empty.
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + format(items[i]);
    return text;
  }

  // Inside the class this method's name hides the record type, hence the leading :: on the
  // parameter.
  void SaveData(int depth, const ::SaveData& data, const std::string& kind) {
    Line(depth, "SaveData " + std::to_string(data.SaveDateTime) + " " + kind);
    Line(depth + 1, "lflg " + Sparse(data.lflg));
    Line(depth + 1, "lwrk " + Sparse(data.lwrk));
    const auto& s = data.Scenario;
    Line(depth + 1, s ? "Scenario " + Opt(s->Name) + " " + Opt(s->Title) + " " + Opt(s->Subtitle) + " " + Opt(s->Route)
                      : "Scenario null");
    Line(depth + 1, "Log " + std::to_string(data.Log.size()));
    for (const auto& item : data.Log) Item(depth + 2, item);
  }

  void Item(int depth, const LogItemPtr& item) {
    if (!item) return Line(depth, "LogItem null");
    // The size is taken before the insertion, so the first item gets 1. For a known pointer
    // emplace changes nothing and `known` gives its earlier number. If slot 0 of the samples is
    // printed first, slot 3 gives "#2 again" and then #3.
    const auto [known, added] = ids_.emplace(item.get(), ids_.size() + 1);
    const std::string id = "LogItem #" + std::to_string(known->second);
    if (!added) return Line(depth, id + " again");
    Line(depth, id + " " + Str(item->CharaName) + " " + Str(item->Text) + " " + Str(item->ScriptFileName) + " " +
                    std::to_string(item->StartLineNumber) + " " + std::to_string(item->LineNumber));
    Line(depth + 1, "voices " + Join(item->VoiceFileName, " ", Str));
    Line(depth + 1, "frames " + Join(item->StackFrames, " ", [](const StackFrame& f) {
           return Str(f.Name) + ":" + std::to_string(f.ProgramCounter);
         }));
    Line(depth + 1, "bgm " + Str(item->BGMState.FileName) + " " + Bool(item->BGMState.IsPause));
    Line(depth + 1, "streamse " + Str(item->streamSEState.FileName) + " " + Bool(item->streamSEState.IsPause));
    Line(depth + 1, "choice " + Str(item->ChoiceSelect) + " " + Str(item->ChoiceAnswer) + " " +
                        Join(item->Choices, ",", [](int c) { return std::to_string(c); }));
  }

 private:
  std::ostringstream out_;
  // Keyed by address, so equal but separate items get different numbers. The records must keep
  // their items alive while printing.
  std::map<const LogItem*, std::size_t> ids_;
};

}  // namespace

std::string SlotsText(const SaveDataMap& slots, const std::string& timeKind) {
  Printer p;
  p.Line(0, "slots " + std::to_string(slots.size()));
  for (const auto& [slot, data] : slots) {
    p.Line(0, "slot " + std::to_string(slot));
    p.SaveData(1, data, timeKind);
  }
  return p.Text();
}

std::string SaveDataText(const SaveData& data, const std::string& timeKind) {
  Printer p;
  p.SaveData(0, data, timeKind);
  return p.Text();
}

std::string GlobalText(const GlobalDataItem& g) {
  Printer p;
  p.Line(0, "GlobalDataItem");
  p.Line(1, "FavoriteVoiceLists " + std::to_string(g.FavoriteVoiceLists.size()));
  for (const auto& list : g.FavoriteVoiceLists) {
    p.Line(2, "list " + std::to_string(list.size()));
    for (const auto& item : list) p.Item(3, item);
  }
  p.Line(1, "gflg " + Printer::Sparse(g.gflg));
  p.Line(1, "gwrk " + Printer::Sparse(g.gwrk));
  std::string read;
  for (const auto& [script, lines] : g.AlreadyReadDic) {
    // A script without lines still prints its name and the equals sign, as in "chapter1=1,5,9
    // 序章=".
    read += (read.empty() ? "" : " ") + script + "=" + Printer::Join(lines, ",", [](int l) { return std::to_string(l); });
  }
  p.Line(1, "AlreadyReadDic " + read);
  p.Line(1, "AlreadyReadSceneList " + Printer::Join(g.AlreadyReadSceneList, " ", Printer::Str));
  p.Line(1, "AlreadySawCGList " + Printer::Join(g.AlreadySawCGList, " ", Printer::Str));
  p.Line(1, "AlreadySawMovieList " + Printer::Join(g.AlreadySawMovieList, " ", Printer::Str));
  std::string appeared;
  for (const auto& [chara, flag] : g.AppearedCharacterList) {
    appeared += (appeared.empty() ? "" : " ") + std::to_string(chara) + "=" + Printer::Bool(flag);
  }
  p.Line(1, "AppearedCharacterList " + appeared);
  return p.Text();
}

std::string WithoutTimeKinds(const std::string& text) {
  // Space and word are both optional: "SaveData 1 Local" becomes "SaveData 1", and after an empty
  // kind the trailing space goes too.
  static const std::regex kKind(R"((SaveData -?\d+) ?\w*)");
  return std::regex_replace(text, kKind, "$1");
}

}  // namespace ADV::Manager::Testing
