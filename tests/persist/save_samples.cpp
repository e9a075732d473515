/*
 * Builds fixed save records from line numbers, using some log items in two places by pointer, so
 * that a codec that copies a shared item can be told from one that keeps it shared.
 */
#include "save_samples.h"

#include <memory>

namespace ADV::Manager::Testing {

LogItemPtr SampleLogItem(int line) {
  auto item = std::make_shared<LogItem>();
  item->CharaName = line % 2 ? "陽菜" : "";
  item->Text = "台詞 " + std::to_string(line) + " の本文。";
  item->ScriptFileName = "chapter2";
  item->StartLineNumber = line - line % 10;
  item->LineNumber = line;
  item->VoiceFileName = {"hina_" + std::to_string(line)};
  item->StackFrames = {{"main", 12, {}, {}}, {"chapter2", line, {}, {}}};
  item->BGMState = {"bgm_rain", line % 3 == 0};
  item->streamSEState = {"wind", true};
  item->ChoiceSelect = "どちら？";
  item->ChoiceAnswer = "左";
  item->Choices = {1, -2, 300};
  return item;
}

SaveDataMap SampleSlots() {
  SaveDataMap slots;
  SaveData& first = slots[0];
  first.SaveDateTime = 638505760890000000;
  first.lflg.Set(4, 1);
  first.lflg.Set(-7, 2147483647);
  first.lwrk.Set(0, -1);
  first.Log = {SampleLogItem(21), SampleLogItem(22)};
  first.Scenario = Scenario{"chapter2", "第二章", std::nullopt, ""};
  // `first` is read again below, after this insertion, so the map must leave existing elements in
  // place when it grows.
  SaveData& third = slots[3];
  third.SaveDateTime = 1;
  third.Log = {first.Log[1], SampleLogItem(40)};
  third.Scenario = Scenario{};
  slots[150].SaveDateTime = 638000000000000000;
  return slots;
}

GlobalDataItem SampleGlobal() {
  GlobalDataItem global;
  const LogItemPtr favourite = SampleLogItem(7);
  global.FavoriteVoiceLists = {{favourite, std::make_shared<LogItem>()}, {}, {favourite}};
  global.gflg.Set(100, 1);
  global.gwrk.Set(3, 42);
  global.AlreadyReadDic = {{"chapter1", {1, 5, 9}}, {"序章", {}}};
  global.AlreadyReadSceneList = {"replay_a"};
  global.AlreadySawCGList = {"cg_01", "cg_02"};
  global.AlreadySawMovieList = {"op"};
  global.AppearedCharacterList = {{0, true}, {5, false}};
  return global;
}

}  // namespace ADV::Manager::Testing
