/*
 * Walks two sets of decoded saves in step and returns a short text naming the first difference, or
 * an empty string when there is none. Slots hands each pair of saves to Data, which hands each
 * pair of log items to Item, and the texts gain their slot and log position on the way back. Item
 * also remembers which items have been paired, so the same content shared in a different pattern
 * counts as a difference.
 */
#include "persist/save_compare.h"

#include <map>

namespace ADV::Manager::Testing {
namespace {

class Comparison {
 public:
  std::string Slots(const SaveDataMap& a, const SaveDataMap& b) {
    // Equal sizes must be settled first, because the loop below tests only the first iterator
    // against its end.
    if (a.size() != b.size()) return "slot count " + std::to_string(a.size()) + " / " + std::to_string(b.size());
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
      if (i->first != j->first) return "slot " + std::to_string(i->first) + " / " + std::to_string(j->first);
      const std::string difference = Data(i->second, j->second);
      if (!difference.empty()) return "slot " + std::to_string(i->first) + ": " + difference;
    }
    return {};
  }

  std::string Data(const SaveData& a, const SaveData& b) {
    if (a.SaveDateTime != b.SaveDateTime) return "SaveDateTime";
    if (a.lflg.Store() != b.lflg.Store()) return "lflg";
    if (a.lwrk.Store() != b.lwrk.Store()) return "lwrk";
    if (a.ScreenShot != b.ScreenShot) return "ScreenShot";
    if (a.Scenario.has_value() != b.Scenario.has_value()) return "Scenario";
    if (a.Scenario && (a.Scenario->Name != b.Scenario->Name || a.Scenario->Title != b.Scenario->Title ||
                       a.Scenario->Subtitle != b.Scenario->Subtitle || a.Scenario->Route != b.Scenario->Route)) {
      return "Scenario";
    }
    // The size check keeps the index valid for both logs in the loop.
    if (a.Log.size() != b.Log.size()) return "Log size";
    for (std::size_t i = 0; i < a.Log.size(); ++i) {
      const std::string difference = Item(a.Log[i].get(), b.Log[i].get());
      if (!difference.empty()) return "Log[" + std::to_string(i) + "]: " + difference;
    }
    return {};
  }

 private:
  // An item met before must be met again as the same pair.
  std::string Item(const LogItem* a, const LogItem* b) {
    if ((a == nullptr) != (b == nullptr)) return "null";
    if (a == nullptr) return {};
    // Pairs are kept in both directions. With logs {x, x} and {y, z}, the second step finds x
    // already tied to y, not z. With {x, w} and {y, y}, the forward map sees nothing wrong, and
    // only the reverse map finds y tied to x.
    const auto [ab, newA] = pairs_.emplace(a, b);
    const auto [ba, newB] = reverse_.emplace(b, a);
    if (ab->second != b || ba->second != a) return "shared differently";
    // A pair met before had its contents compared the first time.
    if (!newA) return {};
    if (a->CharaName != b->CharaName || a->Text != b->Text || a->ScriptFileName != b->ScriptFileName) return "text";
    if (a->StartLineNumber != b->StartLineNumber || a->LineNumber != b->LineNumber) return "lines";
    if (a->VoiceFileName != b->VoiceFileName) return "VoiceFileName";
    if (a->StackFrames.size() != b->StackFrames.size()) return "StackFrames";
    for (std::size_t i = 0; i < a->StackFrames.size(); ++i) {
      const StackFrame& x = a->StackFrames[i];
      const StackFrame& y = b->StackFrames[i];
      if (x.Name != y.Name || x.ProgramCounter != y.ProgramCounter) return "StackFrames";
    }
    if (!(a->BGMState == b->BGMState) || !(a->streamSEState == b->streamSEState)) return "sound";
    if (a->ChoiceSelect != b->ChoiceSelect || a->ChoiceAnswer != b->ChoiceAnswer || a->Choices != b->Choices) {
      return "choices";
    }
    return {};
  }

  // Kept for the whole comparison, so sharing between different slots is checked as well as
  // sharing within one log.
  std::map<const LogItem*, const LogItem*> pairs_, reverse_;
};

}  // namespace

// A new Comparison for each call keeps pairs from an earlier call out of this one.
std::string SlotsDifference(const SaveDataMap& a, const SaveDataMap& b) { return Comparison().Slots(a, b); }

std::string SaveDataDifference(const SaveData& a, const SaveData& b) { return Comparison().Data(a, b); }

}  // namespace ADV::Manager::Testing
