// Throughput of the script reader on a generated scenario of 100,000 lines (about 4 MB):
// loading, reading every statement, and the linear searches the interpreter runs when it
// follows a jump or skips a conditional block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_parser.h"

namespace {

using ADV::Common::ScriptParser;

constexpr int kScriptLines = 100'000;
constexpr int kNestDepth = 20'000;

// The random choices use only the engine's raw output (whose sequence the standard fixes), not
// the library distributions, so every platform generates the same script.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  std::mt19937_64 engine_;
};

constexpr std::string_view kNames[] = {"澪", "遥", "湊", "千尋", "先生", "店員", "？？？", "紗季"};
constexpr std::string_view kPhrases[] = {
    "……遅いよ",         "三十分も待ったんだから", "駅前の時計は",     "もう七時を回っていた",
    "ごめん、電車が止まってて", "そういうことにしておいてあげる", "風が冷たい",     "空はまだ明るかった",
    "あの日のことを覚えてる？", "忘れるわけないだろ",     "ねえ",             "本当に？",
    "改札の向こうで手を振っていた", "<c1>約束</c1>だからね", "少しだけ、寄り道しようか",
    "誰もいないホームに",       "アナウンスが響いた",     "えっと",           "まあ、いいけど",
    "夕焼けが線路を赤く染めていく", "なんでもない",         "それで",           "明日も晴れるといいな"};
constexpr std::string_view kPunctuation[] = {"、", "。", "！", "？", "……", "――"};
constexpr std::string_view kChoices[] = {"一緒に帰る", "寄り道する", "黙って見送る", "電話をかける"};
constexpr std::string_view kStyles[] = {"crossfade", "mask", "fade", "slide"};

void AppendSentence(std::string& out, Dice& dice, int minPhrases, int maxPhrases) {
  const int phrases = dice.Between(minPhrases, maxPhrases);
  for (int i = 0; i < phrases; ++i) {
    out += dice.Pick(kPhrases);
    out += dice.Pick(kPunctuation);
  }
}

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

// One command line, named or positional parameters, sometimes asynchronous.
void AppendCommand(std::string& out, Dice& dice, int labelCount) {
  if (dice.Chance(15)) out += '.';
  switch (dice.Below(12)) {
    case 0:
      out += "bg FILE:bg_";
      AppendNumber(out, dice.Below(300));
      out += " TIME:";
      AppendNumber(out, dice.Between(1, 20) * 100);
      break;
    case 1:
      out += "scene FILE:ev_";
      AppendNumber(out, dice.Below(200));
      out += " STYLE:";
      out += dice.Pick(kStyles);
      out += " TIME:1000";
      break;
    case 2:
      out += "bustshot";
      AppendNumber(out, dice.Below(5));
      if (dice.Chance(50)) {
        out += " FILE:chara_face";
        AppendNumber(out, dice.Below(40));
        out += " X:";
        AppendNumber(out, dice.Between(-400, 400));
        out += " ORDER:1 TIME:300";
      } else {
        out += " face";
        AppendNumber(out, dice.Below(40));
        out += ' ';
        AppendNumber(out, dice.Between(-400, 400));
      }
      break;
    case 3:
      out += "bgm FILE:bgm";
      AppendNumber(out, dice.Below(30));
      out += " TIME:2000 VOL:";
      AppendNumber(out, dice.Between(40, 100));
      break;
    case 4:
      out += "se[";
      AppendNumber(out, dice.Below(16));
      out += "] FILE:se_";
      AppendNumber(out, dice.Below(500));
      out += " VOL:70";
      break;
    case 5:
      out += dice.Chance(50) ? "lflg[" : "lwrk[";
      AppendNumber(out, dice.Below(100));
      out += "] = ";
      AppendNumber(out, dice.Below(10));
      break;
    case 6:
      out += "lwrk[";
      AppendNumber(out, dice.Below(100));
      out += "] = lwrk[";
      AppendNumber(out, dice.Below(100));
      out += "] + 2 * 3";
      break;
    case 7:
      out += "wait ";
      if (dice.Chance(50)) out += "TIME:";
      AppendNumber(out, dice.Between(1, 30) * 100);
      break;
    case 8:
      out += "jump LABEL:label_";
      AppendNumber(out, dice.Below(labelCount + 1));
      break;
    case 9:
      out += "select ";
      out += dice.Pick(kChoices);
      out += ' ';
      out += dice.Pick(kChoices);
      break;
    case 10:
      out += "@DrawSprite NUMBER:";
      AppendNumber(out, dice.Below(8));
      out += " FILE:obj_";
      AppendNumber(out, dice.Below(50));
      out += " X:100 Y:-20";
      break;
    default:
      out += "quake LEVEL:3 TIME:500";
      break;
  }
}

