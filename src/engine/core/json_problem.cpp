#include "engine/core/json_problem.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

// Takes the first parse error only: the byte it stopped at and the reader's words for it.
struct FirstError : nlohmann::json_sax<nlohmann::json> {
  std::size_t byte = 0;
  std::string message;
  bool failed = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
    failed = true;
    byte = position;
    message = error.what();
    return false;
  }
};

// The reader's message without its own code and position ("[json.exception…] parse error at
// line 1, column 2: "), which the location says better.
std::string Plain(const std::string& what) {
  const std::size_t at = what.find("parse error");
  const std::size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

JsonProblem FindJsonProblem(std::string_view text) {
  FirstError sax;
  nlohmann::json::sax_parse(text, &sax);
  if (!sax.failed) return {};
  // The position counts from 1 and names the last byte read; at the end of the text it is
  // one past the last byte.
  const std::size_t stop = std::min(sax.byte == 0 ? 0 : sax.byte - 1, text.size());
  JsonProblem problem{1, 1, Plain(sax.message)};
  for (std::size_t i = 0; i < stop; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++problem.line;
      problem.column = 1;
    } else if ((c & 0xC0) != 0x80 && c != '\r') {
      ++problem.column;  // a character, not a continuation byte of one
    }
  }
  return problem;
}

}  // namespace Engine
