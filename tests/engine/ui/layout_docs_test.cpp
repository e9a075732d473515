// The example in docs/layouts.md, read from the page itself, must load without a complaint and
// behave as the page says: the dialog fades in, a button starts the closing animation, and the
// animation's last event closes the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/screen_controllers.h"
#include "engine/ui/screen_manager.h"
#include "engine/ui/text.h"
#include "fake_textures.h"

namespace Engine::UI {
namespace {

// The first indented block after the "## Example" heading.
std::string ExampleLayout() {
  std::ifstream page(ADVPLAY_SOURCE_DIR "/docs/layouts.md");
  std::string line;
  while (std::getline(page, line) && line != "## Example") {
  }
  std::string block;
  while (std::getline(page, line)) {
    if (line.starts_with("    ")) {
      block += line.substr(4) + "\n";
    } else if (!line.empty() && !block.empty()) {
      break;
    }
  }
  return block;
}

// The controller of the page, word for word apart from the message it shows.
class DialogController final : public ScreenController {
 public:
  void Start(Screen& screen) override {
    animator_ = screen.Find<Animator>("");
    screen.Find<Text>("Panel/Message")->Value("Quit the game?");
    screen.Find<Button>("Panel/Yes")->OnClick().Subscribe([this](auto&&) { Close(); });
    screen.Find<Button>("Panel/No")->OnClick().Subscribe([this](auto&&) { Close(); });
    if (screen.Config().GetBool("tapBesideCloses", false)) {
      screen.Find<EventTrigger>("Backdrop")->On(PointerEventType::Click).Subscribe([this](auto&&) { Close(); });
    }
    animator_->OnEvent("CloseDialog", [&screen] { screen.Manager().UnloadScreen(screen.Name()); });
  }

 private:
  void Close() { animator_->SetTrigger("Close"); }
  Animator* animator_ = nullptr;
};

class LayoutDocsExample : public ::testing::Test {
 protected:
  LayoutDocsExample() { ScreenControllers::Register("Dialog", [] { return std::make_unique<DialogController>(); }); }
  ~LayoutDocsExample() override { ScreenControllers::Unregister("Dialog"); }

  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) canvas.Update(1.0 / 60);
  }
  void Tap(Vector2 at) {
    canvas.PointerDown(0, at);
    canvas.PointerUp(0, at);
  }

  Log::Capture quiet;  // the example's pictures are not in the fake provider
  Canvas canvas;
  Testing::FakeTextures textures;
  std::string layout = ExampleLayout();
  ScreenManager manager{canvas, textures, [this](const std::string& path) -> std::optional<std::string> {
                          if (path == "layouts/Dialog.json") return layout;
                          return std::nullopt;
                        }};
};

TEST_F(LayoutDocsExample, LoadsCleanlyFadesInAndClosesThroughItsAnimation) {
  ASSERT_FALSE(layout.empty());
  Log::Capture log;
  Screen* screen = manager.LoadScreen("Dialog");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Errors().empty()) << screen->Errors().front();
  for (const std::string& line : log.Lines()) EXPECT_NE(line.find("not found"), std::string::npos) << line;

  Run(0.1);
  const float halfway = screen->Find<CanvasGroup>("Panel")->Alpha();
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 0.8f);
  Run(0.2);
  EXPECT_EQ(screen->Find<CanvasGroup>("Panel")->Alpha(), 1.0f);

  Tap({640 - 130, 360 + 160 - 60});  // Yes: 130 left of the middle, 60 above the panel's bottom
  Run(0.1);
  EXPECT_EQ(manager.OpenScreens(), std::vector<std::string>{"Dialog"});
  EXPECT_LT(screen->Find<CanvasGroup>("Panel")->Alpha(), 1.0f);
  Run(0.2);
  EXPECT_TRUE(manager.OpenScreens().empty());
}

TEST_F(LayoutDocsExample, ATapBesideTheDialogClosesItToo) {
  manager.LoadScreen("Dialog");
  Run(0.3);
  Tap({100, 100});
  Run(0.3);
  EXPECT_TRUE(manager.OpenScreens().empty());
}

}  // namespace
}  // namespace Engine::UI
