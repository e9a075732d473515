// The external folder of loose files: how it is chosen, its table, loads from it with the
// fall-backs of each asset type, and the paths that would leave it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "resource_test_support.h"

namespace PersistTest {
namespace {

using namespace ADV::Manager;

// Builds a game folder and an external folder under a temporary root and drives ResourceManager
// and ResourceLoader against them. Start chooses the external folder from the arguments or the
// configuration and fills the table of names; LoadResource goes through that table, while loaders
// built by hand are given a path. The manager's state is static, so Start comes before the loads.
// Captured log text tells a refused path from one that is merely not in the folder.
class ExternalFolder : public ResourceTest {
 protected:
  // bg01 exists twice to make a name clash, data.asset and the foo.asset folder must stay
  // unlisted, and frame 2 is written before frame 1 so that creation order cannot pass for sorted
  // order.
  ExternalFolder() {
    WriteGame("FileList.json", R"({"bg01": ["Resources", "images/bg01"]})");
    WriteGame("images/bg01.png", "built-in bg01");
    temp.Write("work/ext/x/bg01.png", "x bg01");
    temp.Write("work/ext/y/bg01.jpg", "y bg01");
    temp.Write("work/ext/data.asset", "editor data");
    temp.Write("work/ext/foo.asset/z.png", "editor data");
    temp.Write("work/ext/anim/walk.json", "{\"framerate\": 12}");
    temp.Write("work/ext/s1.txt", "external script");
    temp.Write("work/ext/movie.mp4", "mp4");
    temp.Write("work/ext/frames/f.bm/2.png", "2");
    temp.Write("work/ext/frames/f.bm/1.png", "1");
    temp.Write("outside.txt", "secret");
  }
  std::string Ext() const { return (temp / "work/ext").generic_string(); }
};

TEST_F(ExternalFolder, IsChosenFromTheCommandLineOrTheConfiguration) {
  struct Case {
    std::vector<std::string> arguments;
    std::string configured;
    bool read;
    bool external;
  };
  const Case cases[] = {
      {{"advplay", Ext()}, "", false, true},  // named on the command line: read from it
      {{"advplay", "ext"}, "", false, true},  // relative to the working folder
      {{"advplay", "not-a-folder"}, "", false, false},
      {{"advplay"}, "ext", true, true},
      {{"advplay"}, Ext(), true, true},
      {{"advplay"}, "ext", false, false},     // configured but switched off
      {{"advplay"}, "", true, false},
  };
  for (const Case& c : cases) {
    // The folder chosen in the previous case would otherwise carry over into this one.
    ResourceManager::Reset();
    Start(c.arguments, c.configured, c.read);
    EXPECT_EQ(ResourceManager::ReadExternalResource(), c.external) << c.arguments.back() << c.configured;
    EXPECT_EQ(ResourceManager::SystemResourcePath(), c.external ? Ext() : "") << c.arguments.back();
    // s1 exists in the external folder and not in the game's list, so its presence shows which
    // table was filled.
    EXPECT_EQ(ResourceManager::SystemFiles().count("s1"), c.external ? 1u : 0u);
  }
}

TEST_F(ExternalFolder, AMissingConfiguredFolderFallsBackToTheGameFolder) {
  Engine::Log::Capture log;
  Start({"advplay"}, "missing", true);
  EXPECT_TRUE(log.Contains("does not exist"));
  EXPECT_FALSE(ResourceManager::ReadExternalResource());
  EXPECT_EQ(Content(ResourceManager::LoadResource<TextureAsset>("bg01").Asset()), "built-in bg01");
}

TEST_F(ExternalFolder, ListsEveryFileByNameTheLastOneWinning) {
  Start({"advplay"}, "ext", true);
  const FileTable& table = ResourceManager::SystemFiles();
  // x/bg01.png and y/bg01.jpg share the name bg01 despite their extensions; the later path, in y,
  // is kept.
  EXPECT_EQ(table.at("bg01"), (AssetFileInfo{"External", Ext() + "/y/bg01.jpg"}));
  EXPECT_EQ(table.count("data"), 0u);
  EXPECT_EQ(table.count("z"), 0u);
  // Nine files are in the folder: two fall away as .asset data and one as the second bg01, which
  // leaves 6.
  EXPECT_EQ(table.size(), 6u);  // bg01 walk s1 movie 1 2
}

TEST_F(ExternalFolder, LoadsEveryTypeFromTheFolder) {
  Start({"advplay"}, "ext", true);
  const auto bg = ResourceManager::LoadResource<TextureAsset>("bg01");
  EXPECT_EQ(Content(bg.Asset()), "y bg01");
  EXPECT_EQ(bg.Namespace().value_or(""), "External");
  // The system prefix is put in front of the listed full path and taken off again on load.
  EXPECT_EQ(bg.Loader().Path().value_or(""), Ext() + Ext() + "/y/bg01.jpg");
  EXPECT_EQ(ResourceManager::LoadResource<TextAsset>("walk").Asset()->text, "{\"framerate\": 12}");
  EXPECT_EQ(Content(ResourceManager::LoadResource<VideoClipAsset>("movie").Asset()), "mp4");
  EXPECT_EQ(ResourceLoader::LoadTextFromExternal(Ext() + "/s1.txt").value_or(""), "external script");
  EXPECT_FALSE(ResourceLoader::LoadTextFromExternal(Ext() + "/missing.txt"));

  // The prefix is doubled as in a listed path: the loader takes one off and is left with the real
  // folder.
  const ResourceLoader frames(Ext() + Ext() + "/frames/f.bm", "External", nullptr);
  const auto all = frames.LoadAll<TextureAsset>();
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].fileName, "frames/f.bm/1.png");
}

