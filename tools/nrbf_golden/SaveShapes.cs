// Classes of the same shape as the game's save records, for the format checks: the .NET
// binary formatter writes and reads them, so its files show the layout our codec must match.
// Built with EARLIER_NAMES, they carry the names that our earlier versions wrote.
using System;
using System.Collections.Generic;
#if EARLIER_NAMES
using LogItem = ADV.Manager.LogItem;
#else
using ADV.Controller;
using LogItem = ADV.Manager.ADVManager.LogItem;
#endif

namespace ADV.Common {
  [Serializable]
  public class SparseArray<T> {
    public Dictionary<int, T> _store = new Dictionary<int, T>();
  }
}

#if EARLIER_NAMES
namespace ADV.Manager {
#else
namespace ADV.Controller {
#endif
  public class BGMController {
    [Serializable]
    public class BGMState {
      public string FileName;
      public bool IsPause;
    }
  }

  public class SoundController {
    [Serializable]
    public class SoundState {
      public string FileName;
      public bool IsPause;
    }
  }
}

namespace ADV.Manager {
  [Serializable]
  public class StackFrame {
    public string Name;
    public int ProgramCounter;
  }

  [Serializable]
  public class Scenario {
    public string Name;
    public string Title;
    public string Subtitle;
    public string Route;
  }

#if !EARLIER_NAMES
  public class ADVManager {
#endif
  [Serializable]
  public class LogItem {
    public string CharaName;
    public string Text;
    public string ScriptFileName;
    public int StartLineNumber;
    public int LineNumber;
    public List<string> VoiceFileName = new List<string>();
    public Stack<StackFrame> StackFrames = new Stack<StackFrame>();
    public BGMController.BGMState BGMState = new BGMController.BGMState();
    public SoundController.SoundState streamSEState = new SoundController.SoundState();
    public string ChoiceSelect;
    public string ChoiceAnswer;
    public List<int> Choices = new List<int>();
  }
#if !EARLIER_NAMES
  }
#endif
}

public class SaveManager {
  [Serializable]
  public class SaveData {
    public DateTime SaveDateTime;
    [NonSerialized] public object ScreenShot;
    public ADV.Common.SparseArray<int> lflg = new ADV.Common.SparseArray<int>();
    public ADV.Common.SparseArray<int> lwrk = new ADV.Common.SparseArray<int>();
    public List<LogItem> Log;
    public ADV.Manager.Scenario Scenario;
  }

  [Serializable]
  public class GlobalDataItem {
    public List<List<LogItem>> FavoriteVoiceLists;
    public ADV.Common.SparseArray<int> gflg = new ADV.Common.SparseArray<int>();
    public ADV.Common.SparseArray<int> gwrk = new ADV.Common.SparseArray<int>();
    public Dictionary<string, List<int>> AlreadyReadDic;
    public List<string> AlreadyReadSceneList;
    public List<string> AlreadySawCGList;
    public List<string> AlreadySawMovieList;
    public Dictionary<int, bool> AppearedCharacterList;
  }
}
