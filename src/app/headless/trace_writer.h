// The trace of a headless run: one JSON object per line, each with the frame it happened
// in. Tests read it to see what the game did; the formats are in docs/headless.md.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_screen/game_trace.h"

namespace App {

class TraceWriter final : public ADV::Screens::IGameTrace {
 public:
  using Json = nlohmann::ordered_json;

  // `frame` tells the current frame number; without a path the writer only counts.
  TraceWriter(const std::string& path, std::function<std::int64_t()> frame);
  bool IsOpen() const { return out_.is_open(); }
  // Whether events go anywhere; callers skip building events that nobody reads.
  bool Active() const override { return keep_ || listener_ || out_.is_open(); }
  // Writes {"frame": …, "ev": ev, …fields}.
  void Write(std::string_view ev, Json fields = Json::object()) override;
  std::int64_t Count() const { return count_; }
  // Keeps every event in memory as well (tests read them from there).
  void KeepInMemory() { keep_ = true; }
  const std::vector<Json>& Events() const { return events_; }
  // Hands every event to `listener` as well, as it is written.
  void Listen(std::function<void(const Json&)> listener) { listener_ = std::move(listener); }

 private:
  std::ofstream out_;
  std::function<std::int64_t()> frame_;
  std::function<void(const Json&)> listener_;
  std::int64_t count_ = 0;
  bool keep_ = false;
  std::vector<Json> events_;
};

}  // namespace App
