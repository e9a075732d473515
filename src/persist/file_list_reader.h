// Builds file tables: from a file list (a JSON object of name: [type, path]), from the listing
// of a folder of loose files, and from the entries of an archive.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "persist/file_table.h"

namespace ADV::Manager {

class FileListReader {
 public:
  struct Parsed {
    std::optional<FileTable> table;  // none when the text is not a JSON object
    std::string error;
    Engine::Log::Location where;  // of the error: the file, with the line and column of a JSON error
  };
  // Members that are not an array of at least two strings are left out with a warning that
  // names `origin`; further elements are ignored.
  static Parsed Parse(std::string_view jsonText, std::string_view origin);

  // Each file under its name without extension, pointing at its path without extension, for
  // places where a type picks the file by extension. A later file with the same name replaces
  // an earlier one, with a warning naming `origin`.
  static FileTable FromListing(const std::vector<std::string>& files, std::string_view type,
                               std::string_view origin);

  // The external folder's table: each file under its name without extension, with its full
  // path `folder` + '/' + relative path. Files under a path containing ".asset" are left out.
  static FileTable FromExternalListing(const std::vector<std::string>& files, std::string_view folder);
};

}  // namespace ADV::Manager
