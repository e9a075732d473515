#include "persist/asset_types.h"

#include "engine/core/utf8.h"

namespace ADV::Manager {

std::string DecodeText(const Engine::Bytes& bytes) {
  std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Editors on some systems start UTF-8 files with a byte-order mark; it is not text.
  if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
  return Engine::Utf8::Sanitize(raw);
}

TextAsset AssetTraits<TextAsset>::Make(BinaryAsset file) {
  return TextAsset{DecodeText(file.bytes), std::move(file.fileName)};
}

}  // namespace ADV::Manager
