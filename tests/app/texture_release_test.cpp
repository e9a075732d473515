// The picture cache's release at a new scene: what the canvas or a holder still uses stays,
// the rest is destroyed and loaded again when asked; and memory stays flat over many scenes.
// Pictures the script will soon show are kept through one release and, asked for so, decoded
// ahead: Find then takes the picture decoded ahead, and a bad name is still told of by Find.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "app/resource_texture_provider.h"
#include "app/texture_use.h"
#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/image/png_encoder.h"
#include "engine/render_gl/gl_test_support.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "persist/resource_manager.h"
#include "stage/stage_fakes.h"
#include "support/temp_folder.h"

namespace {

// Writes real PNG files into a temporary game folder, points the process-wide ResourceManager at
// it, and drives a ResourceTextureProvider through Find, Expect, Poll and ReleaseUnused. The usage
// scan walks a small node tree, so a texture set on a component there counts as in use. With the
// fake renderer, the `live` set tells which textures exist after a step; the last test uses a GL
// renderer and reads the process's resident memory instead. Each test makes its PictureFolder
// before the provider, so the provider is destroyed first.
constexpr int kPictures = 50;

std::string Name(int i) { return "bg" + std::to_string(100 + i); }

// A game folder with `count` plain pictures of 1280 x 720 (and one file "broken" that is no
// picture), the resource layer pointed at it.
class PictureFolder {
 public:
  explicit PictureFolder(int count) {
    ResourceManager::Reset();
    std::string list = "{\n";
    for (int i = 0; i < count; ++i) {
      Engine::Image image;
      image.width = 1280;
      image.height = 720;
      image.pixels.assign(static_cast<std::size_t>(1280) * 720 * 4, 255);
      // Only the red byte differs, by 5 from one picture to the next; the highest index, 49, gives
      // 245, which still fits a byte. The other bytes stay 255, so each picture is opaque.
      for (std::size_t p = 0; p < image.pixels.size(); p += 4) image.pixels[p] = static_cast<std::uint8_t>(i * 5);
      const std::vector<std::uint8_t> png = Engine::EncodePng(image);
      temp_.Write("game/images/" + Name(i) + ".png", std::string(png.begin(), png.end()));
      list += (i ? ",\n" : "") + std::string("\"") + Name(i) + "\": [\"Resources\", \"images/" + Name(i) + "\"]";
    }
    // A valid PNG signature with no chunks after it: the name is in the list and the file exists,
    // but decoding fails.
    temp_.Write("game/images/broken.png", "\x89PNG\r\n\x1a\n not a picture");
    list += std::string(count ? ",\n" : "") + "\"broken\": [\"Resources\", \"images/broken\"]";
    temp_.Write("game/FileList.json", list + "\n}\n");
    temp_.MakeFolder("data");
    temp_.MakeFolder("work");
    ResourceManager::SetEnvironment({temp_ / "game", temp_ / "data", {"advplay"}, temp_ / "work"});
    ResourceManager::Initialize("", false);
  }
  ~PictureFolder() { ResourceManager::Reset(); }

