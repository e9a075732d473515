// Archives imported by scripts: where a name is looked up (namespaces, prefixes, the local and
// the system table), the archive's own table, re-imports, failed imports, and the swap of
// imports and local archive that the call stack does.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "resource_test_support.h"
#include "support/zip_writer.h"

namespace PersistTest {
namespace {

using namespace ADV::Manager;

class Imports : public ResourceTest {
 protected:
  Imports() {
    WriteGame("FileList.json", R"({"face01": ["Resources", "images/face01"],
                                   "bg01": ["Resources", "images/bg01"],
                                   "sub": ["Resources", "images/sub"]})");
    WriteGame("images/face01.png", "system face01");
    WriteGame("images/bg01.png", "system bg01");
    WriteGame("images/sub.png", "system sub");
    AddBundle("a.zip", "a");
    AddBundle("b.zip", "b.zip");
    AddBundle("chars.zip", "chars.zip");
    AddBundle("listed.zip", "listed");
    AddBundle("badlist.zip", "badlist");
    temp.Write("data/secret", "not an archive to import");
    Start();
  }

  static std::string Texture(std::string_view name, std::vector<std::string> ns = {}) {
    return Content(ResourceManager::LoadResource<TextureAsset>(name, ns).Asset());
  }
};

TEST_F(Imports, NamesAreLookedUpInNamespacesThenLocallyThenSystemWide) {
  ResourceManager::ImportBundle("a");
  ResourceManager::ImportBundle("b");  // found as b.zip
  struct Case {
    const char* name;
    std::vector<std::string> ns;
    const char* content;
  };
  const Case cases[] = {
      {"face01", {"b", "a"}, "b face01"},
      {"face01", {"a", "b"}, "a face01"},
      {"face01", {"", "a"}, "a face01"},          // empty entries are skipped
      {"only_a", {"b", "a"}, "a only"},
      {"bg01", {"b", "a"}, "system bg01"},        // held by neither archive
      {"face01", {"nope"}, "system face01"},      // a namespace that is not imported
      {"face01", {}, "system face01"},
      {"b/face01", {"a"}, "b face01"},            // a prefix overrides the namespaces
      {"b/sub/face01", {}, "b sub"},              // the second piece is the name
      {"a/bg01", {}, "<none>"},                   // no fall-back to the system table
      {"c/face01", {}, "<none>"},                 // not imported
      {"b/face03", {}, "b face03"},               // by its bare name, in a sub-folder
  };
  for (const Case& c : cases) EXPECT_EQ(Texture(c.name, c.ns), c.content) << c.name;
  const auto loaded = ResourceManager::LoadResource<TextureAsset>("face01", std::vector<std::string>{"b"});
  EXPECT_EQ(loaded.Namespace().value_or(""), "b");
  EXPECT_EQ(loaded.Loader().Bundle(), ResourceManager::ImportedAssets().at("b").Bundle());
}

TEST_F(Imports, AnArchiveServesTheNamesOfItsOwnFiles) {
  const BundleLoader chars = ResourceManager::ImportBundle("chars", "ch");
  const FileTable expected{{"face01", {"Bundle", "face01"}}, {"v01", {"Bundle", "voice/v01"}}};
  EXPECT_EQ(chars.LocalFiles(), expected);
  EXPECT_EQ(Texture("ch/face01"), "chars face01");
  EXPECT_EQ(Content(ResourceManager::LoadResource<AudioClipAsset>("ch/v01").Asset()), "chars v01");
  EXPECT_EQ(Texture("chars/face01"), "<none>");  // imported under its alias only
  EXPECT_EQ(ResourceManager::LoadFileList(chars.Bundle()), expected);
}

TEST_F(Imports, AnArchivesFileListIsItsTable) {
  const BundleLoader listed = ResourceManager::ImportBundle("listed");
  EXPECT_EQ(listed.LocalFiles().size(), 3u);
  EXPECT_EQ(Texture("listed/x"), "listed x");
  EXPECT_EQ(Texture("listed/y"), "<none>");  // in the archive but not in its list
  const auto frames = ResourceManager::LoadAllResources<TextureAsset>("listed/run");
  ASSERT_TRUE(frames.Asset());
  ASSERT_EQ(frames.Asset()->size(), 2u);
  EXPECT_EQ((*frames.Asset())[0].fileName, "anim/run.bm/0001.png");
  EXPECT_EQ((*frames.Asset())[1].fileName, "anim/run.bm/0002.png");

  Engine::Log::Capture log;
  EXPECT_EQ(Texture("listed/evil"), "<none>");  // its list names "../x"
  EXPECT_TRUE(log.Contains("leads out of the archive"));
}

TEST_F(Imports, ABrokenArchiveFileListFallsBackToItsEntries) {
  Engine::Log::Capture log;
  const BundleLoader bad = ResourceManager::ImportBundle("badlist");
  EXPECT_TRUE(log.Contains("FileList.json"));
  EXPECT_EQ(bad.LocalFiles(), (FileTable{{"z", {"Bundle", "z"}}}));
  EXPECT_EQ(Texture("badlist/z"), "badlist z");
}

TEST_F(Imports, ASecondImportUnderOneNameReplacesTheFirst) {
  ResourceManager::ImportBundle("a", "x");
  Engine::Log::Capture log;
  ResourceManager::ImportBundle("b", "x");
  EXPECT_TRUE(log.Contains("replaces"));
  EXPECT_EQ(Texture("x/face01"), "b face01");
  EXPECT_EQ(ResourceManager::ImportedAssets().size(), 1u);
}

TEST_F(Imports, AnArchiveThatCannotBeOpenedIsImportedWithoutArchive) {
  for (const char* name : {"missing", "../secret", "../../../../../../etc/passwd"}) {
    Engine::Log::Capture log;
    const BundleLoader loader = ResourceManager::ImportBundle(name, "m");
    EXPECT_FALSE(loader.Bundle()) << name;
    EXPECT_TRUE(log.Contains("cannot import the archive")) << name;
    ASSERT_EQ(ResourceManager::ImportedAssets().count("m"), 1u) << name;
    // Its names are the game's own, loaded from the game folder.
    EXPECT_EQ(Texture("m/bg01"), "system bg01") << name;
  }
  Engine::Log::Capture log;
  ResourceManager::ImportBundle("../../../../../../etc/passwd");
  EXPECT_TRUE(log.Contains("refused the path \"../../../../../../etc/passwd\""));
}

// What an import leaves out of a damaged archive is said at the script line that imported it,
// and the rest of the archive serves its names.
TEST_F(Imports, AnArchiveWithForgedEntriesKeepsTheOthersAndSaysWhichWereLeftOut) {
  struct Case {
    const char* file;
    TestSupport::ZipEntry forged;
    const char* message;
  };
  const Case cases[] = {
      {"absolute", {"/abs/evil.txt", "evil"}, "left out the entry \"/abs/evil.txt\": its name"},
      {"claims_4_eib", {"FileList.json", "{}", true, std::uint64_t{1} << 62},
       "left out the entry \"FileList.json\": it claims"},
  };
  for (const Case& c : cases) {
    temp.Write("data/AssetBundles/Android/" + std::string(c.file) + ".zip",
               TestSupport::MakeZip({{"face01.png", "forged face01"}, c.forged, {"only_forged.png", "only"}}, true));
    Engine::Log::Capture log;
    const BundleLoader loader = ResourceManager::ImportBundle(c.file, "f", "main:12");
    ASSERT_TRUE(loader.Bundle()) << c.file;
    EXPECT_EQ(Texture("f/face01"), "forged face01") << c.file;
    EXPECT_EQ(Texture("only_forged", {"f"}), "only") << c.file;
    EXPECT_TRUE(log.Contains("main:12: warning: the archive " + loader.Bundle()->Location() + ": " + c.message))
        << c.file;
  }
}

TEST_F(Imports, ALinkOutOfTheArchiveFolderIsRefused) {
  const auto outside = temp.CopyIn(kFixtures / "a.zip", "elsewhere/a.zip");
  std::filesystem::create_symlink(outside, temp / "data/AssetBundles/Android/linked.zip");
  Engine::Log::Capture log;
  EXPECT_FALSE(ResourceManager::ImportBundle("linked").Bundle());
  EXPECT_TRUE(log.Contains("a link leads out of the folder of imported archives"));
  EXPECT_EQ(Texture("linked/only_a"), "<none>");
}

TEST_F(Imports, ImportsAreOpenedOnceWhileHeld) {
  const BundleLoader first = ResourceManager::ImportBundle("a");
  const BundleLoader again = ResourceManager::ImportBundle("a", "a2");
  EXPECT_EQ(first.Bundle(), again.Bundle());
  EXPECT_EQ(first.Bundle()->Location(), again.Bundle()->Location());
}

TEST_F(Imports, TheCallStackSwapsImportsAndTheLocalArchive) {
  ResourceManager::ImportBundle("a");
  const BundleLoader b = ResourceManager::ImportBundle("b");
  // A called script: no imports, its own archive as the local one.
  ResourceManager::ImportedAssetMap saved = ResourceManager::ImportedAssets();
  const ResourceManager::AssetBundle savedLocal = ResourceManager::LocalAssetBundle();
  ResourceManager::ImportedAssets({});
  ResourceManager::LocalAssetBundle(b.Bundle());
  ResourceManager::LocalFiles(ResourceManager::LoadFileList(b.Bundle()));
  EXPECT_EQ(Texture("a/face01"), "<none>");
  EXPECT_EQ(Texture("face01"), "b face01");  // the local table comes before the system one
  EXPECT_EQ(ResourceManager::LoadResource<TextureAsset>("face01").Loader().Bundle(), b.Bundle());
  // Back in the caller.
  ResourceManager::ImportedAssets(std::move(saved));
  ResourceManager::LocalAssetBundle(savedLocal);
  ResourceManager::LocalFiles({});
  EXPECT_EQ(Texture("a/face01"), "a face01");
  EXPECT_EQ(Texture("face01"), "system face01");
}

// A game may ship archives in its own AssetBundles/ folder: they are found when the data folder
// has no archive of that name, the data folder's (a downloaded update) wins when both have one,
// and the game's folder keeps its paths inside as the data folder does.
struct BundledCase {
  const char* name;
  const char* inData;  // the file name under data/AssetBundles/Android/, or null
  const char* inGame;  // the file name under game/AssetBundles/, or null
  const char* content; // what `x/face01` loads
};

class BundledImports : public ResourceTest, public testing::WithParamInterface<BundledCase> {};

TEST_P(BundledImports, TheDataFolderFirstThenTheGameFolder) {
  const BundledCase& c = GetParam();
  WriteGame("FileList.json", R"({"face01": ["Resources", "images/face01"]})");
  WriteGame("images/face01.png", "system face01");
  if (c.inData) temp.CopyIn(kFixtures / "a.zip", std::string("data/AssetBundles/Android/") + c.inData);
  if (c.inGame) temp.CopyIn(kFixtures / "b.zip", std::string("game/AssetBundles/") + c.inGame);
  Start();
  Engine::Log::Capture log;
  const BundleLoader loader = ResourceManager::ImportBundle("pack", "x");
  EXPECT_EQ(Content(ResourceManager::LoadResource<TextureAsset>("x/face01").Asset()), c.content);
  EXPECT_EQ(static_cast<bool>(loader.Bundle()), c.inData || c.inGame);
  EXPECT_EQ(log.Contains("cannot import the archive"), !c.inData && !c.inGame);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BundledImports,
    testing::Values(BundledCase{"OnlyInTheGameFolder", nullptr, "pack.zip", "b face01"},
                    BundledCase{"InTheGameFolderWithoutExtension", nullptr, "pack", "b face01"},
                    BundledCase{"TheDataFolderWins", "pack.zip", "pack.zip", "a face01"},
                    BundledCase{"OnlyInTheDataFolder", "pack", nullptr, "a face01"},
                    BundledCase{"InNeither", nullptr, nullptr, "system face01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceTest, AGameFolderArchiveLinkedFromOutsideIsRefused) {
  const auto outside = temp.CopyIn(kFixtures / "a.zip", "elsewhere/a.zip");
  temp.MakeFolder("game/AssetBundles");
  std::filesystem::create_symlink(outside, Game() / "AssetBundles/linked.zip");
  Start();
  Engine::Log::Capture log;
  EXPECT_FALSE(ResourceManager::ImportBundle("linked").Bundle());
  EXPECT_TRUE(log.Contains("a link leads out of the game folder's archives"));
  EXPECT_FALSE(ResourceManager::ImportBundle("../FileList.json").Bundle()) << "nor does a path climb out";
}

}  // namespace
}  // namespace PersistTest
