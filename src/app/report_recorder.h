// Watches a playthrough for its report (`--report DIR`): it hears the trace's events and the
// commands as they run, times the frames against the process's start, asks for pictures of the
// key moments (KeyMoments) and, once the run is over, writes the report and keeps the chosen
// pictures in the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/frame_observer.h"
#include "app/session.h"
#include "app/key_moments.h"
#include "app/play_report.h"
#include "engine/core/log.h"

namespace App {

class ReportRecorder final : public IFrameObserver {
 public:
  explicit ReportRecorder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~ReportRecorder();
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;

  // Makes the folder and takes away an earlier report's files in it; the problem, else "".
  std::string Prepare();
  // Hooks the recorder into the game's trace and commands, and into the log, whose lines still
  // go where they went; before the game is made.
  void Listen(HeadlessGame::Options& options);
  // The run it watches, once made; the frame loop starts right after.
  void Attach(Session& run);

  bool WantsPicture(std::int64_t frame) override;
  void FrameDone(std::int64_t frame, Display* drawn) override;

  // Writes report.json and report.txt and keeps the chosen pictures; the problem, else "".
  std::string Finish(bool ended, const std::string& game, const std::string& title);
  const PlayReport& Report() const { return report_; }

 private:
  using Json = nlohmann::ordered_json;
  void OnEvent(const Json& event);
  void OnCommand(const ADV::Common::ScriptCommand& command);
  void OnLog(const Engine::Log::Entry& entry);
  // The key moment the frame just run shows, if any.
  std::optional<KeyMoments::Moment> MomentOf(std::int64_t frame);
  void CountFadeFrame(std::int64_t frame, double now);
  std::string KeepChosenPictures();

  std::filesystem::path folder_;
  std::optional<Engine::Log::Sink> previousSink_;  // set while the recorder hears the log
  // The open game screen; null at the screens around it.
  ADV::Screens::GameScreen* Game() const { return run_ ? run_->Game() : nullptr; }

  Session* run_ = nullptr;
  PlayReport report_;
  KeyMoments moments_;
  std::map<std::int64_t, std::filesystem::path> pictured_;  // frame → picture not yet chosen
  bool pictureNow_ = false;
  bool titleOpened_ = false;  // the title opened and has not been drawn since
  bool firstMessageNow_ = false;
  bool messagePending_ = false;  // a message began and has not been seen fully shown yet
  bool sceneChanged_ = false;    // no message has been fully shown since the last `scene`
  std::string speaker_;          // of the pending message
  std::int64_t choiceFrame_ = -1;
  double loopStartMs_ = 0;
  double lastFrameEndMs_ = 0;
};

}  // namespace App