 private:
  TestSupport::TempFolder temp_;
};

struct Holders {
  // Must be declared first: both references below are to components of its children, made while
  // the members are initialised in order.
  Engine::UI::Node root{"Screen"};
  Engine::UI::RawImage& background = root.CreateChild("Background").AddComponent<Engine::UI::RawImage>();
  Engine::UI::Image& sprite = root.CreateChild("Sprite").AddComponent<Engine::UI::Image>();
};

TEST(TextureRelease, KeepsWhatIsHeldAndDestroysTheRest) {
  PictureFolder folder(6);
  ADV::Stage::Testing::ParameterRenderer renderer;
  App::ResourceTextureProvider provider(renderer);
  Holders holders;
  provider.SetUsageScan([&](const App::ResourceTextureProvider::Visit& visit) { App::VisitUsedTextures(holders.root, visit); });
  std::vector<Engine::Render::TextureId> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(provider.Find(Name(i)).texture.id);
  holders.background.Texture(provider.Find(Name(0)).texture);
  Engine::UI::Sprite sprite;
  sprite.texture = provider.Find(Name(1)).texture;
  holders.sprite.Sprite(sprite);
  holders.root.Find("Sprite")->SetActive(false);  // hidden holders still hold
  provider.Retain(Name(2));
  provider.Retain(Name(3));
  // One Release undoes the one Retain, so picture 3 ends with no holder, while picture 2 keeps its
  // own.
  provider.Release(Name(3));
  EXPECT_FALSE(provider.Find("no_such_picture").found);

  provider.ReleaseUnused();
  // Picture 0 is held by the raw image, 1 by the hidden sprite, 2 by Retain; 3, 4 and 5 have no
  // holder and must be gone.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(renderer.live.contains(ids[i].index), i <= 2) << Name(i);
  EXPECT_EQ(provider.CachedCount(), 3u);
  EXPECT_EQ(renderer.badDestroys, 0);
  // A released picture comes back as a new texture; a held one is the same.
  EXPECT_NE(provider.Find(Name(4)).texture.id, ids[4]);
  EXPECT_EQ(provider.Find(Name(0)).texture.id, ids[0]);
}

TEST(TextureRelease, WithoutAScanNothingIsReleased) {
  PictureFolder folder(2);
  ADV::Stage::Testing::ParameterRenderer renderer;
  App::ResourceTextureProvider provider(renderer);
  provider.Find(Name(0));
  provider.Find(Name(1));
  // No scan was set, so the provider cannot know what is on screen; it must keep both rather than
  // destroy one in use.
  provider.ReleaseUnused();
  EXPECT_EQ(provider.CachedCount(), 2u);
}

void WaitForDecodingAhead(App::ResourceTextureProvider& provider) {
  while (provider.DecodingAhead() > 0) {
    provider.Poll();
    std::this_thread::yield();
  }
}

TEST(TextureExpect, AnExpectedPictureIsKeptThroughOneReleaseOnly) {
  PictureFolder folder(3);
  ADV::Stage::Testing::ParameterRenderer renderer;
  App::ResourceTextureProvider provider(renderer);
  Holders holders;
  provider.SetUsageScan([&](const App::ResourceTextureProvider::Visit& visit) { App::VisitUsedTextures(holders.root, visit); });
  const Engine::Render::TextureId kept = provider.Find(Name(0)).texture.id;
  const Engine::Render::TextureId dropped = provider.Find(Name(1)).texture.id;
  const std::vector<std::string> coming{Name(0)};
  provider.Expect(coming, false);
  EXPECT_EQ(provider.DecodingAhead(), 0u);

  provider.ReleaseUnused();
  EXPECT_TRUE(renderer.live.contains(kept.index));
  EXPECT_FALSE(renderer.live.contains(dropped.index));
  EXPECT_EQ(provider.Find(Name(0)).texture.id, kept);  // not decoded again
  // The first release used up the expectation, and the Find since then neither renews it nor
  // counts as a hold, so this one destroys the picture.
  provider.ReleaseUnused();
  EXPECT_FALSE(renderer.live.contains(kept.index));
}

TEST(TextureExpect, PicturesDecodedAheadAreUploadedBeforeFindAsksAndFindTakesThem) {
  PictureFolder folder(4);
  ADV::Stage::Testing::ParameterRenderer renderer;
  App::ResourceTextureProvider provider(renderer);
  const std::vector<std::string> coming{Name(0), Name(1), Name(2)};
  provider.Expect(coming, true);
  EXPECT_EQ(provider.DecodingAhead(), App::ResourceTextureProvider::kDecodingAhead);
  WaitForDecodingAhead(provider);
  ASSERT_EQ(renderer.live.size(), App::ResourceTextureProvider::kDecodingAhead);
  // A copy, since later uploads change `live`: an index in it was uploaded before any Find.
  const std::set<std::uint32_t> uploaded = renderer.live;

  const Engine::UI::TextureLookup first = provider.Find(Name(0));
  EXPECT_TRUE(first.found);
  EXPECT_EQ(first.texture.size.width, 1280);
  EXPECT_TRUE(uploaded.contains(first.texture.id.index));
  EXPECT_TRUE(uploaded.contains(provider.Find(Name(1)).texture.id.index));
  EXPECT_EQ(renderer.live.size(), uploaded.size());
  // Past the bound a picture is left to Find, which decodes it then.
  EXPECT_FALSE(uploaded.contains(provider.Find(Name(2)).texture.id.index));
  // A release right after keeps them all: they were expected.
  provider.ReleaseUnused();
  EXPECT_EQ(provider.CachedCount(), 3u);
}

TEST(TextureExpect, FindWaitsForAPictureStillDecodingAhead) {
  PictureFolder folder(1);
  ADV::Stage::Testing::ParameterRenderer renderer;
  App::ResourceTextureProvider provider(renderer);
  const std::vector<std::string> coming{Name(0)};
  provider.Expect(coming, true);
  // No Poll comes between, so Find itself has to finish the picture; the single live texture shows
  // that it was not uploaded a second time.
  const Engine::UI::TextureLookup lookup = provider.Find(Name(0));
  EXPECT_TRUE(lookup.found);
  EXPECT_EQ(provider.DecodingAhead(), 0u);
  EXPECT_EQ(renderer.live.size(), 1u);
}

TEST(TextureExpect, MissingAndBrokenPicturesAreToldOfByFindAloneOnceEach) {
  PictureFolder folder(0);
  ADV::Stage::Testing::ParameterRenderer renderer;
  App::ResourceTextureProvider provider(renderer);
  // Made before Expect, so a line written while decoding ahead would be caught, and the later
  // count of two covers the Finds alone.
  Engine::Log::Capture log;
  const std::vector<std::string> coming{"no_such_picture", "broken"};
  provider.Expect(coming, true);
  WaitForDecodingAhead(provider);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(provider.Find("no_such_picture").found);
  EXPECT_FALSE(provider.Find("broken").found);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("no_such_picture"));
  EXPECT_TRUE(log.Contains("broken"));
}

