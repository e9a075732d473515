// Pictures of the game screen for the player: the stage as drawn at the end of the frame after
// the request, cut to the 16:9 area of the screen and kept as 24-bit RGB. The picture is taken
// on the main thread; encoding and writing it are the gallery's business, off that thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/image/image.h"
#include "engine/loop/frame_loop.h"
#include "interpreter/game_screen_services.h"

class CaptureScreenShot final : public ADV::Manager::IScreenCapture {
 public:
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
    bool Empty() const { return width <= 0 || height <= 0; }
  };
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };
  struct ScreenSize {
    int width = 0, height = 0;
  };
  // The stage drawn now as RGBA, at the size asked for where the reader can scale it (the GPU
  // does it cheaply), else at its own; and the size of the screen it fills.
  using StageReader = std::function<Engine::Image(int width, int height)>;
  using ScreenReader = std::function<ScreenSize()>;

  // Becomes the live instance; requests are served by the loop's updates.
  CaptureScreenShot(Engine::FrameLoop& loop, StageReader stage, ScreenReader screen);
  ~CaptureScreenShot() override;
  CaptureScreenShot(const CaptureScreenShot&) = delete;
  CaptureScreenShot& operator=(const CaptureScreenShot&) = delete;

  // A picture of the next frame; `takeCallback` runs once, one update after it was taken.
  // Without a live instance nothing is taken and the callback never runs.
  static void Capture(std::function<void()> takeCallback);
  void Take(ADV::Manager::Action taken) override { Capture(std::move(taken)); }
  // The last picture; empty before the first.
  static const Picture& Image();
  // The picture dropped and the instance no longer live.
  void Destroy();

  // The 16:9 area of a screen of this size, centred on the longer side.
  static Rect CutOf(int screenWidth, int screenHeight);
  // `stage` stretched over the cut of a screen of this size (scaled here when it is not of the
  // cut's size already): the letterboxed stage fills exactly that area, so this is what the
  // screen shows there. Alpha is dropped.
  static Picture Cut(const Engine::Image& stage, ScreenSize screen);

 private:
  void Update();

  static CaptureScreenShot* instance_;
  Engine::FrameLoop& loop_;
  StageReader stage_;
  ScreenReader screen_;
  Engine::UpdateHandle update_;
  Picture texture_;
  bool taken_ = false;  // a picture waits for its callback
  bool capture_ = false;
  std::function<void()> callback_;
  // Shared with a read queued for the end of a frame that may come after the instance is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
