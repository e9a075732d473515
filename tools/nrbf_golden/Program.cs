// The format check's .NET side. "write DIR" writes the three save files with the binary
// formatter from fixed content; "read FILE" reads one and prints it in the plain text form
// that the C++ tests print for their own records, so the two can be compared line by line.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using ADV.Common;
using ADV.Manager;
#if EARLIER_NAMES
using LogItem = ADV.Manager.LogItem;
#else
using LogItem = ADV.Manager.ADVManager.LogItem;
#endif

public static class Program {
  public static int Main(string[] args) {
    if (args.Length == 2 && args[0] == "write") { Golden.WriteAll(args[1]); return 0; }
    if (args.Length == 2 && args[0] == "read") {
      object root;
      using (var s = File.OpenRead(args[1])) root = new BinaryFormatter().Deserialize(s);
      var text = new Printer().Print(root);
      var stdout = Console.OpenStandardOutput();
      var bytes = new UTF8Encoding(false).GetBytes(text);
      stdout.Write(bytes, 0, bytes.Length);
      return 0;
    }
    Console.Error.WriteLine("usage: nrbf_golden write DIR | read FILE");
    return 2;
  }
}

// The fixed content of the golden files; the C++ golden test expects exactly this.
public static class Golden {
  static LogItem Item(string name, string text, int start, int line) {
    var item = new LogItem { CharaName = name, Text = text, ScriptFileName = "chapter1",
                             StartLineNumber = start, LineNumber = line };
    item.BGMState.FileName = "bgm_morning";
    item.streamSEState.FileName = "";
    item.ChoiceSelect = "";
    item.ChoiceAnswer = "";
    return item;
  }

  public static Dictionary<int, SaveManager.SaveData> Slots() {
    var first = Item("陽菜", "おはよう、先輩。", 10, 12);
    first.VoiceFileName.Add("hina_0001");
    var second = Item("", "窓の外は雨だった。", 10, 14);
    second.StackFrames.Push(new StackFrame { Name = "main", ProgramCounter = 40 });
    second.StackFrames.Push(new StackFrame { Name = "chapter1", ProgramCounter = 7 });
    second.BGMState.IsPause = true;
    second.streamSEState.FileName = "rain_loop";
    second.ChoiceSelect = "どうする？";
    second.ChoiceAnswer = "傘を差す";
    second.Choices.Add(0);
    second.Choices.Add(2);

    var slot0 = new SaveManager.SaveData {
      SaveDateTime = new DateTime(2024, 5, 6, 7, 8, 9, DateTimeKind.Local),
      Log = new List<LogItem> { first, second },
      Scenario = new Scenario { Name = "chapter1", Title = "第一章", Subtitle = "雨の朝", Route = null } };
    slot0.lflg._store[1] = 1;
    slot0.lflg._store[30] = -5;
    slot0.lwrk._store[2] = 123456;
    // Slot 3 shares the first log item with slot 0, as saves made in one run do.
    var slot3 = new SaveManager.SaveData {
      SaveDateTime = new DateTime(2024, 5, 7, 21, 0, 0, DateTimeKind.Local),
      Log = new List<LogItem> { first },
      Scenario = new Scenario { Name = "chapter1", Title = "", Subtitle = "", Route = "hina" } };
    var slot7 = new SaveManager.SaveData { SaveDateTime = new DateTime(2023, 12, 31, 23, 59, 59) };
    return new Dictionary<int, SaveManager.SaveData> { { 0, slot0 }, { 3, slot3 }, { 7, slot7 } };
  }

  public static SaveManager.GlobalDataItem Global() {
    var global = new SaveManager.GlobalDataItem {
      FavoriteVoiceLists = new List<List<LogItem>>(),
      AlreadyReadDic = new Dictionary<string, List<int>> { { "chapter1", new List<int> { 12, 14 } },
                                                           { "prologue", new List<int>() } },
      AlreadyReadSceneList = new List<string> { "scene_a" },
      AlreadySawCGList = new List<string> { "cg_01", "cg_02" },
      AlreadySawMovieList = new List<string>(),
      AppearedCharacterList = new Dictionary<int, bool> { { 0, true }, { 3, false } } };
    for (int i = 0; i < 2; i++) {
      var list = new List<LogItem>();
      for (int j = 0; j < 3; j++) list.Add(new LogItem());
      global.FavoriteVoiceLists.Add(list);
    }
    global.FavoriteVoiceLists[1][0] = Item("陽菜", "ありがとう", 3, 4);
    global.FavoriteVoiceLists[1][0].VoiceFileName.Add("hina_0042");
    global.gflg._store[100] = 1;
    global.gwrk._store[7] = 99;
    return global;
  }

  public static void WriteAll(string dir) {
    Write(Path.Combine(dir, "SaveDatas.sav"), Slots());
    var instant = Slots()[0];
    instant.SaveDateTime = new DateTime(instant.SaveDateTime.Ticks);
    Write(Path.Combine(dir, "InstantSaveData.sav"), instant);
    Write(Path.Combine(dir, "Global.sav"), Global());
  }

  static void Write(string path, object root) {
    using (var s = File.Create(path)) new BinaryFormatter().Serialize(s, root);
  }
}
