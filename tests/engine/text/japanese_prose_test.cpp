// The line-breaking rules over real Japanese prose: the Japanese manual pages Debian ships
// (manpages-ja), stripped of their roff markup and laid out at several widths.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/text/line_breaker.h"
#include "engine/text/line_filler.h"
#include "engine/text/text_shaper.h"
#include "engine/ui/text_layout.h"

namespace Engine::Text {
namespace {

const std::filesystem::path kManualPages = "/usr/share/man/ja/man1";
// Enough prose for the counts the test demands, while keeping the run short.
constexpr std::size_t kPagesRead = 40;
// The marks no line may begin with, and those none may end with.
constexpr std::u32string_view kNoStart = U"。、」』）ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
constexpr std::u32string_view kNoEnd = U"「『（";

// Returns an empty string when the file cannot be opened, which then yields no paragraphs.
std::string ReadGzip(const std::filesystem::path& path) {
  std::string out;
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return out;
  char buffer[8192];
  // gzread gives 0 at the end and a negative number on an error; both stop the loop, and what was
  // read before is kept.
  for (int read = gzread(file, buffer, sizeof buffer); read > 0; read = gzread(file, buffer, sizeof buffer)) {
    out.append(buffer, static_cast<std::size_t>(read));
  }
  gzclose(file);
  return out;
}

// Drops a roff escape starting at the backslash text[i]; returns where the text goes on.
std::size_t SkipEscape(const std::string& text, std::size_t i) {
  // A lone backslash at the end of a line: nothing follows, so the line is finished.
  if (i + 1 >= text.size()) return text.size();
  const char kind = text[i + 1];
  if (kind == 'f' || kind == '*') {
    if (i + 2 < text.size() && text[i + 2] == '(') return std::min(text.size(), i + 5);
    if (i + 2 < text.size() && text[i + 2] == '[') return std::min(text.size(), text.find(']', i) + 1);
    // One-letter names: in \fB the backslash, the f and the B go, three bytes. The form with a
    // parenthesis, as in \f(CW, has a two-letter name and takes five.
    return std::min(text.size(), i + 3);
  }
  // Special characters such as \(em take four bytes and leave nothing in the text.
  if (kind == '(') return std::min(text.size(), i + 4);
  return i + 2;
}

// Paragraphs of plain text: macro lines end one, escapes are dropped, text lines are joined.
std::vector<std::u32string> Paragraphs(const std::string& roff) {
  std::vector<std::u32string> paragraphs;
  std::string current;
  // Decodes only a whole paragraph, so the bytes of one character are never split between two
  // calls. Nothing is added when no text has gathered, so several macro lines in a row make no
  // empty paragraphs.
  const auto flush = [&] {
    if (!current.empty()) paragraphs.push_back(DecodeUtf8(current));
    current.clear();
  };
  std::size_t lineStart = 0;
  while (lineStart < roff.size()) {
    // The last line may lack a newline; find then gives npos, which is cut down to the size of the
    // text.
    const std::size_t lineEnd = std::min(roff.find('\n', lineStart), roff.size());
    const std::string line = roff.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    // The whole macro line is dropped, its arguments included, so headings and words set by font
    // macros do not reach the prose.
    if (line.empty() || line[0] == '.' || line[0] == '\'') {
      flush();
      continue;
    }
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '\\') {
        // \- is the one escape that leaves a character behind, so the hyphen is added before
        // SkipEscape passes over both bytes.
        if (i + 1 < line.size() && line[i + 1] == '-') current += '-';
        i = SkipEscape(line, i);
      } else {
        // Copying byte by byte is sound for UTF-8, since no byte of a multi-byte character can
        // equal a backslash. Lines are joined with no space between them.
        current += line[i++];
      }
    }
  }
  // Text that runs to the end of the page has no macro line after it to close it.
  flush();
  return paragraphs;
}

std::vector<std::u32string> ManualPageParagraphs() {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(kManualPages)) {
    if (entry.path().extension() == ".gz") pages.push_back(entry.path());
  }
  // Directory order is unspecified; sorting first makes the pages kept by the cut the same on each
  // run.
  std::sort(pages.begin(), pages.end());
  pages.resize(std::min(pages.size(), kPagesRead));
  std::vector<std::u32string> paragraphs;
  for (const auto& page : pages) {
    for (std::u32string& paragraph : Paragraphs(ReadGzip(page))) paragraphs.push_back(std::move(paragraph));
  }
  return paragraphs;
}

struct Violations {
  int badStarts = 0;
  int badEnds = 0;
  int lines = 0;
  std::u32string example;
};

// Takes the running totals by value and returns them raised, so the caller feeds each result into
// the next paragraph. Line i runs from starts[i] to the next start, or to the end of the text.
// Trailing spaces are trimmed first, so that a mark in front of them is still seen as the line's
// end.
Violations Check(const std::u32string& text, const std::vector<int>& starts, Violations counts) {
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t begin = static_cast<std::size_t>(starts[i]);
    std::size_t end = i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1]) : text.size();
    while (end > begin && LineFiller::IsSpace(text[end - 1])) --end;
    // A line of nothing but spaces has no first or last mark to judge and is not counted.
    if (end == begin) continue;
    ++counts.lines;
    // Only places where a break was chosen are judged: the paragraph's own first character and
    // last character are the author's, not the breaker's.
    const bool badStart = i > 0 && kNoStart.find(text[begin]) != std::u32string_view::npos;
    const bool badEnd = i + 1 < starts.size() && kNoEnd.find(text[end - 1]) != std::u32string_view::npos;
    counts.badStarts += badStart;
    counts.badEnds += badEnd;
    if ((badStart || badEnd) && counts.example.empty()) counts.example = text.substr(begin, end - begin);
  }
  return counts;
}

TEST(JapaneseProse, NoLineOfTheManualPagesStartsOrEndsWithAForbiddenMark) {
  if (!std::filesystem::is_directory(kManualPages)) GTEST_SKIP() << "install manpages-ja for this test";
  const std::vector<std::u32string> paragraphs = ManualPageParagraphs();
  ASSERT_GT(paragraphs.size(), 100u);
  LineBreaker breaker;
  // Widths are in ems, with wide characters counted as 1 and others as 0.5, so no font is needed:
  // 7.5 holds seven kana and one Latin letter.
  for (const float width : {7.5f, 13.0f, 20.0f, 33.5f}) {
    Violations ruled;
    Violations naive;
    for (const std::u32string& text : paragraphs) {
      std::vector<float> advances;
      for (char32_t c : text) advances.push_back(UI::TextLayout::IsWide(c) ? 1.0f : 0.5f);
      ruled = Check(text, LineFiller::Fill(text, advances, breaker.Opportunities(text), width), ruled);
      // A break before each character but the first, as if there were no rules. The size check
      // keeps the unsigned subtraction from wrapping on empty text.
      std::vector<int> everywhere(text.size() > 1 ? text.size() - 1 : 0);
      std::iota(everywhere.begin(), everywhere.end(), 1);
      naive = Check(text, LineFiller::Fill(text, advances, everywhere, width), naive);
    }
    // The prose must give the rules work to do, or this test would prove nothing.
    EXPECT_GT(naive.badStarts, 10) << "width " << width;
    EXPECT_GT(ruled.lines, 1000) << "width " << width;
    EXPECT_EQ(ruled.badStarts, 0) << "width " << width;
    EXPECT_EQ(ruled.badEnds, 0) << "width " << width;
  }
}

}  // namespace
}  // namespace Engine::Text
