// Loading by name from the game folder and from the streaming folder's archives; the built-in
// file list and what happens without one; paths that would leave a root.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "resource_test_support.h"

namespace PersistTest {
namespace {

using namespace ADV::Manager;

// Each name maps to a root and a path without extension. Under Assets the path runs through an
// archive: in bg/common.zip/bg02 the archive is bg/common.zip and bg02 is the name inside it. The
// last three entries cannot load: one archive is not there, and two paths climb out of their root.
constexpr const char* kFileList = R"({
  "s1": ["Resources", "scripts/s1"],
  "bg01": ["Resources", "/images/bg01"],
  "walk": ["Resources", "/anim/walk.bm"],
  "bg02": ["Assets", "bg/common.zip/bg02"],
  "bg03": ["Assets", "bg/common.zip/bg03"],
  "face": ["Assets", "packs/deep/more.zip/face"],
  "lost": ["Assets", "missing.zip/lost"],
  "escape": ["Resources", "../outside"],
  "streamEscape": ["Assets", "../../outside.zip/x"]
})";

class BuiltInResources : public ResourceTest {
 protected:
  // Start is left to the tests and must come after these writes, since it reads FileList.json.
  BuiltInResources() {
    WriteGame("FileList.json", kFileList);
    WriteGame("scripts/s1.txt", "\xEF\xBB\xBFline one\n\xFF");
    WriteGame("images/bg01.png", "png bg01");
    // Written in reverse, so that the order of creation cannot pass for the sorted order. The
    // timing.json beside the frames is there to be left out of the images.
    WriteGame("anim/walk.bm/0002.png", "frame 2");
    WriteGame("anim/walk.bm/0001.png", "frame 1");
    WriteGame("anim/walk.bm/timing.json", "{}");
    // Lies beside the game folder, where ../outside leads, so the escape is refused for its path
    // and not for want of a file.
    temp.Write("outside.png", "secret");
    AddStreaming("common.zip", "bg/common.zip");
    AddStreaming("more.zip", "packs/deep/more.zip");
  }
};

TEST_F(BuiltInResources, LoadsByNameWhateverTheExtension) {
  Start();
  EXPECT_EQ(ResourceManager::SystemFiles().size(), 9u);

  const auto script = ResourceManager::LoadResource<TextAsset>("s1");
  ASSERT_TRUE(script.Asset());
  EXPECT_EQ(script.Asset()->text, "line one\n\xEF\xBF\xBD");  // no byte-order mark, bad byte replaced
  EXPECT_EQ(script.Asset()->fileName, "scripts/s1.txt");
  EXPECT_FALSE(script.Namespace());
  EXPECT_FALSE(script.Loader().Bundle());

  // A listed path with a leading slash loads the same file.
  const auto bg = ResourceManager::LoadResource<TextureAsset>("bg01");
  EXPECT_EQ(Content(bg.Asset()), "png bg01");
  EXPECT_EQ(bg.Loader().Path().value_or(""), "/images/bg01");
  // The type picks the file: there is no text named bg01.
  EXPECT_FALSE(ResourceManager::LoadResource<TextAsset>("bg01").Asset());
}

TEST_F(BuiltInResources, UnknownNamesGiveNothingQuietly) {
  Start();
  Engine::Log::Capture log;
  const auto missing = ResourceManager::LoadResource<TextureAsset>("nothing");
  EXPECT_FALSE(missing.Asset());
  EXPECT_TRUE(missing.Loader().IsEmpty());
  const std::optional<TextureAsset>& converted = missing;
  EXPECT_FALSE(converted);
  // A name in no table is not an error; a listed one whose archive cannot be opened is logged, as
  // a later test shows.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BuiltInResources, LoadsAllFramesOfAFolderInOrder) {
  Start();
  const auto frames = ResourceManager::LoadAllResources<TextureAsset>("walk");
  ASSERT_TRUE(frames.Asset());
  ASSERT_EQ(frames.Asset()->size(), 2u);
  EXPECT_EQ((*frames.Asset())[0].fileName, "anim/walk.bm/0001.png");
  EXPECT_EQ(Content(std::optional((*frames.Asset())[1])), "frame 2");
  // The type asked for filters the folder: its three files split into two images and one text. A
  // name that is not listed gives no list at all, not an empty one.
  const auto texts = ResourceManager::LoadAllResources<TextAsset>("walk");
  ASSERT_TRUE(texts.Asset());
  ASSERT_EQ(texts.Asset()->size(), 1u);
  EXPECT_EQ((*texts.Asset())[0].fileName, "anim/walk.bm/timing.json");
  EXPECT_FALSE(ResourceManager::LoadAllResources<TextureAsset>("nothing").Asset());
}

