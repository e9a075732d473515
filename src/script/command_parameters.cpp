/*
 * Maps each script keyword to the ordered names of its positional parameters. The rows are
 * flattened once into one slot per keyword, and a hash index of slot numbers is laid over them.
 * Lookups hash the word, walk the index from that bucket and compare keywords in full. Building
 * and looking up must use the same hash, mask and step, or stored keywords would no longer be
 * found.
 */
#include "script/command_parameters.h"

#include <initializer_list>

namespace ADV::Common {
namespace {

struct Row {
  std::initializer_list<std::string_view> keywords;
  std::initializer_list<std::string_view> names;
};

// Keywords sharing a row share their parameter names. Spellings are part of the format.
const std::initializer_list<Row> kRows = {
    {{"!import"}, {"AS"}},
    {{"scene"}, {"FILE", "STYLE", "MASK", "TIME", "X", "Y", "Z", "MASKTYPE", "CROSSFADE"}},
    {{"bg"}, {"FILE", "TIME", "MASK", "MASKTYPE"}},
    {{"bustshot", "sprite"},
     {"FILE", "X", "ORDER", "TIME", "Y", "Z", "BANK", "TP", "OX", "OY", "IX", "IY", "IZ", "FILTER",
      "FILTERTYPE"}},
    {{"film"}, {"RGB", "TIME", "LEVEL", "WAIT", "MODE", "PROG", "CLICK"}},
    {{"bgm"}, {"FILE", "TIME", "VOL", "LOOP"}},
    {{"streamse"}, {"FILE", "TIME", "VOL", "LOOP"}},
    {{"se"}, {"FILE", "VOL", "PAN", "REPEAT", "DELAY"}},
    {{"voice"}, {"FILE", "VOL", "CHARA"}},
    {{"execute"}, {"WAIT"}},
    {{"clear"}, {"TIME", "MASK", "MASKTYPE"}},
    {{"sight"}, {"X", "Y", "TIME", "WAIT", "Z"}},
    {{"quake"}, {"LEVEL", "VECTOR", "TIME"}},
    {{"quakeex"}, {"TIME", "LEVEL", "VECTOR", "SPEED", "ATTE", "WAIT"}},
    {{"flash"}, {"REP", "INT", "RGB", "MODE"}},
    {{"title"}, {"TITLE", "SUBTITLE", "ROUTE"}},
    {{"jump"}, {"LABEL"}},
    {{"call"}, {"FILE"}},
    {{"callex"}, {}},
    {{"pause"}, {}},
    {{"select"}, {"0", "1", "2", "3", "4", "5", "6", "7", "OUTLINE"}},
    {{"gflg", "lflg", "gwrk", "lwrk"}, {"EQUAL", "VALUE"}},
    {{"wait"}, {"TIME", "CLICK"}},
    {{"if"}, {"CONDITION1", "ELEMENTNUM1", "OPERATOR", "CONDITION2", "ELEMENTNUM2", "DEPTH"}},
    {{"else", "endif", "cancelskipping", "enableinput", "disableinput"}, {}},
    {{"movie"}, {"FILE", "MODE", "VOL"}},
    {{"return"}, {}},
    {{"replay"}, {"LABEL"}},
    {{"endreplay"}, {"LABEL"}},
    {{"@DisableMouseCursor", "@EnableMouseCursor", "@InitializeSelectedItem"}, {}},
    {{"@DisableWindow", "@EnableWindow"}, {}},
    {{"@DisableWindowEx"}, {"SPEED"}},
    {{"@DrawSprite"},
     {"NUMBER", "FILE", "MASK", "X", "Y", "Z", "OX", "OY", "BANK", "PERSIPECTIVE_COLLECTION",
      "ANTIALIASING", "STYLE", "TP", "ORDER", "TIME", "WAIT"}},
    {{"@DrawSpriteEx"},
     {"NUMBER", "FILE", "TYPE", "MASK", "X", "Y", "Z", "OX", "OY", "HEADING", "PITCH", "BANK",
      "PERSIPECTIVE_COLLECTION", "ANTIALIASING", "STYLE", "TP", "ORDER", "TIME", "WAIT"}},
    {{"@FloatBustshot"},
     {"NUMBER", "INIT_SPEED", "VECTOR", "X", "Y", "Z", "R", "R_SPEED", "ROUTE_SPEED", "TIME"}},
    {{"@FadeSprite"}, {"NUMBER", "TIME", "WAIT"}},
    {{"@Blackout", "@WhiteoutBySA", "@FadeFilm"}, {"TIME"}},
    {{"@ScrollSpriteContinuously"}, {"NUMBER", "VECTOR"}},
    {{"@RegisterRouteInfo"},
     {"X", "Y", "TIME", "Z", "TP", "ROTATION", "STYLE_OF_MOVEMENTS", "STYLE_OF_ROTATING"}},
    {{"@StartMovementOfBSByRouteInfo", "@StopBustshotFloating"}, {"NUMBER"}},
    {{"@RegisterKanaTemporarily"}, {"WORD", "KANA"}},
    {{"@PlanToPlayVoice"}, {"ID", "FILE"}},
    {{"@PreloadBitmap"}, {"FILE"}},
    {{"@SuspendBGM"}, {"CHANNEL", "SUSPEND"}},
    {{"@AnimateSprite"},
     {"NUMBER", "FILE", "PATTERN", "INTERVAL", "STYLE_OF_SEQUENCE", "MASK", "X", "Y", "Z", "OX",
      "OY", "ROTATION", "PERSIPECTIVE_COLLECTION", "ANTIALIASING", "STYLE_OF_DRAWING", "TP",
      "ORDER", "COUNT", "WAIT"}},
};

// The table is looked up once per script line: the length and three characters separate
// the keywords well enough, and the full comparison settles the rest.
std::size_t Hash(std::string_view text) {
  // The text must not be empty, since the first and last characters are read unchecked. The cast
  // through unsigned char keeps bytes above 0x7F from turning into huge sign-extended values.
  const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(text[i])); };
  return text.size() * 2654435761U ^ at(0) * 31 ^ at(text.size() - 1) * 131 ^ at(text.size() / 2) * 17;
}

}  // namespace

