// The grid search of the averaging against a plain scan of every pair: the same groups, the
// same names and the same means to the last bit, on clustered point lists of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/averaging.h"

namespace kelvano {
namespace {

bool HasHeight(const tsppoint& p) { return p.h.has_value(); }

// Height counts when it is asked for and both points have one; otherwise the distance is taken in
// the plane, so a point without height can still join a group.
double Distance(const tsppoint& a, const tsppoint& b, bool useHeight) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  if (useHeight && HasHeight(a) && HasHeight(b)) {
    const double dh = *a.h - *b.h;
    return std::sqrt(dx * dx + dy * dy + dh * dh);
  }
  return std::sqrt(dx * dx + dy * dy);
}

// The mean of a group, summed in member order.
tsppoint Mean(const std::vector<tsppoint>& members, bool weighted) {
  // Weighted sums use 1/mp² as the weight, and the mean mp is the sum of 1/mp over the sum of
  // weights. For x of 1 and 2 with mp 0.01 and 0.02: x = (10000 + 5000) / 12500 = 1.2 and mp =
  // (100 + 50) / 12500 = 0.012. Results are compared to the last bit, so the order of the
  // divisions and additions matters.
  double x = 0, y = 0, mp = 0, weightXY = 0, h = 0, mh = 0, weightH = 0;
  int heights = 0;
  for (const tsppoint& p : members) {
    const double planeDivisor = weighted ? p.mp * p.mp : 1;
    x += p.x / planeDivisor;
    y += p.y / planeDivisor;
    mp += weighted ? 1 / p.mp : p.mp;
    weightXY += weighted ? 1 / (p.mp * p.mp) : 0;
    // Heights have their own count and weight, so a member without one adds to the plane mean
    // alone.
    if (!HasHeight(p)) continue;
    ++heights;
    h += *p.h / (weighted ? p.mh * p.mh : 1);
    mh += weighted ? 1 / p.mh : p.mh;
    weightH += weighted ? 1 / (p.mh * p.mh) : 0;
  }
  // Name, code and date come from the first member; the numbers are replaced below.
  tsppoint mean = members.front();
  const double planeDivisor = weighted ? weightXY : static_cast<double>(members.size());
  mean.x = x / planeDivisor;
  mean.y = y / planeDivisor;
  mean.mp = mp / planeDivisor;
  const double heightDivisor = weighted ? weightH : heights;
  // With no heights the divisor would be 0, so the mean has none and its mh is set to 0.
  if (heights == 0)
    mean.h.reset();
  else
    mean.h = h / heightDivisor;
  mean.mh = heights == 0 ? 0 : mh / heightDivisor;
  return mean;
}

// Every point against every later one.
TAveragingResult PlainAverageRepeats(const std::vector<tsppoint>& points,
                                     const TAveragingSettings& settings) {
  // Points are flagged rather than erased, which keeps the indices and the list order valid while
  // averages are written into the working copy.
  std::vector<tsppoint> work = points;
  std::vector<bool> removed(work.size(), false);
  TAveragingResult result;
  const auto takesPart = [&](std::size_t i) {
    return !removed[i] && (!settings.byDay || work[i].date == settings.day);
  };
  const auto near = [&](const tsppoint& a, const tsppoint& b) {
    return Distance(a, b, settings.useHeight) <= settings.radius + kAveragingRadiusTolerance;
  };
  for (std::size_t first = 0; first < work.size(); ++first) {
    if (!takesPart(first)) continue;
    TAveragedGroup group;
    group.members.push_back(work[first]);
    // Distances are taken from the first point as it stands, not from a moving average: its entry
    // is replaced after the whole group has been collected.
    for (std::size_t m = first + 1; m < work.size(); ++m) {
      if (!takesPart(m) || !near(work[first], work[m])) continue;
      group.members.push_back(work[m]);
      // The first member is not flagged, because its place in the list will hold the average.
      removed[m] = true;
    }
    if (group.members.size() < 2) continue;
    group.average = Mean(group.members, settings.weighted);
    // In a by-day run the average takes the name of the earliest remaining entry in the list that
    // lies within the radius, whatever that entry's day. The first match decides, so the scan must
    // go from the front.
    for (std::size_t before = 0; settings.byDay && before < first; ++before) {
      if (removed[before] || !near(work[before], group.average)) continue;
      group.average.nr = work[before].nr;
      break;
    }
    // Must come before the move on the next line, which empties the group.
    work[first] = group.average;
    result.groups.push_back(std::move(group));
  }
  for (std::size_t i = 0; i < work.size(); ++i)
    if (!removed[i]) result.points.push_back(work[i]);
  return result;
}

// Doubles are written as their bit patterns, so a difference in the last bit shows; std::to_string
// of the double itself would stop at six decimals.
std::string Describe(const tsppoint& p) {
  const auto bits = [](double value) {
    return std::to_string(std::bit_cast<std::uint64_t>(value));
  };
  return p.nr + " " + p.kod + " " + p.date + " x" + bits(p.x) + " y" + bits(p.y) + " h" +
         (p.h ? bits(*p.h) : std::string("none")) + " mp" + bits(p.mp) + " mh" + bits(p.mh);
}

// One line per point, member and average, so a failed comparison points at the entry that differs
// and also covers the order of points and groups.
std::vector<std::string> Describe(const TAveragingResult& result) {
  std::vector<std::string> lines;
  for (const tsppoint& p : result.points) lines.push_back("point " + Describe(p));
  for (const TAveragedGroup& group : result.groups) {
    for (const tsppoint& p : group.members) lines.push_back("member " + Describe(p));
    lines.push_back("average " + Describe(group.average));
  }
  return lines;
}

struct TCloud {
  double originX, originY;  // where the clusters lie
  double spread;            // the size of the area they lie in
  double offset;            // how far repeats lie from their cluster's centre, at most
  double lattice;           // when not 0, every coordinate is a multiple of it
};

const char* const kDays[] = {"01-03-2025", "02-03-2025", "03-03-2025"};

// Clusters of one to six repeats around random centres; a sixth of the points without height.
std::vector<tsppoint> Cloud(const TCloud& cloud, unsigned seed, int count) {
  // The fixed seed repeats the same points on a given standard library. The distributions may draw
  // differently on another, which does no harm, as both searches get the same list.
  std::mt19937_64 random(seed);
  const auto uniform = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const auto onLattice = [&cloud](double value) {
    return cloud.lattice == 0 ? value : std::round(value / cloud.lattice) * cloud.lattice;
  };
  std::vector<tsppoint> points;
  // Clusters are not cut short, so the list can exceed `count` by up to five points.
  while (static_cast<int>(points.size()) < count) {
    const double x = uniform(0, cloud.spread), y = uniform(0, cloud.spread);
    const double h = uniform(100, 101);
    const int repeats = std::uniform_int_distribution<int>(1, 6)(random);
    for (int r = 0; r < repeats; ++r) {
      tsppoint p;
      p.nr = "P" + std::to_string(points.size());
      p.kod = "K";
      // Rounding comes before the origin is added, so the lattice is laid out from the origin.
      p.x = cloud.originX + onLattice(x + uniform(-cloud.offset, cloud.offset));
      p.y = cloud.originY + onLattice(y + uniform(-cloud.offset, cloud.offset));
      if (uniform(0, 1) < 1.0 / 6)
        uniform(0, 1);  // a point without height; the draw keeps the sequence of the clouds
      else
        p.h = onLattice(h + uniform(-cloud.offset, cloud.offset));
      // Both errors stay above 0, which keeps the weights finite.
      p.mp = uniform(0.005, 0.03);
      p.mh = uniform(0.008, 0.04);
      p.date = kDays[std::uniform_int_distribution<int>(0, 2)(random)];
      points.push_back(p);
    }
  }
  // Repeats measured later in the job, not right after their first measurement.
  std::shuffle(points.begin() + static_cast<std::ptrdiff_t>(points.size() / 2), points.end(),
               random);
  return points;
}

// Runs both searches on the same clouds in every mix of 2D or 3D, plain or weighted, whole list or
// by day. The cases press on cell borders, radii that put everything in one cell, and coordinates
// too large for a cell number.
TEST(AverageRepeatsSearch, SameResultsAsThePlainScan) {
  const double huge = std::numeric_limits<double>::max();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    TCloud cloud;
    double radius;
  };
  // Large coordinates also change the data: near 1e15 neighbouring doubles are 0.125 apart, so
  // offsets of 0.04 are rounded to equal or clearly separate positions.
  const Case cases[] = {
      {"field job", {5778000, 7502000, 300, 0.04, 0}, 0.05},
      {"radius 0, exact repeats", {5778000, 7502000, 300, 0.02, 0.01}, 0},
      {"radius 0, near repeats", {5778000, 7502000, 300, 0.001, 0}, 0},
      {"tiny radius", {5778000, 7502000, 300, 0.001, 0}, 1e-9},
      // Coordinates on a lattice of the radius: many pairs exactly the radius apart, across
      // cell borders.
      {"exactly the radius apart", {0, 0, 40, 1, 0.5}, 0.5},
      {"exactly 0.05 apart", {5778000, 7502000, 4, 0.05, 0.05}, 0.05},
      {"negative coordinates", {-5778000, -7502000, 300, 0.04, 0}, 0.05},
      {"across zero", {-150, -150, 300, 0.04, 0}, 0.05},
      {"wide radius", {5778000, 7502000, 300, 0.5, 0}, 25},
      {"one cell: huge radius", {5778000, 7502000, 300, 0.04, 0}, 1e30},
      {"one cell: largest radius", {5778000, 7502000, 300, 0.04, 0}, huge},
      {"one cell: infinite radius", {5778000, 7502000, 300, 0.04, 0}, infinity},
      {"negative radius", {5778000, 7502000, 300, 0.04, 0}, -1},
      // Coordinates far beyond any cell number.
      {"coordinates 1e15", {1e15, -1e15, 1e6, 0.04, 0}, 0.05},
      {"coordinates 1e150", {1e150, -1e150, 1e140, 1e135, 0}, 1e136},
      {"largest coordinates", {huge / 2, -huge / 2, huge / 4, huge / 64, 0}, 0.05},
  };
  for (const Case& c : cases) {
    const std::vector<tsppoint> points = Cloud(c.cloud, 20250301, 2000);
    // The three bits of the number are the three switches: variant 5 is 3D, plain, by day.
    for (int variant = 0; variant < 8; ++variant) {
      TAveragingSettings settings;
      settings.radius = c.radius;
      settings.useHeight = (variant & 1) != 0;
      settings.weighted = (variant & 2) != 0;
      settings.byDay = (variant & 4) != 0;
      SCOPED_TRACE(std::string(c.what) + (settings.useHeight ? ", 3D" : ", 2D") +
                   (settings.weighted ? ", weighted" : ", plain") +
                   (settings.byDay ? ", by day" : ""));
      if (!settings.byDay) {
        EXPECT_EQ(Describe(AverageRepeats(points, settings)),
                  Describe(PlainAverageRepeats(points, settings)));
        continue;
      }
      // Day after day, each run over the list the day before left.
      std::vector<tsppoint> indexed = points, plain = points;
      // Each search continues from its own earlier result, so the names and averages a day leaves
      // behind are tested as input to the next.
      for (const char* day : kDays) {
        settings.day = day;
        TAveragingResult indexedResult = AverageRepeats(indexed, settings);
        TAveragingResult plainResult = PlainAverageRepeats(plain, settings);
        EXPECT_EQ(Describe(indexedResult), Describe(plainResult)) << day;
        // The points are moved out after the comparison, which still needs them.
        indexed = std::move(indexedResult.points);
        plain = std::move(plainResult.points);
      }
    }
  }
}

}  // namespace
}  // namespace kelvano
