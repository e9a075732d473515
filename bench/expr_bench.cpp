// Cost of compiling an `if` condition: tokenizing, building the trees and freeing them.
// Conditions are compiled each time a script line runs, so this stays in the low
// microseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "expr/filter_compiler.h"

namespace {

void BM_FilterCompilerParse(benchmark::State& state, const char* text) {
  const std::string input(text);
  for (auto _ : state) {
    auto forest = Tarvexa::FilterCompiler::Parse(input);
    benchmark::DoNotOptimize(forest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
}

BENCHMARK_CAPTURE(BM_FilterCompilerParse, FlagCondition, "lflg[3] == 1 && gwrk[2] >= 5");
BENCHMARK_CAPTURE(BM_FilterCompilerParse, LongCondition,
                  "(lflg[3] == 1 && gflg[12] >= 2 || lwrk[0] != 4) && !gflg[7] && "
                  "name =@i 'Alice' && f(x, {1, 2, 3}) > -lwrk[5] * 2");

}  // namespace

BENCHMARK_MAIN();
