/*
 * Turns captured pictures into numbered PNG files while the caller carries on. Save hands each
 * picture to its own async task running Write and queues the future; TakeFinished later collects
 * the outcomes, with failures carried as text in the result. The tasks share the resolved folder
 * under the mutex, while the queue of futures stays on the calling side.
 */
#include "app/desktop_gallery.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/image/png_encoder.h"

namespace App {

namespace fs = std::filesystem;

namespace {

// The player's pictures folder as the desktop names it; empty when it does not say.
fs::path XdgPicturesFolder() {
  // A missing tool prints nothing to stdout, so the result is an empty path and FolderFor falls
  // back to HOME.
  FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
  if (!pipe) return {};
  std::string out;
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) out += chunk.data();
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out.empty() ? fs::path() : fs::path(out);
}

// A folder name from a game's title: no separators, never "." or "..".
std::string FolderName(const std::string& title) {
  std::string name = title;
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "advplay";
  return name;
}

// Widens RGB to RGBA with full alpha: pixel 2 is copied from bytes 6 to 8 into bytes 8 to 10, and
// byte 11 becomes 255.
Engine::Image Opaque(const CaptureScreenShot::Picture& picture) {
  Engine::Image image;
  image.width = picture.width;
  image.height = picture.height;
  image.opaque = true;
  const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
  image.pixels.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    std::memcpy(&image.pixels[i * 4], &picture.rgb[i * 3], 3);
    image.pixels[i * 4 + 3] = 255;
  }
  return image;
}

}  // namespace

fs::path DesktopGallery::FolderFor(const std::string& title, const fs::path& dataDir) {
  const std::string name = FolderName(title);
  if (!dataDir.empty()) return dataDir / "Screenshots" / name;
  if (fs::path xdg = XdgPicturesFolder(); !xdg.empty()) return xdg / name;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / "Pictures" / name;
}

std::string DesktopGallery::NameFor(int number) {
  std::string name = kNamePattern;
  name.replace(name.find("{0}"), 3, std::to_string(number));
  return name;
}

void DesktopGallery::Save(CaptureScreenShot::Picture picture) {
  pending_.push_back(std::async(std::launch::async, [this, picture = std::move(picture)] { return Write(picture); }));
}

std::vector<DesktopGallery::Saved> DesktopGallery::TakeFinished() {
  std::vector<Saved> finished;
  // Stops at the first unfinished picture, so results come out in the order of the Save calls even
  // when a later one is done sooner.
  while (!pending_.empty() && pending_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    finished.push_back(pending_.front().get());
    pending_.pop_front();
  }
  return finished;
}

void DesktopGallery::WaitAll() {
  // The futures stay queued, so TakeFinished can still report these pictures afterwards.
  for (std::future<Saved>& saved : pending_) saved.wait();
}

DesktopGallery::Saved DesktopGallery::Write(const CaptureScreenShot::Picture& picture) {
  const std::vector<std::uint8_t> png = Engine::EncodePng(Opaque(picture));
  // Taken only after encoding, so several pictures can be encoded at once.
  std::lock_guard lock(writing_);
  if (resolved_.empty()) resolved_ = folder_();
  std::error_code ec;
  fs::create_directories(resolved_, ec);
  if (ec) return {resolved_.string(), "cannot make the folder " + resolved_.string() + ": " + ec.message()};
  if (png.empty()) return {resolved_.string(), "the picture could not be encoded"};
  // Counting restarts at 1 for each picture, so the number of a deleted one is used again.
  for (int number = 1;; ++number) {
    const fs::path path = resolved_ / NameFor(number);
    // "x": made here or not at all, so a picture already there is never written over.
    FILE* file = std::fopen(path.c_str(), "wbx");
    // Only a taken name moves on to the next number; retrying on other errors, such as a read-only
    // folder, could loop without end.
    if (!file && errno == EEXIST) continue;
    if (!file) return {path.string(), "cannot write " + path.string() + ": " + std::strerror(errno)};
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return {path.string(), {}};
    fs::remove(path, ec);
    return {path.string(), "cannot write " + path.string() + ": the disk may be full"};
  }
}

}  // namespace App
