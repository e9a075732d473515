// The CG list: a small text in a C-like syntax that groups the gallery's images into entries,
// each with its full images and thumbnails. The parser reads it and works out, through the
// player's record of seen images, which images of each entry have been seen; sprites are
// loaded by name through the resource layer when first asked for.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persist/asset_types.h"

class CGListParser {
 public:
  using Sprite = std::shared_ptr<const ADV::Manager::SpriteAsset>;
  // Whether the player has seen the image of this name (the global data's seen-CG list).
  using AlreadySawLookup = std::function<bool(std::string_view imageName)>;

  static constexpr std::string_view kSubstitutionPattern =
      R"re((?<Variable>[a-zA-Z0-9]+)\[(?<ElementNum>[0-9]+)\]\s*=\s"(?<Value>[^"]*)";)re";
  static constexpr std::string_view kMethodPattern =
      R"re((?<MethodName>[A-Za-z0-9]+)\((?<Argument>[^,]+(?:,[^,\)]+)*)\);)re";

  class CG {
   public:
    Sprite MainImage;  // thumbnail of the first seen image; none when none was seen
    std::vector<std::string> ImageNames;
    std::vector<std::string> ThumbnailNames;
    std::map<int, bool> AlreadySawImage;
    bool AlreadySawCG = false;
    int AlreadySawCount = 0;

    // The sprite named ImageNames[num] / ThumbnailNames[num], loaded on first use; none for an
    // index out of range or a sprite that is not there.
    Sprite GetImage(int num);
    Sprite GetThumbnails(int num);
    // The full images of the seen indexes in index order (those that could be loaded).
    const std::vector<Sprite>& GetAlreadySawImages();

   private:
    static Sprite Load(const std::vector<std::string>& names, std::map<int, Sprite>& cache, int num);

    std::map<int, Sprite> images_;
    std::map<int, Sprite> thumbnails_;
    std::optional<std::vector<Sprite>> alreadySawImages_;
  };

  explicit CGListParser(AlreadySawLookup alreadySaw = {});

  // Parse a text resource; nothing happens without one.
  bool ParseCGListFromText(const std::optional<ADV::Manager::TextAsset>& textResource);
  // Replaces the entries by those of the list. A list that does not parse keeps the entries
  // read before the fault, which is logged with its line of `file`; the result is then false.
  bool ParseCGListFromString(std::string_view cgListText, std::string_view file = "CG list");

  // The entries in entry-number order: Items[n] is entry n.
  std::vector<CG> Items;

 private:
  struct Line {
    int number;  // in the original text
    std::string text;
  };
  struct Numbered {
    CG entry;
    int line;
  };

  static std::vector<Line> SignificantLines(std::string_view text);
  static std::string Normalize(std::string_view line);
  // Returns the reason when the line does not parse.
  std::optional<std::string> ParseLine(const std::string& line, int lineNumber);
  std::optional<std::string> FinishEntry(const std::vector<std::string_view>& parameters, int lineNumber);
  void CollectItems();

  AlreadySawLookup alreadySaw_;
  std::vector<Line> lines_;
  std::string file_;  // of the list being read, for the log
  std::map<int, Numbered> entries_;
  std::map<int, std::string> apszCG;
  std::map<int, std::string> apszThumbnail;
};
