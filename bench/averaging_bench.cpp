// The averaging of repeated measurements on a large point list: 100 000 points, about a third
// of them measured two or three times a few millimetres apart, the rest single points, spread
// over a few kilometres in PL-2000 coordinates. Build in Release and run
//   build/bin/kelvano_bench_averaging --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/large_jobs.h"
#include "engine/averaging.h"

namespace {

// Each pass of the outer loop draws one place and appends it with its repeats, which therefore
// stand next to each other in the list. Both loops test the count, so the last group may be cut
// short to return exactly `count` points.
std::vector<kelvano::tsppoint> PointsWithRepeats(int count) {
  kelvano::bench::TJobRandom random;
  std::vector<kelvano::tsppoint> points;
  points.reserve(static_cast<std::size_t>(count));
  while (static_cast<int>(points.size()) < count) {
    kelvano::tsppoint p;
    p.nr = std::to_string(points.size() + 1);
    p.x = 5778000 + random.Next() * 5000;
    p.y = 7502000 + random.Next() * 5000;
    p.h = 120 + random.Next() * 40;
    p.mp = 0.008 + random.Next() * 0.01;
    p.mh = 0.012 + random.Next() * 0.015;
    // Drawn once per place, so the repeats of a point share its day as well as its mp and mh.
    p.date = random.Next() < 0.5 ? "14-05-2024" : "15-05-2024";
    const double draw = random.Next();
    // A draw of 0.1 gives two measurements, 0.25 gives three and 0.5 gives one.
    const int repeats = draw < 0.2 ? 2 : draw < 0.33 ? 3 : 1;
    for (int r = 0; r < repeats && static_cast<int>(points.size()) < count; ++r) {
      kelvano::tsppoint repeat = p;
      if (r > 0) {
        // The number comes from the list's length: a place numbered 7 and measured three times
        // gives 7, 7R1 and 7R2, and the next place is 10.
        repeat.nr += "R" + std::to_string(r);
        // Each shift is at most 0.02 either way, so a repeat lies within about 0.028 of its first
        // point in plan, under the 0.05 radius set below.
        repeat.x += (random.Next() - 0.5) * 0.04;
        repeat.y += (random.Next() - 0.5) * 0.04;
        repeat.h = *repeat.h + (random.Next() - 0.5) * 0.04;
      }
      points.push_back(repeat);
    }
  }
  return points;
}

void BM_AverageRepeats(benchmark::State& state, bool byDay) {
  const int count = static_cast<int>(state.range(0));
  // Made before the timed loop, so the generator's cost stays out of the figures.
  const std::vector<kelvano::tsppoint> points = PointsWithRepeats(count);
  kelvano::TAveragingSettings settings;
  settings.radius = 0.05;
  settings.weighted = true;
  settings.byDay = byDay;
  settings.day = "15-05-2024";
  std::size_t groups = 0;
  for (auto _ : state) {
    const kelvano::TAveragingResult result = kelvano::AverageRepeats(points, settings);
    groups = result.groups.size();
    benchmark::DoNotOptimize(groups);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
  state.counters["groups"] = static_cast<double>(groups);
}

void BM_AverageRepeatsAll(benchmark::State& state) { BM_AverageRepeats(state, false); }
void BM_AverageRepeatsByDay(benchmark::State& state) { BM_AverageRepeats(state, true); }

BENCHMARK(BM_AverageRepeatsAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AverageRepeatsByDay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