TEST_F(ExternalFolder, FailedReadsFallBackForPicturesButNotForSounds) {
  Start({"advplay"}, "ext", true);
  WriteGame("images/voice.ogg", "built-in voice");
  Engine::Log::Capture log;
  // Paths that are not in the external folder: the built-in resource at the path is tried.
  const ResourceLoader picture("images/bg01", "External", nullptr);
  EXPECT_EQ(Content(picture.Load<TextureAsset>()), "built-in bg01");
  EXPECT_EQ(Content(picture.Load<SpriteAsset>()), "built-in bg01");
  const ResourceLoader sound("images/voice", "External", nullptr);
  // images/voice.ogg does exist in the game folder, so an empty result means that it was not
  // tried.
  EXPECT_FALSE(sound.Load<AudioClipAsset>());
  EXPECT_FALSE(sound.Load<IntroLoopMusicAsset>());
  EXPECT_TRUE(log.Contains("not in the external folder"));
}

TEST_F(ExternalFolder, NothingOutsideTheFolderIsRead) {
  // By its path the link lies inside the folder; its target shows that it leads out.
  std::filesystem::create_symlink(temp / "outside.txt", temp / "work/ext/leak.txt");
  // The capture begins before Start because the listing itself reports the link.
  Engine::Log::Capture listing;
  Start({"advplay"}, "ext", true);
  EXPECT_EQ(ResourceManager::SystemFiles().count("leak"), 0u);
  EXPECT_TRUE(listing.Contains("leak.txt"));
  // Four ways out: climbing with "..", the link, a full path beside the work folder, and a system
  // file.
  const std::string escapes[] = {Ext() + "/../../outside.txt", Ext() + "/leak.txt",
                                 (temp / "outside.txt").string(), "/etc/passwd"};
  for (const std::string& path : escapes) {
    Engine::Log::Capture log;
    EXPECT_FALSE(ResourceLoader::LoadTextFromExternal(path)) << path;
    // The loader takes off the first prefix, which leaves the path under test. A sound is loaded
    // because it has no built-in fall-back that could hide the refusal.
    EXPECT_FALSE(ResourceLoader(Ext() + path, "External", nullptr).Load<AudioClipAsset>()) << path;
    EXPECT_TRUE(log.Contains("refused")) << path;
  }
}

TEST_F(ExternalFolder, NoExternalReadsWhileTheFolderIsNotInUse) {
  // Without arguments no external folder is in use, so even a file that exists there gives no
  // text.
  Start();
  Engine::Log::Capture log;
  EXPECT_FALSE(ResourceLoader::LoadTextFromExternal(Ext() + "/s1.txt"));
  EXPECT_TRUE(log.Contains("not in the external folder"));
}

}  // namespace
}  // namespace PersistTest
