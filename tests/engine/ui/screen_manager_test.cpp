/*
 * Loads screens from layout texts held in memory and checks how they stack, report errors, run
 * their controllers and close. The fixture's manager reads from the files map through a callback,
 * so a test can add a layout just before loading it. The manager's listener and DialogController
 * write into one shared journal, and the order of its lines shows what happened when. The delicate
 * case is a controller that closes its own screen from within a click: it must stay alive until
 * that click has finished.
 */
#include "engine/ui/screen_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_controllers.h"
#include "fake_textures.h"

namespace Engine::UI {
namespace {

// A full-stage image with a button in the middle (590..690 x 335..385).
constexpr const char* kDialogLayout = R"({
  "config": {"message": "Quit?", "fadeSeconds": 0.5},
  "templates": {"Row": {"size": [100, 20], "components": [{"type": "Image"}]}},
  "components": [{"type": "Image", "color": "#00000080"}],
  "children": [{"name": "Yes", "size": [100, 50], "components": [{"type": "Image"}, {"type": "Button"}]},
               {"name": "Rows"}]
})";

struct Journal {
  std::vector<std::string> lines;
};

// Binds the Yes button so that a click closes the screen it is on.
class DialogController final : public ScreenController {
 public:
  explicit DialogController(Journal& journal) : journal_(journal) {}
  // Written from the destructor so that the journal tells the end of the object apart from
  // OnUnload, which comes earlier.
  ~DialogController() override { journal_.lines.push_back("deleted"); }
  void Start(Screen& screen) override {
    // Logs the message and the child count to show that the config and the nodes are ready before
    // Start is called. For the dialog that gives "start Quit? 2": Yes and Rows count, the Row
    // template does not.
    journal_.lines.push_back("start " + screen.Config().GetString("message") + " " +
                             std::to_string(screen.Root().ChildCount()));
    Button* yes = screen.Find<Button>("Yes");
    ASSERT_NE(yes, nullptr);
    // The handler goes on using this after it has unloaded its own screen, so the controller may
    // only be deleted once the click is over. The screen's name is read before the unload for the
    // same reason of lifetime.
    yes->OnClick().Subscribe([this, &screen](const Rx::Unit&) {
      journal_.lines.push_back("yes");
      screen.Manager().UnloadScreen(screen.Name());
      journal_.lines.push_back("after unload");
    });
  }
  void OnUnload() override { journal_.lines.push_back("unload"); }

 private:
  Journal& journal_;
};

class ScreenManagerTest : public ::testing::Test {
 protected:
  ScreenManagerTest() {
    files["layouts/Dialog.json"] = kDialogLayout;
    files["layouts/Back.json"] = R"({"components": [{"type": "Image"}]})";
    files["layouts/Broken.json"] = "{ \"children\": [";
    // Controllers are registered by screen name outside the manager, and this factory captures the
    // fixture. The destructor must take it out again, or a later test could call into a fixture
    // that is gone.
    ScreenControllers::Register("Dialog", [this] { return std::make_unique<DialogController>(journal); });
    manager->SetListener([this](std::string_view what, std::string_view name) {
      journal.lines.push_back(std::string(what) + " " + std::string(name));
    });
  }
  ~ScreenManagerTest() override {
    // Closes the screens while the journal and the canvas still exist, since controllers write
    // their last lines as they are destroyed.
    manager.reset();
    ScreenControllers::Unregister("Dialog");
    // Only one test registers this name. Removing it here also covers that test stopping early.
    ScreenControllers::Unregister("Opener");
  }
  void Tap(Vector2 at) {
    canvas.PointerDown(0, at);
    canvas.PointerUp(0, at);
  }

  // Holds the log for the whole test; tests that check messages open a capture of their own.
  Log::Capture quiet;
  Canvas canvas;
  Testing::FakeTextures textures;
  std::map<std::string, std::string> files;
  Journal journal;
  // Declared last, so it is built after the members it uses. The callback looks in files at each
  // load and gives nullopt for an unknown path, which stands for a file that cannot be read.
  std::unique_ptr<ScreenManager> manager = std::make_unique<ScreenManager>(
      canvas, textures, [this](const std::string& path) -> std::optional<std::string> {
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional(it->second);
      });
};

