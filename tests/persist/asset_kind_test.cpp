// File extensions of the asset types.
#include <gtest/gtest.h>

#include "persist/asset_types.h"

namespace ADV::Manager {
namespace {

// Cuts paths into extension and stem, then runs one table of file names through the kinds'
// Accepts, so that a row shows which kinds take a file and which refuse it.
TEST(AssetKind, SplitsNamesAndMatchesExtensionsWithoutCase) {
  EXPECT_EQ(AssetKind::Extension("images/bg01.png"), ".png");
  // The dot belongs to the folder, so only the part after the last slash is searched for an
  // extension.
  EXPECT_EQ(AssetKind::Extension("a.b/c"), "");
  EXPECT_EQ(AssetKind::Extension("walk.bm/0001.PNG"), ".PNG");
  EXPECT_EQ(AssetKind::Stem("images/name.with.dots.png"), "name.with.dots");
  // A backslash separates folders just as a slash does.
  EXPECT_EQ(AssetKind::Stem("dir\\file.txt"), "file");
  struct Case {
    const char* path;
    bool text, texture, audio, music, video;
  };
  // A name without an extension counts as text, as README shows. The music kind is narrower than
  // audio: .wav is audio only, .opus is both.
  const Case cases[] = {
      {"s1.txt", true, false, false, false, false},     {"anim.JSON", true, false, false, false, false},
      {"data.bytes", true, false, false, false, false}, {"README", true, false, false, false, false},
      {"bg.Png", false, true, false, false, false},     {"bg.jpeg", false, true, false, false, false},
      {"v.wav", false, false, true, false, false},      {"bgm.opus", false, false, true, true, false},
      {"op.webm", false, false, false, false, true},    {"op.ogv", false, false, false, false, true},
      {"bg.gif", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOf<TextAsset>().Accepts(c.path), c.text) << c.path;
    EXPECT_EQ(KindOf<TextureAsset>().Accepts(c.path), c.texture) << c.path;
    // Sprites share the texture column because both kinds must take the same image files.
    EXPECT_EQ(KindOf<SpriteAsset>().Accepts(c.path), c.texture) << c.path;
    EXPECT_EQ(KindOf<AudioClipAsset>().Accepts(c.path), c.audio) << c.path;
    EXPECT_EQ(KindOf<IntroLoopMusicAsset>().Accepts(c.path), c.music) << c.path;
    EXPECT_EQ(KindOf<VideoClipAsset>().Accepts(c.path), c.video) << c.path;
  }
}

}  // namespace
}  // namespace ADV::Manager
