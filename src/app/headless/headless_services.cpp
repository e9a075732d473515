/*
 * Wires the recorders of a headless game screen to one trace and hands them out as that screen's
 * services. Messages, choices, sounds, saves and screen moves come back through the callbacks set
 * here, which turn them into trace events. State that is not an event, such as the volumes or the
 * overlay's alpha, is read from the recorders when a dump is made.
 */
#include "app/headless/headless_services.h"

namespace App {

using Json = nlohmann::ordered_json;

// The callbacks hold `this`, so the object must keep its address. Members are built in the order
// the header declares them: loop_ must stay ahead of overlay_, and saves_ ahead of tracedSaves_,
// which take references to them.
HeadlessServices::HeadlessServices(const RecordingOptions& options, std::function<std::int64_t()> frame,
                                   std::function<std::vector<std::uint8_t>()> screenshot)
    : trace_(options.tracePath, std::move(frame)),
      window_([this](const std::string& name, const std::string& text) { ADV::Screens::TraceMessage(trace_, name, text); }),
      choices_([this](const std::vector<std::string>& labels, int taken) { ADV::Screens::TraceChoice(trace_, labels, taken); }),
      overlay_(loop_),
      sound_([this](const std::string& what, const std::string& channel, const std::string& file) {
        ADV::Screens::TraceSound(trace_, what, channel, file);
      }),
      tracedSaves_(options.saveStore ? *options.saveStore : saves_,
                   [this](const std::string& what, int slot, const std::string& error) {
                     Json fields{{"what", what}};
                     // Global and instant saves come with slot -1 and get no slot field, while a
                     // save to slot 3 is written as what "slot", slot 3.
                     if (slot >= 0) fields["slot"] = slot;
                     if (!error.empty()) fields.update(Json{{"ok", false}, {"error", error}});
                     trace_.Write("save", std::move(fields));
                   }),
      screens_([this](const std::string& what, const std::string& name) {
        trace_.Write("screen", Json{{"what", what}, {"name", name}});
      }) {
  if (options.keepTraceInMemory) trace_.KeepInMemory();
  if (options.traceListener) trace_.Listen(options.traceListener);
  // Without a picture source, a screenshot request is still answered, with empty bytes.
  if (screenshot) screens_.UsePicture(std::move(screenshot));
}

// Runs before any member is destroyed, so the teardown starts while the loop, trace and recorders
// still exist.
HeadlessServices::~HeadlessServices() { teardown_.Start(); }

ADV::Screens::GameScreen::Services HeadlessServices::For(ADV::Manager::IScriptResources& resources) {
  return For(resources, screens_);
}

ADV::Screens::GameScreen::Services HeadlessServices::For(ADV::Manager::IScriptResources& resources,
                                                         ADV::Manager::IScreenHost& screens) {
  return ADV::Screens::GameScreen::Services{.loop = loop_,
                                            .trace = trace_,
                                            .resources = resources,
                                            .saves = tracedSaves_,
                                            .screens = screens,
                                            .window = window_,
                                            .choices = choices_,
                                            .overlay = overlay_,
                                            .stage = stage_,
                                            .sound = sound_};
}

void HeadlessServices::AddToDump(Json& dump, bool window, bool sound) const {
  if (window) {
    dump["message"] = Json{{"name", window_.ShownName()}, {"text", window_.Text()},
                           {"windowShown", window_.Shown()}, {"ruby", window_.RubyPairs()}};
    dump["choice"] = Json{{"open", choices_.IsOpen()}, {"answers", choices_.Labels()}};
    // Indexing adds to a stage object already in the dump, whereas message and choice above are
    // replaced whole.
    dump["stage"]["background"] = stage_.Background();
    dump["stage"]["overlayAlpha"] = overlay_.Alpha();
  }
  if (sound) {
    const auto& volumes = sound_.CurrentVolumes();
    dump["sound"]["volumes"] = Json{{"bgm", volumes.bgm}, {"se", volumes.se}, {"streamse", volumes.streamSe},
                                    {"voice", volumes.voice}};
  }
}

}  // namespace App
