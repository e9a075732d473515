// Feeds arbitrary bytes to the CG list parser as the gallery reads it, with a record of seen
// images that has seen some names and not others, and asks each entry for its pictures as the
// gallery does. Besides memory errors it traps when a guarantee breaks: entries are numbered
// from 0 without gaps, each image of an entry is marked seen or not, the counts agree with the
// marks, and a picture index out of range gives none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "persist/cg_list_parser.h"
#include "persist/resource_manager.h"
#include "quiet_log.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckEntry(CGListParser::CG& entry) {
  const int images = static_cast<int>(entry.ImageNames.size());
  Check(entry.AlreadySawImage.size() == entry.ImageNames.size());
  int seen = 0;
  for (const auto& [index, saw] : entry.AlreadySawImage) {
    Check(index >= 0 && index < images);
    seen += saw ? 1 : 0;
  }
  Check(entry.AlreadySawCount == seen && entry.AlreadySawCG == (seen > 0));
  Check(entry.GetImage(-1) == nullptr && entry.GetImage(images) == nullptr);
  Check(entry.GetThumbnails(-1) == nullptr);
  Check(entry.GetThumbnails(static_cast<int>(entry.ThumbnailNames.size())) == nullptr);
  Check(entry.GetAlreadySawImages().size() <= static_cast<std::size_t>(seen));
  Check(&entry.GetAlreadySawImages() == &entry.GetAlreadySawImages());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  ResourceManager::Reset();  // no pictures: every load gives none, as for a list naming missing files
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CGListParser parser([](std::string_view image) { return image.size() % 2 == 1; });
  const bool parsed = parser.ParseCGListFromString(text);
  Check(!parsed || parser.ParseCGListFromString(text));
  for (CGListParser::CG& entry : parser.Items) CheckEntry(entry);
  // A second list replaces the first entirely.
  Check(parser.ParseCGListFromString("apszCG[0] = \"a\";\nSetInformationOfThumbnailOfCG(a,0);"));
  Check(parser.Items.size() == 1 && parser.Items[0].ImageNames.size() == 1 && parser.Items[0].AlreadySawCG);
  return 0;
}
