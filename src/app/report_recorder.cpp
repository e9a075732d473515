/*
 * Gathers a run into a PlayReport and decides which frames are worth a picture. Calls go in order:
 * Prepare, Listen before the game is made, Attach, then WantsPicture and FrameDone for the same
 * frame, and Finish last. Events and commands fill the report and raise flags; WantsPicture turns
 * the flags into a key moment, and FrameDone takes the times and saves a picture under a pending
 * name. Finish gives the chosen pictures their final names before it writes the report that lists
 * them.
 */
#include "app/report_recorder.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <utility>

#include "app/display.h"
#include "app/process_clock.h"

namespace App {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJsonFile = "report.json";
constexpr const char* kTextFile = "report.txt";
// IsReportPicture knows this prefix too, so pictures left by a run that never finished go at the
// next Prepare.
constexpr const char* kPendingPrefix = ".frame-";

// A picture of an earlier report: "01-scene.png", or one that was never chosen.
bool IsReportPicture(const std::string& name) {
  if (!name.ends_with(".png")) return false;
  if (name.starts_with(kPendingPrefix)) return true;
  return name.size() > 3 && std::isdigit(static_cast<unsigned char>(name[0])) &&
         std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '-';
}

// The index counts from 0 and the names from 1, padded to two digits: index 0 gives a name that
// starts with "01-".
std::string Numbered(std::size_t index, KeyMoments::Kind kind) {
  char text[64];
  std::snprintf(text, sizeof text, "%02zu-%s.png", index + 1, KeyMoments::KindName(kind));
  return text;
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

std::string ReportRecorder::Prepare() {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (!fs::is_directory(folder_)) return "cannot make the report folder " + folder_.string();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    // Takes away only names the recorder itself would write; other files in the folder stay.
    if (name == kJsonFile || name == kTextFile || IsReportPicture(name)) fs::remove(entry.path(), error);
  }
  // Found out now rather than after the whole run.
  if (!WriteFile(folder_ / kTextFile, "")) return "cannot write into the report folder " + folder_.string();
  return {};
}

ReportRecorder::~ReportRecorder() {
  // The sink set by Listen holds `this`, so it must not stay in the log after the recorder is
  // gone.
  if (previousSink_) Engine::Log::SetSink(std::move(*previousSink_));
}

void ReportRecorder::Listen(HeadlessGame::Options& options) {
  // Both listeners hold `this`: the recorder must outlive their use by the game.
  options.traceListener = [this](const Json& event) { OnEvent(event); };
  options.commandListener = [this](const ADV::Common::ScriptCommand& command) { OnCommand(command); };
  // On a second call the log's sink is already the recorder's own; saving that as the previous one
  // would make OnLog call itself without end.
  if (!previousSink_) previousSink_ = Engine::Log::SetSink([this](const Engine::Log::Entry& entry) { OnLog(entry); });
}

void ReportRecorder::OnLog(const Engine::Log::Entry& entry) {
  PlayReport::Diagnostics& d = report_.diagnostics;
  if (entry.level != Engine::Log::Level::Info) {
    ++(entry.level == Engine::Log::Level::Error ? d.errors : d.warnings);
    // The list stops at its limit while the counts go on.
    if (d.first.size() < PlayReport::Diagnostics::kListed) d.first.push_back(entry.Text());
  }
  // The optional is set but the sink in it may be empty; the line is then printed directly.
  if (*previousSink_) {
    (*previousSink_)(entry);
  } else {
    Engine::Log::Print(entry);
  }
}

void ReportRecorder::Attach(Session& run) {
  run_ = &run;
  // The loop's time and the first frame's length are both measured from here.
  loopStartMs_ = lastFrameEndMs_ = ProcessClock::MsSinceStart();
}

void ReportRecorder::OnEvent(const Json& event) {
  const std::string& ev = event["ev"].get_ref<const std::string&>();
  if (ev == "screen" && event.value("what", "") == "load") {
    const std::string name = event.value("name", "");
    report_.screens.emplace_back(event.value("frame", std::int64_t{0}), name);
    // Only the first opening is timed; once titleReadyMs is set, later ones leave the flag alone.
    if (name == Session::kTitle && report_.titleReadyMs < 0) titleOpened_ = true;
  } else if (ev == "msg") {
    ++report_.messages;
    speaker_ = event.value("name", "");
    ++report_.speakers[speaker_];
    messagePending_ = true;
  } else if (ev == "choice" && event.value("what", "") == "offered") {
    report_.choices.push_back({event["frame"].get<std::int64_t>(), event["answers"].get<std::vector<std::string>>(), -1});
    // Lets MomentOf know the frame in which the choice was offered.
    choiceFrame_ = report_.choices.back().frame;
  } else if (ev == "choice" && !report_.choices.empty()) {
    // A choice event other than "offered" answers the latest choice on the list.
    report_.choices.back().answer = event.value("answer", -1);
  }
}

void ReportRecorder::OnCommand(const ADV::Common::ScriptCommand& command) {
  ADV::Screens::GameScreen* game = Game();
  // Without an open game screen there is no frame or script name to record.
  if (command.action != "scene" || !game) return;
  report_.scenes.push_back({game->Frame(), game->Manager().ScriptName, command.lineNumber, command.Get("FILE", "")});
  sceneChanged_ = true;
}

std::optional<KeyMoments::Moment> ReportRecorder::MomentOf(std::int64_t frame) {
  // A choice goes before a message. The pending message keeps its flag, so a later frame can still
  // show it.
  if (frame == choiceFrame_) {
    std::string answers;
    for (const std::string& answer : report_.choices.back().answers) answers += (answers.empty() ? "" : " / ") + answer;
    return KeyMoments::Moment{frame, KeyMoments::Kind::Choice, answers};
  }
  // Fully shown and waiting for the tap: the frame a player reads it in.
  ADV::Screens::GameScreen* game = Game();
  if (!messagePending_ || !game || !game->Window().IsTextComplete() || !game->Clicks().IsWaitingForClick()) return std::nullopt;
  // Cleared at once, so a message that waits many frames for its tap gives one moment.
  messagePending_ = false;
  if (report_.firstMessageFrame < 0) {
    report_.firstMessageFrame = frame;
    firstMessageNow_ = true;
  }
  // The first message fully shown after a `scene` stands for the scene, and the flag drops so the
  // next one counts as a message.
  if (std::exchange(sceneChanged_, false)) {
    return KeyMoments::Moment{frame, KeyMoments::Kind::Scene, report_.scenes.back().picture};
  }
  return KeyMoments::Moment{frame, KeyMoments::Kind::Message, speaker_.empty() ? "narration" : speaker_};
}

bool ReportRecorder::WantsPicture(std::int64_t frame) {
  firstMessageNow_ = false;
  std::optional<KeyMoments::Moment> moment = MomentOf(frame);
  pictureNow_ = moment && moments_.Offer(std::move(*moment));
  // Everything up to the first message is drawn, as a player sees the game start.
  return frame == 1 || report_.firstMessageMs < 0 || pictureNow_ || titleOpened_;
}

void ReportRecorder::CountFadeFrame(std::int64_t frame, double now) {
  // The first frame holds the first drawing's set-up; the frames that ran commands did work.
  ADV::Screens::GameScreen* game = Game();
  // Messages are counted when they begin, so the fades end there and not when the text is
  // complete.
  if (frame <= 1 || report_.messages > 0 || (game && game->LastCommandFrame() == frame)) return;
  ++report_.fadeFrames;
  // A frame's length runs from the end of the last FrameDone to `now`: 1000 to 1016 ms adds 16.
  report_.fadeMs += now - lastFrameEndMs_;
}

void ReportRecorder::FrameDone(std::int64_t frame, Display* drawn) {
  // Up to the first message every frame is timed: it counts as drawn once it is on the stage,
  // not when its commands are queued (and so its drawing is not paid for by a later frame).
  if (drawn && report_.firstMessageMs < 0) drawn->Renderer().Finish();
  const double now = ProcessClock::MsSinceStart();
  if (drawn && report_.firstDrawnFrameMs < 0) report_.firstDrawnFrameMs = now;
  if (run_) CountFadeFrame(frame, now);
  if (firstMessageNow_) report_.firstMessageMs = now;
  // Its controller has started: the title takes input from the frame it is first drawn in.
  if (titleOpened_ && drawn) {
    titleOpened_ = false;
    report_.titleReadyMs = now;
    report_.titleReadyFrame = frame;
  }
  if (pictureNow_ && drawn) {
    // Which moments are kept is settled only at the end, so the file is named by its frame for
    // now. A failed save leaves no entry.
    const fs::path path = folder_ / (kPendingPrefix + std::to_string(frame) + ".png");
    if (drawn->SaveScreenshot(path.string())) pictured_[frame] = path;
  }
  // Read afresh, so the time spent saving a picture is not counted into the next frame.
  lastFrameEndMs_ = ProcessClock::MsSinceStart();
}

std::string ReportRecorder::KeepChosenPictures() {
  std::error_code error;
  const std::vector<KeyMoments::Moment> chosen = moments_.Chosen();
  for (const KeyMoments::Moment& moment : chosen) {
    const auto it = pictured_.find(moment.frame);
    // A chosen moment without a saved picture is passed over. Numbers follow the pictures kept so
    // far, so if the second of three is lacking, the files are still numbered 01 and 02.
    if (it == pictured_.end()) continue;
    const std::string name = Numbered(report_.pictures.size(), moment.kind);
    fs::rename(it->second, folder_ / name, error);
    if (error) return "cannot write the picture " + (folder_ / name).string();
    report_.pictures.push_back({name, moment.frame, KeyMoments::KindName(moment.kind), moment.what});
    pictured_.erase(it);
  }
  // The kept ones were erased from the map above, so what remains was not chosen.
  for (const auto& [frame, path] : pictured_) fs::remove(path, error);
  pictured_.clear();
  return {};
}

std::string ReportRecorder::Finish(bool ended, const std::string& game, const std::string& title) {
  // Taken before any file work, so writing the report does not count as part of the run.
  const double now = ProcessClock::MsSinceStart();
  report_.ended = ended;
  report_.frames = run_ ? run_->Frame() : 0;
  report_.wallMs = now;
  report_.loopMs = now - loopStartMs_;
  report_.peakRssKb = ProcessClock::PeakRssKb();
  report_.game = game;
  report_.title = title;
  // Must come before the two files are written, as it fills the list of pictures they print.
  if (std::string problem = KeepChosenPictures(); !problem.empty()) return problem;
  if (!WriteFile(folder_ / kJsonFile, report_.ToJson().dump(2, ' ', false, Json::error_handler_t::replace) + "\n") ||
      !WriteFile(folder_ / kTextFile, report_.ToText())) {
    return "cannot write the report in " + folder_.string();
  }
  return {};
}

}  // namespace App