TEST_F(BuiltInResources, StreamingArchivesAreOpenedOnceAndShared) {
  Start();
  const auto bg02 = ResourceManager::LoadResource<TextureAsset>("bg02");
  const auto bg03 = ResourceManager::LoadResource<TextureAsset>("bg03");  // in a sub-folder
  EXPECT_EQ(Content(bg02.Asset()), "streamed bg02");
  EXPECT_EQ(Content(bg03.Asset()), "streamed bg03");
  EXPECT_EQ(bg02.Loader().Path().value_or(""), "bg02");
  // Checked first, because two null bundles would also compare equal below.
  ASSERT_TRUE(bg02.Loader().Bundle());
  EXPECT_EQ(bg02.Loader().Bundle(), bg03.Loader().Bundle());
  EXPECT_EQ(Content(ResourceManager::LoadResource<TextureAsset>("face").Asset()), "streamed face");
}

TEST_F(BuiltInResources, AMissingStreamingArchiveIsReportedOnce) {
  Start();
  Engine::Log::Capture log;
  EXPECT_FALSE(ResourceManager::LoadResource<TextureAsset>("lost").Asset());
  // The second try adds no line, so the failed open is remembered. The capture begins after Start
  // to keep its messages out of the count.
  EXPECT_FALSE(ResourceManager::LoadResource<TextureAsset>("lost").Asset());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("missing.zip"));
}

TEST_F(BuiltInResources, PathsOutOfTheGameAndStreamingFoldersAreRefused) {
  Start();
  for (const char* name : {"escape", "streamEscape"}) {
    Engine::Log::Capture log;
    EXPECT_FALSE(ResourceManager::LoadResource<TextureAsset>(name).Asset()) << name;
    EXPECT_TRUE(log.Contains("refused")) << name;
  }
  Engine::Log::Capture log;
  // Built directly, without the file table, so the path check has to hold in the loader itself.
  // Load and LoadAll log one line each, hence two.
  const ResourceLoader direct("../outside", std::nullopt, nullptr);
  EXPECT_FALSE(direct.Load<TextureAsset>());
  EXPECT_FALSE(direct.LoadAll<TextureAsset>());
  EXPECT_EQ(log.Lines().size(), 2u);
}

class WithoutFileList : public ResourceTest {
 protected:
  WithoutFileList() {
    WriteGame("scripts/start.txt", "hello");
    WriteGame("images/bg01.png", "png");
    WriteGame("StreamingAssets/bg/common.zip", "archives are not resources");
  }
};

TEST_F(WithoutFileList, TheGameFolderListingStandsInWithOneError) {
  // Opened before Start, because the error is logged while that runs.
  Engine::Log::Capture log;
  Start();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("FileList.json: error: the game folder has no such file")) << log.Lines()[0];
  // The whole table is compared, so the zip under StreamingAssets must be absent from it. Names
  // are the file names without folder and extension.
  const ResourceManager::FileTable expected{{"start", {"Resources", "scripts/start"}},
                                            {"bg01", {"Resources", "images/bg01"}}};
  EXPECT_EQ(ResourceManager::SystemFiles(), expected);
  EXPECT_EQ(ResourceManager::LoadResource<TextAsset>("start").Asset()->text, "hello");
}

TEST_F(WithoutFileList, AnUnreadableFileListIsReportedAndTheListingUsed) {
  // The first list is cut off inside an array, the second is valid JSON but not an object. Start
  // runs again in each pass to read the new file.
  for (const char* list : {"{ \"a\": [", "[\"not\", \"an object\"]"}) {
    WriteGame("FileList.json", list);
    Engine::Log::Capture log;
    Start();
    ASSERT_EQ(log.Lines().size(), 1u) << list;
    EXPECT_TRUE(log.Contains("FileList.json")) << list;
    EXPECT_TRUE(ResourceManager::LoadResource<TextAsset>("start").Asset()) << list;
  }
}

TEST_F(WithoutFileList, TwoFilesOfOneNameAreReported) {
  WriteGame("other/bg01.jpg", "jpg");
  Engine::Log::Capture log;
  Start();
  EXPECT_TRUE(log.Contains("two assets are named \"bg01\""));
  EXPECT_EQ(ResourceManager::SystemFiles().at("bg01").path, "other/bg01");
}

TEST(ResourceManagerStart, AMissingGameFolderSaysSo) {
  // There is no fixture here, so the manager's static state is cleared by hand before and after. A
  // failed EXPECT does not leave the test, so the last Reset is still reached.
  ResourceManager::Reset();
  Engine::Log::Capture log;
  ResourceManager::SetEnvironment({"/nonexistent/advplay-game", "/nonexistent", {"advplay"}, {}});
  ResourceManager::Initialize("", false);
  EXPECT_TRUE(log.Contains("does not exist"));
  EXPECT_TRUE(ResourceManager::SystemFiles().empty());
  ResourceManager::Reset();
}

}  // namespace
}  // namespace PersistTest
