// Splits a script line into its tokens. Tabs, spaces and ideographic spaces separate tokens
// (a run of them counts once), commas separate too (each comma counts, spaces around it do
// not), and the two characters "¥n" stand for a line feed. Tokens are produced one at a time
// as views, so reading only the first word of a long line costs nothing for the rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ADV::Common {

class LineTokenizer {
 public:
  // The views point into `line`, whose "¥n" marks must already be replaced (see below).
  // `readableAfter`: at least kReadAhead bytes after the line may be read (the reader's text
  // buffer is padded so), which spares the scan a copy of the line's last bytes.
  explicit LineTokenizer(std::string_view line, bool readableAfter = false)
      : text_(line), readableAfter_(readableAfter) {}
  static constexpr std::size_t kReadAhead = 64;

  static bool HasLineFeedMark(std::string_view line);
  // The line with each "¥n" replaced by a line feed.
  static std::string ReplaceLineFeedMarks(std::string_view line);

  // Next token; false once every token (empty ones included) has been delivered.
  bool Next(std::string_view& token);

  // A command parameter: the token and where its first two ':' are (offsets into it).
  struct Piece {
    std::string_view text;
    std::size_t colon = std::string_view::npos;
    std::size_t secondColon = std::string_view::npos;
  };
  // The same tokens as Next, with the colons found in the same pass: parameters are short,
  // and one byte loop is cheaper than a scan and two searches per token.
  bool NextPiece(Piece& piece);

  // The whole split, "¥n" marks included, as the public tokenizer of the reader returns it.
  static std::vector<std::string> Split(std::string_view line);

  // The first token as the searches read it: the text before the first separator, without
  // the "¥n" rule (which cannot change what a search compares).
  static std::string_view FirstWord(std::string_view line, bool readableAfter = false);

 private:
  // Sixteen bytes a step: the reader's inner loop, run over every line it delivers.
  std::size_t FindSeparator(std::size_t pos) const;
  // After a token ending at pos_: consumes the separator run and notes the empty tokens owed.
  void ConsumeSeparators();

  std::string_view text_;
  std::size_t pos_ = 0;
  int pendingEmpty_ = 0;  // empty tokens owed by a run with several commas
  bool done_ = false;
  bool readableAfter_ = false;
};

}  // namespace ADV::Common
