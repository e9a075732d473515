/*
 * Wraps PCRE2 for UTF-8 patterns. Both ways of creating a Regex share Compile, which leaves the
 * compiled code in Impl for the destructor to free. Search turns PCRE2's offsets into a
 * RegexMatch, and SearchAll repeats it along the subject. A match looks up named groups through
 * the Regex that made it, so that object must still exist then.
 */
#include "engine/core/regex.h"

// Must come before the include: it makes the unsuffixed pcre2 names mean the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Engine {

struct Regex::Impl {
  pcre2_code* code = nullptr;
};

bool Regex::Compile(Impl& impl, std::string_view pattern, std::string& error) {
  int code = 0;
  PCRE2_SIZE offset = 0;
  // PCRE2_UCP makes classes such as \w follow Unicode properties; PCRE2_MATCH_INVALID_UTF lets a
  // subject with broken UTF-8 be searched instead of ending in an error.
  impl.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                            PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &code, &offset,
                            nullptr);
  if (impl.code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(code, message, sizeof message);
    error = std::string(reinterpret_cast<const char*>(message)) + " at offset " +
            std::to_string(offset);
    return false;
  }
  std::uint32_t groups = 0;
  pcre2_pattern_info(impl.code, PCRE2_INFO_CAPTURECOUNT, &groups);
  // Group 0, the whole match, is not in the capture count but needs a slot as well.
  if (groups + 1 > static_cast<std::uint32_t>(RegexMatch::kMaxGroups)) {
    error = "too many groups";
    return false;
  }
  pcre2_jit_compile(impl.code, PCRE2_JIT_COMPLETE);  // an interpreter fallback is fine
  return true;
}

// A pattern that does not compile ends the program here; TryCompile reports the reason and returns
// null.
Regex::Regex(std::string_view pattern) : impl_(std::make_unique<Impl>()) {
  std::string error;
  if (!Compile(*impl_, pattern, error)) {
    std::fprintf(stderr, "regex does not compile (%s): %.*s\n", error.c_str(),
                 static_cast<int>(pattern.size()), pattern.data());
    std::abort();
  }
}

std::unique_ptr<Regex> Regex::TryCompile(std::string_view pattern, std::string* error) {
  std::unique_ptr<Regex> regex(new Regex());
  regex->impl_ = std::make_unique<Impl>();
  std::string reason;
  if (Compile(*regex->impl_, pattern, reason)) return regex;
  if (error != nullptr) *error = std::move(reason);
  return nullptr;
}

// The code is null after a failed compile, which pcre2_code_free accepts.
Regex::~Regex() { pcre2_code_free(impl_->code); }

std::optional<RegexMatch> Regex::Search(std::string_view subject, std::size_t start) const {
  // Match data is kept per thread: patterns are shared constants, matching is reentrant.
  thread_local struct Data {
    pcre2_match_data* data = pcre2_match_data_create(32, nullptr);
    ~Data() { pcre2_match_data_free(data); }
  } scratch;
  if (start > subject.size()) return std::nullopt;
  // Passing the whole subject with an offset, not a cut-off tail, lets lookbehind and anchors see
  // the text before start.
  const int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                             subject.size(), start, 0, scratch.data, nullptr);
  // Negative results cover both "no match" and errors; zero would mean that the match data had too
  // few slots.
  if (rc <= 0) return std::nullopt;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(scratch.data);
  RegexMatch match(this, subject);
  // rc is one more than the highest group that took part, so later groups fall outside count_ and
  // Matched reports them as unmatched.
  match.count_ = std::min(rc, RegexMatch::kMaxGroups);
  for (int i = 0; i < match.count_; ++i) match.spans_[i] = {ov[2 * i], ov[2 * i + 1]};
  return match;
}

// Matches do not overlap. "a*" on "baa" gives an empty match at 0, "aa" from 1 to 3 and an empty
// match at 3; the position then becomes 4 and the loop ends.
std::vector<RegexMatch> Regex::SearchAll(std::string_view subject) const {
  std::vector<RegexMatch> all;
  std::size_t pos = 0;
  while (pos <= subject.size()) {
    auto m = Search(subject, pos);
    if (!m) break;
    const std::size_t end = m->End();
    const bool empty = end == m->Begin();
    all.push_back(std::move(*m));
    if (!empty) {
      pos = end;
      continue;
    }
    // An empty match moves on by one whole character so that the next search starts on a
    // character boundary.
    pos = end + 1;
    while (pos < subject.size() && (static_cast<unsigned char>(subject[pos]) & 0xC0) == 0x80) ++pos;
  }
  return all;
}

int Regex::GroupNumber(std::string_view name) const {
  // The lookup needs a terminated string, which a string_view does not promise.
  const std::string key(name);
  return pcre2_substring_number_from_name(impl_->code, reinterpret_cast<PCRE2_SPTR>(key.c_str()));
}

bool RegexMatch::Matched(int group) const {
  return group >= 0 && group < count_ && spans_[group].first != PCRE2_UNSET;
}

std::string_view RegexMatch::Group(int group) const {
  // An unmatched group reads as empty, like one that matched no text; Matched tells them apart.
  // Unknown names arrive as negative numbers and end here too.
  if (!Matched(group)) return {};
  return subject_.substr(spans_[group].first, spans_[group].second - spans_[group].first);
}

std::string_view RegexMatch::Group(std::string_view name) const {
  return Group(regex_->GroupNumber(name));
}

}  // namespace Engine
