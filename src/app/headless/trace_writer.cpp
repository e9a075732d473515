#include "app/headless/trace_writer.h"

namespace App {

TraceWriter::TraceWriter(const std::string& path, std::function<std::int64_t()> frame)
    : frame_(std::move(frame)) {
  if (!path.empty()) out_.open(path, std::ios::binary | std::ios::trunc);
}

void TraceWriter::Write(std::string_view ev, Json fields) {
  ++count_;
  if (!Active()) return;
  Json line = Json::object();
  line["frame"] = frame_();
  line["ev"] = ev;
  for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  // Flushed line by line: a test may read the trace while the game still runs.
  if (out_.is_open()) out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
  if (listener_) listener_(line);
  if (keep_) events_.push_back(std::move(line));
}

}  // namespace App
