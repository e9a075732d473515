// The headless platform on this machine: it opens without a display, gives a GL ES 3 context,
// keeps to its size, allows one instance at a time, and reports an empty event queue.
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/keep_gl_driver.h"

namespace {

using namespace Engine;

Platform::OpenResult OpenHeadless(int width = 1280, int height = 720) {
  PlatformOptions options;
  options.headless = true;
  options.width = width;
  options.height = height;
  Platform::OpenResult opened = Platform::Open(options);
  TestSupport::KeepGlDriverLoaded();
  return opened;
}

TEST(HeadlessPlatform, OpensOffscreenWithoutADisplay) {
  // Whatever display the environment names, a headless run must not use it.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  Platform::OpenResult opened = OpenHeadless(800, 600);
  unsetenv("SDL_VIDEODRIVER");
  if (!opened.platform) GTEST_SKIP() << "no headless GL context: " << opened.error;
  Platform& platform = *opened.platform;
  EXPECT_EQ(platform.VideoDriver(), "offscreen");
  EXPECT_TRUE(platform.Headless());
  EXPECT_EQ(platform.Size(), (WindowSize{800, 600}));
  EXPECT_EQ(platform.SafeArea(), (Render::RectI{0, 0, 800, 600}));
  EXPECT_EQ(platform.Letterbox().Viewport(), (Render::RectI{0, 75, 800, 450}));
  platform.SetSize(100, 100);  // an offscreen surface keeps its size
  EXPECT_EQ(platform.Size(), (WindowSize{800, 600}));
  platform.PollEvents();
  EXPECT_FALSE(platform.QuitRequested());
  EXPECT_FALSE(platform.Haptics().Available());
  platform.Haptics().Impact(HapticImpact::Heavy);  // nothing to feel, nothing to fail
}

TEST(HeadlessPlatform, OneAtATime) {
  Platform::OpenResult first = OpenHeadless();
  if (!first.platform) GTEST_SKIP() << "no headless GL context: " << first.error;
  Platform::OpenResult second = OpenHeadless();
  EXPECT_EQ(second.platform, nullptr);
  EXPECT_NE(second.error.find("already open"), std::string::npos);
  first.platform.reset();
  Platform::OpenResult again = OpenHeadless();
  EXPECT_NE(again.platform, nullptr) << again.error;
}

}  // namespace
