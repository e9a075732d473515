// The state dump of the game screen (GameScreen::DumpState): what the interpreter and the
// parts built from the layout hold, in the format docs/headless.md describes. The stand-ins'
// own records are the giver's to add (their fields are null here).
#include "game_screen/game_screen.h"

#include <algorithm>

#include "engine/ui/node.h"
#include "engine/ui/rich_text.h"
#include "text_sound/choose_controller.h"

namespace ADV::Screens {

using Json = nlohmann::ordered_json;

namespace {

// The object is keyed by the index as text: a value 2 at index 5 gives {"5": 2}. An array whose
// store is empty gives {}, not null.
Json Array(const ADV::Common::SparseArray<int>& values) {
  Json out = Json::object();
  for (const auto& [index, value] : values.Store()) out[std::to_string(index)] = value;
  return out;
}

// The map is walked in number order and the JSON type keeps insertion order, so 2 comes before 10,
// which sorting the keys as text would reverse.
Json Appeared(const std::map<int, bool>& characters) {
  Json out = Json::object();
  for (const auto& [number, appeared] : characters) out[std::to_string(number)] = appeared;
  return out;
}

// Absent text becomes null, so a reader can tell it from text that is there but empty.
Json Optional(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

Json LogEntry(const ADV::Manager::LogItem& item) {
  return Json{{"name", item.CharaName},        {"text", item.Text},
              {"choiceSelect", item.ChoiceSelect}, {"choiceAnswer", item.ChoiceAnswer},
              {"script", item.ScriptFileName}, {"line", item.LineNumber},
              {"startLine", item.StartLineNumber}, {"voices", item.VoiceFileName}};
}

// Where a node lies on the stage, as [left, top, width, height] in stage units: what a click
// from outside (a test under a real window) aims at.
Json StageBox(const Engine::UI::Node& node) {
  // The box is built from the extremes of the corners, whatever their order, so a turned or
  // mirrored node still gets an upright box that encloses it.
  const auto corners = node.Transform().StageCorners();
  // Seeded with a real corner rather than zero: otherwise a node lying wholly right of 0 would get
  // a box stretched back to 0.
  float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Engine::Vector2& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  // Corners (100, 50), (300, 50), (300, 90) and (100, 90) give [100, 50, 200, 40].
  return Json::array({left, top, right - left, bottom - top});
}

}  // namespace

// Null means that there is no view at all; a view with nothing to say still gives an object, with
// empty texts and its flags.
Json GameScreen::MessageState() const {
  if (!view_) return Json();
  ADV::Manager::MessageController& message = view_->Message();
  Json ruby = Json::array();
  for (const auto& pair : message.RubyList()) ruby.push_back(Json::array({pair.Word, pair.Kana}));
  // The text as written: without the colour tags and the breaks that the layout put in.
  std::string text = Engine::UI::RichText::Strip(message.OriginalText());
  // Line feeds are dropped without a space in their place: "ab\ncd" is dumped as "abcd".
  std::erase(text, '\n');
  // An inactive name plate counts as no speaker, whatever name it may still hold from an earlier
  // message.
  const std::string name = view_->Name().IsActive() ? view_->Name().Name() : std::string();
  return Json{{"name", name}, {"text", text},
              {"windowShown", view_->Window().IsShowing()}, {"ruby", ruby},
              {"complete", message.IsFinish}, {"clickWait", message.IsShowClickWait()}};
}

// Each shown sprite slot: its set and number, layers, place, depth, opacity and drawing order.
Json GameScreen::SpriteState() const {
  // Without a sprite manager the answer is an empty list and not null, so a reader can walk it in
  // either case.
  Json sprites = Json::array();
  if (!bustshots_) return sprites;
  const std::vector<ADV::Stage::BustshotController*> slots = bustshots_->GetBustshots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const ADV::Stage::BustshotController& slot = *slots[i];
    // Hidden slots are left out but still counted by i, so "number" is the slot's own index and
    // not its position in the list.
    if (!slot.IsVisible()) continue;
    // The slots are one list with the bustshots first and the sprites after them. With a
    // BustshotCount of 5, index 3 is bustshot 3 and index 6 is sprite 1.
    const bool sprite = static_cast<int>(i) >= bustshots_->BustshotCount();
    Json layers = Json::array();
    // Three entries are written for each slot, so a layer's position in the array is its number.
    for (int layer = 0; layer < 3; ++layer) layers.push_back(slot.LayerName(layer));
    sprites.push_back(Json{{"set", sprite ? "sprite" : "bustshot"},
                           {"number", sprite ? static_cast<int>(i) - bustshots_->BustshotCount() : static_cast<int>(i)},
                           {"layers", layers},
                           {"x", slot.GetPositionX()},
                           {"y", slot.GetPositionY()},
                           {"depth", slot.SavedDepth()},
                           {"alpha", slot.Alpha()},
                           {"order", slot.order}});
  }
  return sprites;
}

// Answers and buttons are filled in the same pass, so the same position in both lists means the
// same button: to take answer 1, aim at box 1.
Json GameScreen::ChoiceState() const {
  if (!view_) return Json();
  Json answers = Json::array();
  Json buttons = Json::array();
  for (const auto& button : view_->Choices().Buttons()) {
    answers.push_back(button->Text());
    const Engine::UI::Node* node = button->GetNode();
    // A button without a node adds null instead of being skipped, which keeps the boxes in step
    // with the answers.
    buttons.push_back(node ? StageBox(*node) : Json());
  }
  return Json{{"open", view_->Choices().IsOpen()}, {"answers", answers}, {"buttons", buttons}};
}

// Channel 0's music and stream effect as a save keeps them, the group volumes, and with a
// mixer every channel as it sounds.
Json GameScreen::SoundState() const {
  // These two come from the sound service, which must be set; only the mixer, soundManager_, is
  // optional.
  const ADV::Manager::BGMState bgm = soundService_->GetBGMState();
  const ADV::Manager::SoundState streamSe = soundService_->GetStreamSEState();
  Json sound{{"bgm", Json{{"file", bgm.FileName}, {"paused", bgm.IsPause}}},
             {"streamse", Json{{"file", streamSe.FileName}, {"paused", streamSe.IsPause}}}};
  // With no mixer "volumes" is null and the "channels" key is absent, so a reader must check for
  // that key first.
  if (!soundManager_) {
    sound["volumes"] = Json();
    return sound;
  }
  ADV::Manager::SoundManager& channels = *soundManager_;
  // Channel 0 answers for its whole group here; the list below gives the volume of each channel by
  // itself.
  sound["volumes"] = Json{{"bgm", channels.GetBGM(0)->Volume}, {"se", channels.GetSE(0)->Volume},
                          {"streamse", channels.GetStreamSE(0)->Volume}, {"voice", channels.GetVoice(0)->Volume}};
  Json list = Json::array();
  for (const auto& channel : channels.Channels()) {
    list.push_back(Json{{"channel", channel.name}, {"file", channel.file}, {"volume", channel.volume},
                        {"playing", channel.playing}, {"paused", channel.paused}});
  }
  sound["channels"] = std::move(list);
  return sound;
}

// Gathers the whole state by reading only. The manager and the sound service must exist; the view,
// scene, sprite manager and mixer may be null, and their parts then turn to null or an empty list.
// Keys keep the order written here, so the dumps of two frames can be compared line by line.
Json GameScreen::DumpState() const {
  const ADV::Manager::ADVManager& m = *manager_;
  Json stack = Json::array();
  for (const auto& frame : m.StackFrames) {
    stack.push_back(Json{{"name", frame.Name}, {"programCounter", frame.ProgramCounter}});
  }
  Json log = Json::array();
  for (const auto& item : m.Log) log.push_back(LogEntry(*item));
  // The flags have two homes, split as in ADVManager::Read: lflg and lwrk belong to the running
  // manager, gflg and gwrk to the global save data.
  const GlobalDataItem& global = services_.saves.GlobalData();
  // "skipEnd" and "loadEnd" are program counters to be reached, or -1 when no such target is set;
  // they are to be read against "programCounter".
  Json dump{
      {"frame", frame_},
      {"ended", screens_.Closed()},
      {"quit", quit_},
      {"script", m.ScriptName},
      {"programCounter", m.Parser().ProgramCounter()},
      {"callStack", stack},
      {"scenario", Json{{"name", Optional(m.CurrentScenario.Name)},
                        {"title", Optional(m.CurrentScenario.Title)},
                        {"subtitle", Optional(m.CurrentScenario.Subtitle)},
                        {"route", Optional(m.CurrentScenario.Route)}}},
      {"lflg", Array(m.globals.lflg)},
      {"lwrk", Array(m.globals.lwrk)},
      {"gflg", Array(global.gflg)},
      {"gwrk", Array(global.gwrk)},
      {"appearedCharacters", Appeared(global.AppearedCharacterList)},
      {"alreadyReadScenes", global.AlreadyReadSceneList},
      {"stage", Json{{"background", scene_ ? Json(scene_->backgroundController().BackgroundName()) : Json()},
                     {"sprites", SpriteState()},
                     {"overlayAlpha", view_ ? Json(view_->Overlay().Alpha()) : Json()}}},
      {"sound", SoundState()},
      {"message", MessageState()},
      {"log", log},
      {"choice", ChoiceState()},
      {"choices", m.Choices},
      {"skip", m.Skip},
      {"forceSkip", m.ForceSkip},
      {"auto", m.AutoMode},
      {"skipEnd", m.SkipEnd},
      {"loadEnd", m.LoadEnd},
      {"inputEnabled", clicks_.Enabled()},
      {"assetScale", m.AssetScale},
  };
  // The interpreter records command codes in debug mode only, so otherwise the key is left out
  // rather than written empty.
  if (m.DebugMode) dump["debugText"] = m.DebugText();
  return dump;
}

}  // namespace ADV::Screens
