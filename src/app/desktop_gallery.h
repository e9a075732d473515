// The player's screenshots on a desktop: PNG files in a folder named after the game, under the
// pictures folder (`xdg-user-dir PICTURES`, else ~/Pictures), or under DATA_DIR/Screenshots for
// a run given --data-dir. Each picture is encoded and written on a worker, under the first free
// name of the pattern, made with an exclusive create so that no earlier picture is overwritten.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "game_screen/screen_shot_gallery.h"

namespace App {

class DesktopGallery final : public ADV::Screens::IScreenShotGallery {
 public:
  // `folder` tells where the pictures go; asked once, on the worker, before the first write.
  explicit DesktopGallery(std::function<std::filesystem::path()> folder) : folder_(std::move(folder)) {}
  ~DesktopGallery() override { WaitAll(); }

  void Save(CaptureScreenShot::Picture picture) override;
  std::vector<Saved> TakeFinished() override;
  void WaitAll() override;

  static constexpr const char* kNamePattern = "スクリーンショット{0}.png";
  // The folder of a game titled `title`: under `dataDir` when one is given, else in the
  // player's pictures folder.
  static std::filesystem::path FolderFor(const std::string& title, const std::filesystem::path& dataDir);
  // The file name of picture number `number`.
  static std::string NameFor(int number);

 private:
  Saved Write(const CaptureScreenShot::Picture& picture);

  std::function<std::filesystem::path()> folder_;
  std::mutex writing_;  // one picture picks its name and writes at a time
  std::filesystem::path resolved_;  // under writing_
  std::deque<std::future<Saved>> pending_;  // main thread only
};

}  // namespace App
