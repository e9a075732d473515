// The asset types the game loads by name, with the extensions their files may have. Texts are
// decoded here; the other types carry the file's bytes and name to the decoders of the engine
// (textures, audio clips, videos), which turn them into playable objects.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/bytes.h"
#include "persist/asset_kind.h"

namespace ADV::Manager {

// The bytes of a file as found, and its path inside the place it came from ("images/bg01.png").
struct BinaryAsset {
  Engine::Bytes bytes;
  std::string fileName;
};

// A text file decoded as UTF-8; malformed bytes become U+FFFD, a byte-order mark is dropped.
struct TextAsset {
  std::string text;
  std::string fileName;
};

struct TextureAsset : BinaryAsset {};
struct SpriteAsset : BinaryAsset {};
struct AudioClipAsset : BinaryAsset {};
struct IntroLoopMusicAsset : BinaryAsset {};  // music with an intro part and a loop part
struct VideoClipAsset : BinaryAsset {};

template <typename T>
struct AssetTraits;

template <typename T>
struct BinaryAssetTraits {
  static T Make(BinaryAsset file) {
    T asset;
    asset.bytes = std::move(file.bytes);
    asset.fileName = std::move(file.fileName);
    return asset;
  }
};

template <>
struct AssetTraits<TextAsset> {
  static constexpr std::string_view kExtensions[] = {".txt", ".json", ".bytes", ""};
  static constexpr bool kExternalFallsBack = true;
  static TextAsset Make(BinaryAsset file);
};

template <>
struct AssetTraits<TextureAsset> : BinaryAssetTraits<TextureAsset> {
  static constexpr std::string_view kExtensions[] = {".png", ".jpg", ".jpeg"};
  static constexpr bool kExternalFallsBack = true;
};

template <>
struct AssetTraits<SpriteAsset> : BinaryAssetTraits<SpriteAsset> {
  static constexpr auto& kExtensions = AssetTraits<TextureAsset>::kExtensions;
  static constexpr bool kExternalFallsBack = true;
};

template <>
struct AssetTraits<AudioClipAsset> : BinaryAssetTraits<AudioClipAsset> {
  static constexpr std::string_view kExtensions[] = {".ogg", ".opus", ".wav"};
  static constexpr bool kExternalFallsBack = false;
};

template <>
struct AssetTraits<IntroLoopMusicAsset> : BinaryAssetTraits<IntroLoopMusicAsset> {
  static constexpr std::string_view kExtensions[] = {".ogg", ".opus"};
  static constexpr bool kExternalFallsBack = false;
};

template <>
struct AssetTraits<VideoClipAsset> : BinaryAssetTraits<VideoClipAsset> {
  static constexpr std::string_view kExtensions[] = {".mp4", ".webm", ".mkv", ".ogv"};
  static constexpr bool kExternalFallsBack = true;
};

template <typename T>
AssetKind KindOf() {
  return AssetKind{AssetTraits<T>::kExtensions, AssetTraits<T>::kExternalFallsBack};
}

// Text decoding shared by text assets and the external text read.
std::string DecodeText(const Engine::Bytes& bytes);

}  // namespace ADV::Manager
