// Text work whose time must stay linear in the input, however hostile: replacing keywords
// in one long template line, cascading replacements, telling unmarked UTF-8 from the ANSI
// code page, and reading number fields of up to 300 000 digits. Run bin/kelvano_bench_text from a Release build; the reported complexity
// of each should be O(N).
#include <benchmark/benchmark.h>

#include <string>

#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace {

// One template line of N "$DATAR" keywords.
void BM_ReplaceKeywords(benchmark::State& state) {
  std::string line;
  for (int64_t i = 0; i < state.range(0); ++i) line += "$DATAR";
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelvano::ReplaceAll(line, "$DATAR", "07-06-2024"));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceKeywords)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// "aaa...abbb...b" with "ab" removed: every removal forms the next occurrence.
void BM_ReplaceCascading(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  const std::string text = std::string(n, 'a') + std::string(n, 'b');
  for (auto _ : state) benchmark::DoNotOptimize(kelvano::ReplaceAll(text, "ab", ""));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceCascading)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// Unmarked text of N lines with Polish letters in UTF-8.
void BM_DecodeUnmarkedUtf8(benchmark::State& state) {
  std::string text;
  const std::string line = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85\r\n";
  for (int64_t i = 0; i < state.range(0); ++i) text += line;
  for (auto _ : state) benchmark::DoNotOptimize(kelvano::DecodeText(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeUnmarkedUtf8)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

}  // namespace

// A field of N digits that is no number as a whole ("777...7-"): read as the longest number
// it begins with; too large for a double, so infinity.
void BM_ReadLongNumberField(benchmark::State& state) {
  const std::string field = std::string(static_cast<size_t>(state.range(0)), '7') + "-";
  for (auto _ : state) benchmark::DoNotOptimize(kelvano::StrToFloatLenient(field));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadLongNumberField)->RangeMultiplier(4)->Range(1 << 10, 300000)->Complexity();

BENCHMARK_MAIN();