TEST_F(ScreenManagerTest, ScreensStackInLoadOrderAndUnloadByName) {
  Screen* back = manager->LoadScreen("Back");
  Screen* dialog = manager->LoadScreen("Dialog");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(manager->OpenScreens(), (std::vector<std::string>{"Back", "Dialog"}));
  EXPECT_EQ(canvas.Root().GetChild(1), &dialog->Root());
  EXPECT_EQ(canvas.Raycast({10, 10}), &dialog->Root());  // the later screen is on top
  EXPECT_EQ(dialog->Root().Transform().Size(), (Vector2{1280, 720}));

  Log::Capture log;
  EXPECT_EQ(manager->LoadScreen("Back"), back);  // already open: the same one, not a second copy
  EXPECT_TRUE(log.Contains("already open"));
  EXPECT_EQ(canvas.Root().ChildCount(), 2);

  EXPECT_TRUE(manager->UnloadScreen("Back"));
  EXPECT_FALSE(manager->UnloadScreen("Back"));
  EXPECT_EQ(manager->OpenScreens(), (std::vector<std::string>{"Dialog"}));
  EXPECT_EQ(canvas.Root().ChildCount(), 1);
  EXPECT_EQ(manager->Find("Back"), nullptr);
  // The second load of Back and its second unload add no lines: the listener hears only of real
  // changes. Back has no controller, so it has no start line either.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"load Back", "load Dialog", "start Quit? 2", "unload Back"}));
}

TEST_F(ScreenManagerTest, ANameThatCannotBeAFileLoadsNothing) {
  Log::Capture log;
  for (const char* name : {"", "..", "../Dialog", "a/b", "a\\b", "C:x", "tab\tname"}) {
    EXPECT_EQ(manager->LoadScreen(name), nullptr) << name;
  }
  // Seven names, seven log lines: each refusal is reported once.
  EXPECT_EQ(log.Lines().size(), 7u);
  EXPECT_TRUE(manager->OpenScreens().empty());
}

TEST_F(ScreenManagerTest, AMissingOrBrokenFileStillOpensAnEmptyScreen) {
  Log::Capture log;
  Screen* missing = manager->LoadScreen("Missing");
  Screen* broken = manager->LoadScreen("Broken");
  ASSERT_NE(missing, nullptr);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(missing->Root().ChildCount(), 0);
  EXPECT_EQ(broken->Root().ComponentCount(), 0);
  ASSERT_EQ(missing->Errors().size(), 1u);
  EXPECT_NE(missing->Errors()[0].find("layouts/Missing.json: cannot be read"), std::string::npos);
  ASSERT_EQ(broken->Errors().size(), 1u);
  // The broken text is 15 characters long, so column 16 is the place just past its end, where the
  // parser ran out of input.
  EXPECT_NE(broken->Errors()[0].find("layouts/Broken.json:1:16: is not valid JSON"), std::string::npos);
  EXPECT_TRUE(log.Contains("has no controller"));
  EXPECT_EQ(manager->OpenScreens(), (std::vector<std::string>{"Missing", "Broken"}));
}

TEST_F(ScreenManagerTest, AControllerMayCloseItsOwnScreenFromAClick) {
  manager->LoadScreen("Dialog");
  // The middle of the stage, inside the Yes button.
  Tap({640, 360});
  // OnUnload runs inside UnloadScreen and before the listener is told. "deleted" follows "after
  // unload", which proves that the controller outlived its own handler.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"load Dialog", "start Quit? 2", "yes", "unload",
                                                     "unload Dialog", "after unload", "deleted"}));
  EXPECT_TRUE(manager->OpenScreens().empty());
  EXPECT_EQ(canvas.Root().ChildCount(), 0);
  Tap({640, 360});  // nothing is left to hear it
  EXPECT_EQ(journal.lines.size(), 7u);
}

TEST_F(ScreenManagerTest, AControllerMayOpenAnotherScreenWhileStarting) {
  struct Opener final : ScreenController {
    void Start(Screen& screen) override { screen.Manager().LoadScreen("Dialog"); }
  };
  ScreenControllers::Register("Opener", [] { return std::make_unique<Opener>(); });
  files["layouts/Opener.json"] = "{}";
  manager->LoadScreen("Opener");
  // Opener comes first because it is already listed as open when its Start loads the dialog, even
  // though its own LoadScreen has not returned yet.
  EXPECT_EQ(manager->OpenScreens(), (std::vector<std::string>{"Opener", "Dialog"}));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"load Opener", "load Dialog", "start Quit? 2"}));
}

TEST_F(ScreenManagerTest, TemplatesAreInstantiatedUnderTheScreen) {
  Screen* dialog = manager->LoadScreen("Dialog");
  // An empty node in the layout, so the three children counted below can only come from the
  // template.
  Node& rows = *dialog->Find("Rows");
  for (int i = 0; i < 3; ++i) ASSERT_NE(dialog->Instantiate("Row", rows), nullptr);
  EXPECT_EQ(rows.ChildCount(), 3);
  EXPECT_NE(rows.GetChild(2)->GetComponent<Image>(), nullptr);
}

TEST_F(ScreenManagerTest, ClosingTheManagerUnloadsEveryScreen) {
  manager->LoadScreen("Back");
  manager->LoadScreen("Dialog");
  manager.reset();
  EXPECT_EQ(canvas.Root().ChildCount(), 0);
  // Dialog is the one screen with a controller here, and its deletion has to be the final event,
  // after its unload lines.
  EXPECT_EQ(journal.lines.back(), "deleted");
  EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "unload"), journal.lines.end());
}

}  // namespace
}  // namespace Engine::UI