const CommandParameters& CommandParameters::Instance() {
  // Built on the first call; the language makes concurrent first calls wait for that one
  // construction.
  static const CommandParameters table;
  return table;
}

CommandParameters::CommandParameters() {
  for (const Row& row : kRows) {
    for (const std::string_view keyword : row.keywords) {
      // Keywords of one row each get their own copy of the names, so a slot stands alone.
      slots_.push_back({keyword, Names(row.names)});
    }
  }
  // A power of two lets `& mask_` replace a modulo. With the 59 keywords above, 59 * 8 = 472 gives
  // 512 buckets and a mask of 511. At most an eighth is filled, so chains stay short and each
  // probe meets an empty bucket.
  std::size_t size = 1;
  while (size < slots_.size() * 8) size *= 2;
  mask_ = size - 1;
  buckets_.assign(size, -1);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // A taken bucket passes the slot on to the next one, wrapping at the end.
    std::size_t b = Hash(slots_[i].keyword) & mask_;
    while (buckets_[b] >= 0) b = (b + 1) & mask_;
    buckets_[b] = static_cast<int>(i);
  }
}

CommandParameters::Keyword CommandParameters::Lookup(std::string_view word) const {
  // The empty word must stop here, before Hash reads its characters. The longest keyword has 29
  // characters; one longer than 32 could be stored but never found.
  if (word.empty() || word.size() > 32) return {word, nullptr};
  for (std::size_t b = Hash(word) & mask_;; b = (b + 1) & mask_) {
    const int slot = buckets_[b];
    // Nothing is ever removed, so an empty bucket proves the word is absent. The view returned
    // then is still the caller's.
    if (slot < 0) return {word, nullptr};
    // Keywords without parameters, such as `pause`, give a pointer to an empty list, not null.
    if (slots_[slot].keyword == word) return {slots_[slot].keyword, &slots_[slot].names};
  }
}

}  // namespace ADV::Common
