// Converts the same one million points over Poland with GeodeticToGrid / GridToGeodetic on
// "1992" and with PROJ's proj_trans_generic on the equivalent tmerc, and reports the rates
// (items_per_second = points per second).
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geodesy/grid_conversions.h"

namespace {

// Measures how fast points are turned from degrees to the grid and back, by this library one point
// per call and by PROJ on whole arrays. TestPoints makes the shared points once; the inverse runs
// start from the grid coordinates that the library's own forward conversion gave. Each benchmark
// fetches the points and sets up its converter before the loop, so that work is not timed.
constexpr size_t kPoints = 1000000;
constexpr double kPi = 3.14159265358979323846;
// Must describe the same grid as the library's "1992", because the inverse run hands PROJ the
// eastings and northings that the library computed.
const char* const kTmerc1992 =
    "+proj=tmerc +lat_0=0 +lon_0=19 +k=0.9993 +x_0=500000 +y_0=-5300000 +ellps=GRS80";

// Parallel arrays: index i is the same point in all four.
struct Points {
  std::vector<double> lat, lon;  // degrees
  std::vector<double> n, e;      // "1992" grid
};

const Points& TestPoints() {
  // The initialiser runs on the first call; later calls return the same million points.
  static const Points points = [] {
    Points p;
    p.lat.resize(kPoints);
    p.lon.resize(kPoints);
    std::uint64_t state = 88172645463325252ull;  // xorshift: the same points every run
    auto next = [&state] {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (size_t i = 0; i < kPoints; ++i) {
      p.lat[i] = 49.0 + 6.0 * next();
      p.lon[i] = 14.0 + 10.2 * next();
    }
    kelvano::TCoordinateSystems systems;
    systems.SetOutputSystem("1992", false);
    p.n.resize(kPoints);
    p.e.resize(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
      const kelvano::TGridPoint g = systems.GeodeticToGrid(p.lat[i], p.lon[i]);
      p.n[i] = static_cast<double>(g.N);
      p.e[i] = static_cast<double>(g.E);
    }
    return p;
  }();
  return points;
}

void BM_Kelvano_GeodeticToGrid(benchmark::State& state) {
  const Points& p = TestPoints();
  kelvano::TCoordinateSystems systems;
  systems.SetOutputSystem("1992", false);
  for (auto _ : state) {
    for (size_t i = 0; i < kPoints; ++i) {
      const kelvano::TGridPoint g = systems.GeodeticToGrid(p.lat[i], p.lon[i]);
      // Without this the compiler could drop a conversion whose result is not used.
      benchmark::DoNotOptimize(g);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
}

void BM_Kelvano_GridToGeodetic(benchmark::State& state) {
  const Points& p = TestPoints();
  kelvano::TCoordinateSystems systems;
  // The inverse direction takes its grid from the input system, where the forward one set the
  // output system.
  systems.SetInputSystem("1992", false);
  for (auto _ : state) {
    for (size_t i = 0; i < kPoints; ++i) {
      const kelvano::TLatLon g = systems.GridToGeodetic(p.n[i], p.e[i]);
      benchmark::DoNotOptimize(g);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
}

// PROJ works on the arrays in place (lon, lat in radians <-> easting, northing).
void RunProj(benchmark::State& state, PJ_DIRECTION direction) {
  const Points& p = TestPoints();
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* op = proj_create(ctx, kTmerc1992);
  if (!op) {
    state.SkipWithError("PROJ could not create the tmerc operation");
    return;
  }
  std::vector<double> x(kPoints), y(kPoints);
  for (auto _ : state) {
    // proj_trans_generic overwrites x and y, so they are filled anew for every iteration;
    // otherwise the second one would convert the results of the first. The filling and the change
    // to radians stay out of the measured time.
    state.PauseTiming();
    for (size_t i = 0; i < kPoints; ++i) {
      if (direction == PJ_FWD) {
        x[i] = p.lon[i] * kPi / 180;
        y[i] = p.lat[i] * kPi / 180;
      } else {
        x[i] = p.e[i];
        y[i] = p.n[i];
      }
    }
    state.ResumeTiming();
    // The strides are in bytes, one double apart. The null pointers with count 0 leave out height
    // and time.
    const size_t done = proj_trans_generic(op, direction, x.data(), sizeof(double), kPoints,
                                           y.data(), sizeof(double), kPoints, nullptr, 0, 0,
                                           nullptr, 0, 0);
    benchmark::DoNotOptimize(done);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
  // The operation was created in the context, so it is destroyed first.
  proj_destroy(op);
  proj_context_destroy(ctx);
}

void BM_Proj_TmercForward(benchmark::State& state) { RunProj(state, PJ_FWD); }
void BM_Proj_TmercInverse(benchmark::State& state) { RunProj(state, PJ_INV); }

BENCHMARK(BM_Kelvano_GeodeticToGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Proj_TmercForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kelvano_GridToGeodetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Proj_TmercInverse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