// Reads word by word up to the VmRSS key, whose next word is the resident size in kB. Without the
// file the first read fails and the result is -1.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return -1;
}

class TextureMemory : public TestSupport::GlTest {};

TEST_F(TextureMemory, FiveHundredScenesThroughFiftyPicturesStayFlat) {
  PictureFolder folder(kPictures);
  App::ResourceTextureProvider provider(Renderer());
  Holders holders;
  provider.SetUsageScan([&](const App::ResourceTextureProvider::Visit& visit) { App::VisitUsedTextures(holders.root, visit); });
  auto scene = [&](int i) {
    // The picture on the background is still held here, so it survives; the new one then replaces
    // it, and it stays cached until the next release. That is why the cache may hold two.
    provider.ReleaseUnused();  // as `scene` does, before the new picture
    holders.background.Texture(provider.Find(Name(i % kPictures)).texture);
  };
  const long start = ResidentKilobytes();
  ASSERT_GT(start, 0) << "no /proc/self/status";
  // Each picture is shown once, so a cache that kept them all would grow here by 50 x 3600 kB,
  // about 180000 kB.
  for (int i = 0; i < kPictures; ++i) scene(i);
  const long afterFirst = ResidentKilobytes();
  // Nine more rounds of the same pictures: a leak on each reload would add up over 450 scenes.
  for (int i = kPictures; i < 500; ++i) scene(i);
  const long afterAll = ResidentKilobytes();
  EXPECT_LE(provider.CachedCount(), 2u);  // the picture shown and the one before it
  // In kB like VmRSS: 65536, room for about 18 pictures of 3600 kB, so small swings pass but fifty
  // kept pictures do not.
  constexpr long kBudget = 64 * 1024;
  EXPECT_LT(afterFirst - start, kBudget) << "fifty pictures of 3.6 MB each were kept";
  EXPECT_LT(afterAll - afterFirst, kBudget);
}

}  // namespace
