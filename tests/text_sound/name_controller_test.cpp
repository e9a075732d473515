/*
 * Checks how a name plate follows the names given to its controller: a name shows the plate at
 * once at full alpha, an empty name fades it out over frames, and some skip values suppress the
 * plate or the fade. The fixture builds plate and label on a node tree and steps the frame loop by
 * hand, so a running fade moves on only inside Frames. The controller reads skip through a lambda,
 * so a test can change it between calls.
 */
#include "text_sound/name_controller.h"

#include <gtest/gtest.h>

#include "engine/loop/frame_loop.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"

namespace ADV::Manager {
namespace {

class NameControllerTest : public ::testing::Test {
 protected:
  NameControllerTest() : root("Root"), plate(root.CreateChild("Name")), text(plate.AddComponent<Engine::UI::Text>()) {
    MessageContext context;
    context.loop = &loop;
    context.skip = [this] { return skip; };
    name = std::make_unique<NameController>(plate, text, context);
    // Starting inactive means that an active plate in a test can only come from the call under
    // test.
    plate.SetActive(false);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
  }
  // The fixture adds no CanvasGroup itself, so this relies on the plate having one once the
  // controller is built.
  float GroupAlpha() const { return plate.GetComponent<Engine::UI::CanvasGroup>()->Alpha(); }

  Engine::FrameLoop loop;
  Engine::UI::Node root;
  Engine::UI::Node& plate;
  Engine::UI::Text& text;
  int skip = -1;
  std::unique_ptr<NameController> name;
};

TEST_F(NameControllerTest, ANameShowsAtOnceAndNoNameFadesThePlateOut) {
  name->SetName("春香");
  EXPECT_TRUE(name->IsActive());
  EXPECT_EQ(GroupAlpha(), 1.0f);
  EXPECT_EQ(name->Name(), "春香");
  name->SetName("");
  EXPECT_EQ(name->Name(), "春香");  // the old name goes out with the plate
  // Six frames land inside the fade and the ten after them go past its end, so both counts depend
  // on the fade's length.
  Frames(6);
  EXPECT_GT(GroupAlpha(), 0.0f);
  EXPECT_LT(GroupAlpha(), 1.0f);
  EXPECT_TRUE(name->IsActive());
  Frames(10);
  EXPECT_FALSE(name->IsActive());
}

TEST_F(NameControllerTest, ANameArrivingDuringTheFadeOutKeepsThePlate) {
  name->SetName("春香");
  name->SetName("");
  Frames(4);
  name->SetName("美咲");
  EXPECT_EQ(GroupAlpha(), 1.0f);
  // Thirty frames are far more than a fade-out needs, so one left running would have hidden the
  // plate by now.
  Frames(30);
  EXPECT_TRUE(name->IsActive());
  EXPECT_EQ(GroupAlpha(), 1.0f);
  EXPECT_EQ(name->Name(), "美咲");
}

TEST_F(NameControllerTest, SkipStatesShortenOrStopThePlate) {
  skip = 0;  // fast-forward: nothing shows
  name->SetName("春香");
  EXPECT_FALSE(name->IsActive());
  skip = 3;  // the player's skip: the fade-out takes no time
  name->SetName("春香");
  ASSERT_TRUE(name->IsActive());
  name->SetName("");
  EXPECT_FALSE(name->IsActive());
}

TEST_F(NameControllerTest, ImmediateForms) {
  name->ShowImmediate();
  EXPECT_TRUE(name->IsActive());
  name->SetName("春香");
  name->HideImmediate();
  EXPECT_FALSE(name->IsActive());
  EXPECT_EQ(GroupAlpha(), 0.0f);
  EXPECT_TRUE(name->Name().empty());
}

}  // namespace
}  // namespace ADV::Manager
