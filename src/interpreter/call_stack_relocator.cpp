/*
 * Matches each caller on a saved stack with a `call` command in the present text of its script.
 * Relocate walks the stack and passes every result on to the next step, RelocateFrame picks the
 * call for one frame, and OfNearestEntry narrows the choice by label when the saved line no longer
 * fits. All of them get their scripts from Find, which keeps the parsed readers and call lists in
 * scripts_ for the life of the object.
 */
#include "interpreter/call_stack_relocator.h"

#include <algorithm>
#include <cstdlib>

#include "script/call_target.h"

namespace ADV::Manager {

using ADV::Common::CallTarget;
using ADV::Common::ScriptCommand;

std::vector<CallStackRelocator::Relocated> CallStackRelocator::Relocate(const std::vector<StackFrame>& frames,
                                                                        const std::string& playingScript,
                                                                        int playingLine) {
  std::vector<Relocated> relocated(frames.size());
  std::string calleeName = playingScript;
  int calleeLine = playingLine;
  // From the top down: a caller is found by the point its callee has reached, as found now.
  for (std::size_t i = frames.size(); i-- > 0;) {
    relocated[i] = RelocateFrame(frames[i], calleeName, calleeLine);
    calleeName = frames[i].Name;
    calleeLine = relocated[i].frame.ProgramCounter;
  }
  return relocated;
}

CallStackRelocator::Relocated CallStackRelocator::RelocateFrame(const StackFrame& frame,
                                                               const std::string& calleeName, int calleeLine) {
  Relocated result{frame, Outcome::AtSavedLine, frame.ProgramCounter};
  Script* caller = Find(frame.Name);
  if (!caller) {
    result.outcome = Outcome::NoScript;
    return result;
  }
  std::vector<const Call*> candidates;
  for (const Call& call : caller->calls) {
    if (call.scriptName != calleeName) continue;
    // A call still standing on the saved line wins at once, without looking at labels. The result
    // already holds the saved values.
    if (call.lineNumber == frame.ProgramCounter) return result;
    candidates.push_back(&call);
  }
  if (candidates.empty()) {
    result.outcome = Outcome::Missing;
    // Keeps the line inside the script: a saved 120 in a script that now has 100 lines becomes
    // 100, while savedLine still says 120.
    result.frame.ProgramCounter = std::clamp(frame.ProgramCounter, 0, caller->reader.LineCount());
    return result;
  }
  candidates = OfNearestEntry(std::move(candidates), calleeName, calleeLine);
  const auto distance = [&frame](const Call* call) { return std::abs(call->lineNumber - frame.ProgramCounter); };
  // Candidates are in line order, so the first of equal distances is the upper one.
  const Call* nearest = *std::min_element(candidates.begin(), candidates.end(),
                                          [&](const Call* a, const Call* b) { return distance(a) < distance(b); });
  result.frame.ProgramCounter = nearest->lineNumber;
  result.outcome = Outcome::Moved;
  return result;
}

// Calls of other labels of the same script: the label that the callee's point lies after,
// nearest above it, is the one the saved call named most likely. All candidates stay when
// none starts above the point or the callee cannot be read.
std::vector<const CallStackRelocator::Call*> CallStackRelocator::OfNearestEntry(std::vector<const Call*> candidates,
                                                                                const std::string& calleeName,
                                                                                int calleeLine) {
  // This may add an entry to scripts_, yet the candidates stay valid: they point into a Script
  // held by unique_ptr, which does not move.
  Script* callee = Find(calleeName);
  if (!callee) return candidates;
  std::vector<int> entries;
  // Starts below 0 because 0 is a real entry, that of a call without a label.
  int best = -1;
  for (const Call* call : candidates) {
    const int entry = EntryLine(*callee, call->label);
    entries.push_back(entry);
    if ((entry == 0 || entry < calleeLine) && entry > best) best = entry;
  }
  if (best < 0) return candidates;
  std::vector<const Call*> preferred;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (entries[k] == best) preferred.push_back(candidates[k]);
  }
  return preferred;
}

CallStackRelocator::Script* CallStackRelocator::Find(const std::string& name) {
  const auto known = scripts_.find(name);
  if (known != scripts_.end()) return known->second.get();
  // The empty entry is made before the text is fetched, so a script that cannot be read is
  // remembered as null and not asked for again.
  std::unique_ptr<Script>& script = scripts_[name];
  const std::optional<std::string> text = texts_ ? texts_(name) : std::nullopt;
  if (!text) return nullptr;
  script = std::make_unique<Script>();
  script->reader.Load(*text, name, 0);
  while (const std::optional<ScriptCommand> command = script->reader.Next()) {
    if (command->action != "call") continue;
    const CallTarget target = CallTarget::Of(*command);
    script->calls.push_back(Call{command->lineNumber, target.ScriptName(), target.label});
  }
  return script.get();
}

int CallStackRelocator::EntryLine(Script& callee, const std::string& label) {
  if (label.empty()) return 0;
  // The reader is shared by all lookups in this script, so it is rewound before each search.
  // Moving it does no harm to the call list, which Find completed earlier.
  callee.reader.ProgramCounter(0);
  callee.reader.JumpToLabel(label, false);
  return callee.reader.ProgramCounter();
}

}  // namespace ADV::Manager
