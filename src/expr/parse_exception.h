// The error raised when an expression cannot be read: by the tokenizer in strict mode
// and by the tree builder. FilterCompiler never lets it reach its callers; they see a
// failed compile instead.
#pragma once

#include <stdexcept>
#include <string>

namespace Tarvexa {

class ParseException : public std::runtime_error {
 public:
  // what() is "<text>, Position: <position>".
  ParseException(std::string text, int position);

  const std::string& Text() const { return text_; }
  // Index in the expression (UTF-16 units) that the error refers to.
  int Position() const { return position_; }

 private:
  std::string text_;
  int position_;
};

}  // namespace Tarvexa
