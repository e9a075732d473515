#include "persist/cg_list_parser.h"

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/regex.h"
#include "engine/core/unicode_text.h"
#include "persist/resource_manager.h"

namespace {

const Engine::Regex& SubstitutionRegex() {
  // Compiled at the first call and kept, since every significant line is searched with it.
  static const Engine::Regex regex(CGListParser::kSubstitutionPattern);
  return regex;
}

const Engine::Regex& MethodRegex() {
  static const Engine::Regex regex(CGListParser::kMethodPattern);
  return regex;
}

// Length of the line break at `pos` ("\r\n", "\n" or "\r"), 0 when there is none.
std::size_t LineBreakAt(std::string_view text, std::size_t pos) {
  if (text[pos] == '\n') return 1;
  if (text[pos] != '\r') return 0;
  return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

int CountLineBreaks(std::string_view text) {
  int count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = LineBreakAt(text, pos);
    count += length > 0 ? 1 : 0;
    pos += length > 0 ? length : 1;
  }
  return count;
}

// Into a new string: replacing in place moves the rest of the line once per match, which a long
// line of ", , , ..." makes quadratic.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
    out.append(text, pos, at - pos);
    out += to;
    pos = at + from.size();
  }
  out.append(text, pos);
  text = std::move(out);
}

struct Uncommented {
  std::string text;
  // Where a removed comment was (an offset in `text`) and how many line breaks it held.
  std::vector<std::pair<std::size_t, int>> removedBreaks;
};

Uncommented RemoveBlockComments(std::string_view text) {
  Uncommented out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t start = text.find("/*", pos);
    const std::size_t end = start == std::string_view::npos ? start : text.find("*/", start + 2);
    if (end == std::string_view::npos) break;  // an unclosed comment stays, with the rest
    out.text += text.substr(pos, start - pos);
    // The offset refers to the cleaned text: for "ab", a comment with one line break, then "cd",
    // the text is "abcd" and the record is (2, 1).
    out.removedBreaks.emplace_back(out.text.size(), CountLineBreaks(text.substr(start, end + 2 - start)));
    pos = end + 2;
  }
  out.text += text.substr(pos);
  return out;
}

// The values of indexes 0, 1, ... in order; the reason when an index is missing.
std::optional<std::string> CopyIndexed(const std::map<int, std::string>& table, std::string_view name,
                                       std::vector<std::string>& values) {
  for (const auto& [index, value] : table) {
    // The map runs in ascending order, so each index must equal the number of values copied so
    // far. With indexes 0 and 2, index 2 meets a size of 1 and [1] is reported missing.
    if (index != static_cast<int>(values.size())) {
      return std::string(name) + "[" + std::to_string(values.size()) + "] is missing";
    }
    values.push_back(value);
  }
  return std::nullopt;
}

}  // namespace

CGListParser::CGListParser(AlreadySawLookup alreadySaw) : alreadySaw_(std::move(alreadySaw)) {}

std::vector<CGListParser::Line> CGListParser::SignificantLines(std::string_view text) {
  const Uncommented clean = RemoveBlockComments(text);
  const std::string_view body = clean.text;
  std::vector<Line> lines;
  std::size_t removed = 0;
  int lineNumber = 1;
  std::size_t start = 0;
  while (start <= body.size()) {
    // Comments removed before this line began moved its original line further down.
    while (removed < clean.removedBreaks.size() && clean.removedBreaks[removed].first <= start) {
      // A comment inside a line counts only from the next line on. If "x", a comment with one
      // break and "y" are followed by a line "z", the joined "xy" keeps number 1 and "z" gets 3,
      // its original number.
      lineNumber += clean.removedBreaks[removed++].second;
    }
    std::size_t end = start;
    while (end < body.size() && LineBreakAt(body, end) == 0) ++end;
    std::string_view line = body.substr(start, end - start);
    line = line.substr(0, line.find("//"));
    line = Engine::UnicodeText::Trim(line);
    if (!line.empty()) lines.push_back(Line{lineNumber, std::string(line)});
    if (end == body.size()) break;
    // `end` is on a line break here, as the end of the text has just left the loop; LineBreakAt
    // reads its position without a bounds check.
    start = end + LineBreakAt(body, end);
    ++lineNumber;
  }
  return lines;
}

std::string CGListParser::Normalize(std::string_view line) {
  std::string text(line);
  // The order matters: tabs and wide spaces become plain spaces before runs are collapsed, and
  // only then does one pass on each side of a comma suffice. "F(a ,  3);" becomes "F(a,3);", so
  // the number has no space before it. Collapsing also lets several spaces after "=" match the
  // assignment pattern, which allows exactly one whitespace character there.
  ReplaceAll(text, "\t", " ");
  ReplaceAll(text, "\xE3\x80\x80", " ");  // U+3000 ideographic space
  std::string single;
  single.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !single.empty() && single.back() == ' ') continue;
    single += c;
  }
  ReplaceAll(single, ", ", ",");
  ReplaceAll(single, " ,", ",");
  ReplaceAll(single, "\xC2\xA5n", "\n");  // "¥n" stands for a line feed
  return single;
}

bool CGListParser::ParseCGListFromText(const std::optional<ADV::Manager::TextAsset>& textResource) {
  if (!textResource) return false;
  return ParseCGListFromString(textResource->text, textResource->fileName);
}