// A realistic scenario of exactly kScriptLines lines whose last line is `far_label:`. Most of
// the bytes are dialogue; commands are short and frequent, as in real scripts.
std::string GenerateScript() {
  Dice dice(20240601);
  std::string out;
  out.reserve(4'400'000);
  int lines = 0;
  int labels = 0;
  std::vector<bool> openIfs;  // one entry per open `if`: whether it has had its `else`
  auto endLine = [&] {
    out += '\n';
    ++lines;
  };
  out += "!import common_assets AS:common";
  endLine();
  // Every step below adds at most four lines; the rest is closed and padded exactly.
  while (lines + 4 + static_cast<int>(openIfs.size()) < kScriptLines - 1) {
    const int roll = dice.Below(100);
    if (roll < 38) {  // spoken line, often with its voice just above
      if (dice.Chance(40)) {
        out += "voice FILE:v";
        AppendNumber(out, dice.Below(90000));
        out += " CHARA:";
        AppendNumber(out, dice.Below(8));
        endLine();
      }
      out += "【";
      out += dice.Pick(kNames);
      out += "】：";
      AppendSentence(out, dice, 1, 3);
    } else if (roll < 52) {  // narration
      if (dice.Chance(10)) out += '\t';
      AppendSentence(out, dice, 1, 2);
    } else if (roll < 82) {
      AppendCommand(out, dice, labels);
    } else if (roll < 86) {
      if (openIfs.size() < 3 && dice.Chance(60)) {
        out += "if lflg[";
        AppendNumber(out, dice.Below(100));
        out += "] == 1";
        if (dice.Chance(50)) out += " && gwrk[2] >= 5";
        openIfs.push_back(false);
      } else if (!openIfs.empty() && !openIfs.back() && dice.Chance(40)) {
        out += "else";
        openIfs.back() = true;
      } else if (!openIfs.empty()) {
        out += "endif";
        openIfs.pop_back();
      } else {
        out += "wait TIME:500";
      }
    } else if (roll < 91) {
      out += "// ";
      out += dice.Pick(kPhrases);
      out += " は仮";
    } else if (roll < 92) {
      out += "label_";
      AppendNumber(out, ++labels);
      out += ':';
    } else if (roll < 99) {
      // blank line
    } else if (dice.Chance(10)) {
      out += "/*";
      endLine();
      out += "  差し替え前の台詞：";
      AppendSentence(out, dice, 1, 3);
      endLine();
      out += "*/";
    } else {
      out += "bgm FILE:bgm01 TIME:2000 VOL:80 // 仮";
    }
    endLine();
  }
  for (; !openIfs.empty(); openIfs.pop_back()) {
    out += "endif";
    endLine();
  }
  while (lines < kScriptLines - 1) endLine();
  out += "far_label:";
  endLine();
  return out;
}

const std::string& Script() {
  static const std::string script = GenerateScript();
  return script;
}

// `if` nested kDepth deep with a line of dialogue at each level and an `else` at the top:
// skipping the outermost block scans the whole nest.
const std::string& NestedScript() {
  static const std::string script = [] {
    std::string out;
    for (int i = 0; i < kNestDepth; ++i) out += "if lflg[1] == 1\n【澪】：まだ続くの？\n";
    for (int i = 0; i < kNestDepth - 1; ++i) out += "endif\n";
    out += "else\n【澪】：ここに来る。\nendif\n";
    return out;
  }();
  return script;
}

void AddScriptCounters(benchmark::State& state, const ScriptParser& parser, std::size_t bytes) {
  state.counters["lines"] = parser.LineCount();
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Load(benchmark::State& state) {
  const std::string& script = Script();
  ScriptParser parser;
  for (auto _ : state) {
    parser.Load(script, "bench.txt", 0);
    benchmark::DoNotOptimize(parser.LineCount());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * script.size()));
  AddScriptCounters(state, parser, script.size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// Reads the script to its end and rewinds, counting every statement delivered.
void BM_Next(benchmark::State& state) {
  const std::string& script = Script();
  ScriptParser parser;
  parser.Load(script, "bench.txt", 0);
  std::int64_t statements = 0;
  for (auto _ : state) {
    while (auto command = parser.Next()) {
      benchmark::DoNotOptimize(command->action.data());
      ++statements;
    }
    parser.Jump(0);
  }
  state.SetItemsProcessed(statements);
  state.counters["statements/pass"] =
      static_cast<double>(statements) / static_cast<double>(state.iterations());
  AddScriptCounters(state, parser, script.size());
}
BENCHMARK(BM_Next)->Unit(benchmark::kMillisecond);

// Follows a jump to a label on the last of the 100,000 lines.
void BM_JumpToLabel(benchmark::State& state) {
  ScriptParser parser;
  parser.Load(Script(), "bench.txt", 0);
  for (auto _ : state) {
    parser.Jump(0);
    parser.JumpToLabel("far_label", false);
    benchmark::DoNotOptimize(parser.ProgramCounter());
  }
  if (parser.ProgramCounter() != parser.LineCount()) state.SkipWithError("far_label not reached");
  AddScriptCounters(state, parser, Script().size());
}
BENCHMARK(BM_JumpToLabel)->Unit(benchmark::kMillisecond);

// Skips a false condition to its `else` (arg 1) or its `endif` (arg 0) across the whole nest.
void BM_JumpToEndif(benchmark::State& state) {
  const bool toElse = state.range(0) != 0;
  ScriptParser parser;
  parser.Load(NestedScript(), "nest.txt", 0);
  const int expected = toElse ? parser.LineCount() - 2 : parser.LineCount();
  for (auto _ : state) {
    parser.Jump(1);  // just below the outermost `if`
    parser.JumpToLabel("endif", toElse);
    benchmark::DoNotOptimize(parser.ProgramCounter());
  }
  if (parser.ProgramCounter() != expected) state.SkipWithError("the matching line was not reached");
  AddScriptCounters(state, parser, NestedScript().size());
}
BENCHMARK(BM_JumpToEndif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
