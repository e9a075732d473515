/*
 * Builds log entries and hands each to the one installed sink, or to stderr when there is none.
 * Write, At and Here differ only in the location they attach: none, the caller's, or the current
 * one that SetCurrent and SetCurrentLine maintain.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace Engine::Log {
namespace {

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

std::optional<Location>& CurrentLocation() {
  static std::optional<Location> location;
  return location;
}

// An entry only points at its location, so a sink that wants to keep it must copy, as Capture does
// by storing the text.
void Deliver(const Entry& entry) {
  if (const Sink& sink = CurrentSink()) {
    sink(entry);
    return;
  }
  Print(entry);
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: break;
  }
  return "error";
}

std::string Location::Text() const {
  std::string text = file;
  if (line > 0) {
    text += ":" + std::to_string(line);
    if (column > 0) text += ":" + std::to_string(column);
  }
  return text;
}

std::string Entry::Text() const {
  std::string text = where != nullptr ? where->Text() + ": " : std::string();
  return text + LevelName(level) + ": " + std::string(message);
}

void Write(Level level, std::string_view message) { Deliver(Entry{level, nullptr, message}); }

void At(Level level, const Location& where, std::string_view message) { Deliver(Entry{level, &where, message}); }

void Here(Level level, std::string_view message) { Deliver(Entry{level, Current(), message}); }

const Location* Current() {
  const std::optional<Location>& location = CurrentLocation();
  return location ? &*location : nullptr;
}

void SetCurrent(std::optional<Location> where) { CurrentLocation() = std::move(where); }

void SetCurrentLine(int line) {
  // Does nothing while no location is set.
  if (std::optional<Location>& location = CurrentLocation()) location->line = line;
}

void Print(const Entry& entry) {
  const std::string text = entry.Text();
  std::fprintf(stderr, "advplay: %s\n", text.c_str());
}

Sink SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

// The sink holds this object's address until the destructor restores the previous one, so nested
// captures must end in reverse order.
Capture::Capture() : previous_(SetSink([this](const Entry& entry) { lines_.push_back(entry.Text()); })) {}

Capture::~Capture() { SetSink(std::move(previous_)); }

bool Capture::Contains(std::string_view text) const {
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace Engine::Log