bool CGListParser::ParseCGListFromString(std::string_view cgListText, std::string_view file) {
  file_ = std::string(file);
  Items.clear();
  entries_.clear();
  apszCG.clear();
  apszThumbnail.clear();
  lines_ = SignificantLines(cgListText);
  bool parsed = true;
  for (const Line& line : lines_) {
    const std::string normal = Normalize(line.text);
    if (std::optional<std::string> fault = ParseLine(normal, line.number)) {
      Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{file_, line.number}, *fault + ": " + line.text);
      parsed = false;
      break;
    }
  }
  CollectItems();
  return parsed && Items.size() == entries_.size();
}

std::optional<std::string> CGListParser::ParseLine(const std::string& line, int lineNumber) {
  std::vector<std::string_view> parameters;
  if (const auto match = SubstitutionRegex().Search(line)) {
    parameters = {match->Group("Variable"), match->Group("ElementNum"), match->Group("Value")};
  } else if (const auto method = MethodRegex().Search(line)) {
    parameters.push_back(method->Group("MethodName"));
    const std::string_view arguments = method->Group("Argument");
    for (std::size_t start = 0;;) {
      const std::size_t comma = arguments.find(',', start);
      parameters.push_back(arguments.substr(start, comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  } else {
    return "neither an assignment nor a call";
  }
  const std::string_view name = parameters[0];
  if (name == "apszCG" || name == "apszThumbnail") {
    // Written as a call, the name may come with fewer arguments than an assignment has parts.
    if (parameters.size() < 3) return std::string(name) + " needs an index and a value";
    const std::optional<int> index = Engine::NumberText::ParseInt32(parameters[1]);
    if (!index) return "the index " + std::string(parameters[1]) + " is too large";
    (name == "apszCG" ? apszCG : apszThumbnail)[*index] = std::string(parameters[2]);
    return std::nullopt;
  }
  if (name == "SetInformationOfThumbnailOfCG") return FinishEntry(parameters, lineNumber);
  return std::nullopt;
}

std::optional<std::string> CGListParser::FinishEntry(const std::vector<std::string_view>& parameters,
                                                     int lineNumber) {
  // The method name counts as a parameter, so two arguments make three. The second argument is the
  // entry number; the first is not used.
  if (parameters.size() < 3) return "SetInformationOfThumbnailOfCG needs two arguments";
  const std::optional<int> number = Engine::NumberText::ParseInt32(parameters[2]);
  if (!number) return "the entry number " + std::string(parameters[2]) + " is not a whole number";
  CG entry;
  if (auto gap = CopyIndexed(apszCG, "apszCG", entry.ImageNames)) return gap;
  if (auto gap = CopyIndexed(apszThumbnail, "apszThumbnail", entry.ThumbnailNames)) return gap;
  for (int i = 0; i < static_cast<int>(entry.ImageNames.size()); ++i) {
    const bool seen = alreadySaw_ && alreadySaw_(entry.ImageNames[i]);
    // The post-increment makes this true only for the first seen image. If images 1 and 2 are
    // seen, MainImage is thumbnail 1 and the count ends at 2.
    if (seen && entry.AlreadySawCount++ == 0) entry.MainImage = entry.GetThumbnails(i);
    entry.AlreadySawImage[i] = seen;
  }
  entry.AlreadySawCG = entry.AlreadySawCount > 0;
  // A repeated number replaces the earlier entry, and the map sorts the numbers, so the list may
  // give them in any order.
  entries_.insert_or_assign(*number, Numbered{std::move(entry), lineNumber});
  apszCG.clear();
  apszThumbnail.clear();
  return std::nullopt;
}

void CGListParser::CollectItems() {
  Items.reserve(entries_.size());
  for (auto& [number, numbered] : entries_) {
    if (number != static_cast<int>(Items.size())) {
      Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{file_, numbered.line},
                      "entry " + std::to_string(Items.size()) + " is missing before entry " +
                          std::to_string(number) + "; the entries from here on are left out");
      break;
    }
    Items.push_back(std::move(numbered.entry));
  }
}

CGListParser::Sprite CGListParser::CG::Load(const std::vector<std::string>& names,
                                            std::map<int, Sprite>& cache, int num) {
  if (num < 0 || num >= static_cast<int>(names.size())) return nullptr;
  if (const auto cached = cache.find(num); cached != cache.end()) return cached->second;
  std::optional<ADV::Manager::SpriteAsset> sprite =
      ResourceManager::LoadResource<ADV::Manager::SpriteAsset>(names[num]).Asset();
  Sprite loaded = sprite ? std::make_shared<const ADV::Manager::SpriteAsset>(std::move(*sprite)) : nullptr;
  // A failed load is cached as null too, so a sprite that is not there is requested only once per
  // entry.
  cache.emplace(num, loaded);
  return loaded;
}

CGListParser::Sprite CGListParser::CG::GetImage(int num) { return Load(ImageNames, images_, num); }

CGListParser::Sprite CGListParser::CG::GetThumbnails(int num) {
  return Load(ThumbnailNames, thumbnails_, num);
}

const std::vector<CGListParser::Sprite>& CGListParser::CG::GetAlreadySawImages() {
  // The list is built once; later changes to AlreadySawImage do not reach it. Images that fail to
  // load are skipped, so a position in the list is not an image index.
  if (alreadySawImages_) return *alreadySawImages_;
  alreadySawImages_.emplace();
  for (const auto& [index, seen] : AlreadySawImage) {
    if (!seen) continue;
    if (Sprite image = GetImage(index)) alreadySawImages_->push_back(std::move(image));
  }
  return *alreadySawImages_;
}
