// Small save records for the store's tests: a slot with a recognisable log, and a picture
// encoded as PNG for its thumbnail.
#pragma once

#include <memory>
#include <string>

#include "engine/image/image.h"
#include "engine/image/png_encoder.h"
#include "script/save_data.h"

namespace TestSupport {

inline ADV::Manager::LogItemPtr MakeLogItem(const std::string& text, int line) {
  auto item = std::make_shared<ADV::Manager::LogItem>();
  item->CharaName = "澪";
  item->Text = text;
  item->ScriptFileName = "main";
  item->StartLineNumber = 1;
  item->LineNumber = line;
  item->VoiceFileName = {"mio_001"};
  item->StackFrames = {ADV::Manager::StackFrame{"caller", 12, {}, {}}};
  item->BGMState = {"bgm01", false};
  item->streamSEState = {"rain", true};
  item->ChoiceSelect = "左へ";
  item->ChoiceAnswer = "右へ";
  item->Choices = {1, 2};
  return item;
}

inline SaveData MakeSave(const std::string& text, std::int64_t ticks) {
  SaveData data;
  data.SaveDateTime = ticks;
  data.lflg.Set(3, 1);
  data.lwrk.Set(7, -2);
  data.Log = {MakeLogItem("first", 10), MakeLogItem(text, 20)};
  data.Scenario = ADV::Manager::Scenario{"main", "Title", std::nullopt, "route"};
  return data;
}

inline Engine::Bytes MakePng(std::uint8_t shade) {
  return Engine::EncodePng(Engine::MakeImage(16, 9, {shade, 20, 30, 255}));
}

}  // namespace TestSupport
