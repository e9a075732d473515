// The program's log. Game logic reports what it could not do here (a missing asset, a bad
// condition in a script) and goes on; the sink is standard error unless a tool or a test
// installs its own to collect the lines. A message about a game's files is located: it names
// the file as the writer knows it and, where known, the line (and column) it comes from, in the
// form `advplay: FILE:LINE: error: message` that editors and tools read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Log {

enum class Level { Info, Warning, Error };

// A place in a game's file: "scripts/main.txt" line 40, "game.json" line 3 column 7, or a
// file alone ("layouts/ADV.json") when no line is known. Lines and columns count from 1.
struct Location {
  std::string file;
  int line = 0;
  int column = 0;

  // "FILE:LINE:COLUMN", "FILE:LINE" or "FILE".
  std::string Text() const;
};

// One message as the sinks get it; `where` is null for a message not about a game's files.
struct Entry {
  Level level;
  const Location* where;
  std::string_view message;

  // The line without the program's name: "FILE:LINE: error: message" or "error: message".
  std::string Text() const;
};

using Sink = std::function<void(const Entry&)>;

// A message not about a game's files (the command line, the machine, the program itself).
void Write(Level level, std::string_view message);
inline void Info(std::string_view message) { Write(Level::Info, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Error(std::string_view message) { Write(Level::Error, message); }

// A message about a game's file at `where`.
void At(Level level, const Location& where, std::string_view message);

// A message about the script line being run (see CommandLocation): code far below the
// interpreter (a picture, a sound, a sprite slot) names the line that asked for it this way.
// Outside a script it is written as Write writes it.
void Here(Level level, std::string_view message);

// The script line being run, or null. The interpreter sets it as each command starts; it stays
// until the next command or until the script has ended, so work a command finishes in a later
// frame is still told against it.
const Location* Current();
void SetCurrent(std::optional<Location> where);
// Moves the current location to `line` of its file (nothing without one): once per command.
void SetCurrentLine(int line);

// Writes the entry to standard error as "advplay: …" (the sink used when none is installed).
void Print(const Entry& entry);

// Replaces the sink and returns the previous one; an empty sink restores standard error.
Sink SetSink(Sink sink);

// Collects lines for the lifetime of the object and puts the previous sink back afterwards.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  // Each as Entry::Text gives it.
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;

 private:
  std::vector<std::string> lines_;
  Sink previous_;
};

const char* LevelName(Level level);

}  // namespace Engine::Log
