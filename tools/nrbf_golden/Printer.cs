// Prints save records as plain text lines. The C++ tests print their decoded records the
// same way; log items are numbered on first sight so that shared items show as shared.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.Serialization;
using System.Text;
using ADV.Common;
using ADV.Manager;
#if EARLIER_NAMES
using LogItem = ADV.Manager.LogItem;
#else
using LogItem = ADV.Manager.ADVManager.LogItem;
#endif

public class Printer {
  readonly StringBuilder _out = new StringBuilder();
  readonly ObjectIDGenerator _ids = new ObjectIDGenerator();

  public string Print(object root) {
    if (root is Dictionary<int, SaveManager.SaveData> slots) {
      Line(0, "slots " + slots.Count);
      foreach (var pair in slots.OrderBy(p => p.Key)) { Line(0, "slot " + pair.Key); SaveData(1, pair.Value); }
    } else if (root is SaveManager.SaveData data) {
      SaveData(0, data);
    } else if (root is SaveManager.GlobalDataItem global) {
      Global(global);
    } else {
      Line(0, "other " + (root == null ? "null" : root.GetType().FullName));
    }
    return _out.ToString();
  }

  void Line(int depth, string text) { _out.Append(' ', depth * 2).Append(text).Append('\n'); }

  static string Str(string s) { return s == null ? "null" : "\"" + s + "\""; }
  // The game keeps no null in a log item's texts: an absent one is empty.
  static string Text(string s) { return Str(s ?? ""); }

  static string Sparse(SparseArray<int> array) {
    if (array == null) return "null";
    return string.Join(" ", array._store.OrderBy(p => p.Key).Select(p => p.Key + "=" + p.Value));
  }

  void SaveData(int depth, SaveManager.SaveData data) {
    if (data == null) { Line(depth, "SaveData null"); return; }
    Line(depth, "SaveData " + data.SaveDateTime.Ticks + " " + data.SaveDateTime.Kind);
    Line(depth + 1, "lflg " + Sparse(data.lflg));
    Line(depth + 1, "lwrk " + Sparse(data.lwrk));
    var s = data.Scenario;
    Line(depth + 1, s == null ? "Scenario null"
                              : "Scenario " + Str(s.Name) + " " + Str(s.Title) + " " + Str(s.Subtitle) + " " + Str(s.Route));
    var log = data.Log ?? new List<LogItem>();
    Line(depth + 1, "Log " + log.Count);
    foreach (var item in log) Item(depth + 2, item);
  }

  void Item(int depth, LogItem item) {
    if (item == null) { Line(depth, "LogItem null"); return; }
    bool first;
    long id = _ids.GetId(item, out first);
    if (!first) { Line(depth, "LogItem #" + id + " again"); return; }
    Line(depth, "LogItem #" + id + " " + Text(item.CharaName) + " " + Text(item.Text) + " " + Text(item.ScriptFileName) +
                " " + item.StartLineNumber + " " + item.LineNumber);
    Line(depth + 1, "voices " + string.Join(" ", item.VoiceFileName.Select(Text)));
    var frames = item.StackFrames.ToArray();
    Array.Reverse(frames);  // bottom first, as the game keeps them
    Line(depth + 1, "frames " + string.Join(" ", frames.Select(f => Text(f.Name) + ":" + f.ProgramCounter)));
    Line(depth + 1, "bgm " + Text(item.BGMState.FileName) + " " + item.BGMState.IsPause);
    Line(depth + 1, "streamse " + Text(item.streamSEState.FileName) + " " + item.streamSEState.IsPause);
    Line(depth + 1, "choice " + Text(item.ChoiceSelect) + " " + Text(item.ChoiceAnswer) + " " +
                    string.Join(",", item.Choices));
  }

  void Global(SaveManager.GlobalDataItem g) {
    Line(0, "GlobalDataItem");
    Line(1, "FavoriteVoiceLists " + (g.FavoriteVoiceLists == null ? "null" : g.FavoriteVoiceLists.Count.ToString()));
    if (g.FavoriteVoiceLists != null)
      foreach (var list in g.FavoriteVoiceLists) {
        Line(2, "list " + list.Count);
        foreach (var item in list) Item(3, item);
      }
    Line(1, "gflg " + Sparse(g.gflg));
    Line(1, "gwrk " + Sparse(g.gwrk));
    Line(1, "AlreadyReadDic " + (g.AlreadyReadDic == null ? "null" : string.Join(" ",
        g.AlreadyReadDic.OrderBy(p => p.Key, StringComparer.Ordinal).Select(p => p.Key + "=" + string.Join(",", p.Value)))));
    Line(1, "AlreadyReadSceneList " + Strings(g.AlreadyReadSceneList));
    Line(1, "AlreadySawCGList " + Strings(g.AlreadySawCGList));
    Line(1, "AlreadySawMovieList " + Strings(g.AlreadySawMovieList));
    Line(1, "AppearedCharacterList " + (g.AppearedCharacterList == null ? "null" : string.Join(" ",
        g.AppearedCharacterList.OrderBy(p => p.Key).Select(p => p.Key + "=" + p.Value))));
  }

  static string Strings(List<string> list) { return list == null ? "null" : string.Join(" ", list.Select(Str)); }
}
