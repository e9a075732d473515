// Where the game screen tells what it does (the --trace file, a test's memory, the play
// report): one event at a time, each a kind and its fields. The writer adds the frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ADV::Screens {

class IGameTrace {
 public:
  using Json = nlohmann::ordered_json;
  virtual ~IGameTrace() = default;
  // Whether events go anywhere; callers skip building events that nobody reads.
  virtual bool Active() const = 0;
  virtual void Write(std::string_view ev, Json fields = Json::object()) = 0;
};

// The events that the parts built from the layout and their stand-ins both tell, in one form.
inline void TraceMessage(IGameTrace& trace, const std::string& name, const std::string& text) {
  trace.Write("msg", IGameTrace::Json{{"name", name}, {"text", text}});
}

// `taken` -1: the answers offered; else the one taken.
inline void TraceChoice(IGameTrace& trace, const std::vector<std::string>& labels, int taken) {
  using Json = IGameTrace::Json;
  if (taken < 0) {
    trace.Write("choice", Json{{"what", "offered"}, {"answers", labels}});
  } else {
    trace.Write("choice", Json{{"what", "taken"}, {"answer", taken}, {"label", labels[static_cast<std::size_t>(taken)]}});
  }
}

inline void TraceSound(IGameTrace& trace, std::string_view what, std::string_view channel, const std::string& file) {
  trace.Write("sound", IGameTrace::Json{{"what", what}, {"channel", channel}, {"file", file}});
}

}  // namespace ADV::Screens
