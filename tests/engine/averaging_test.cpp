// Averaging of repeated measurements: the groups, the means, the per-day runs and the list
// in the report.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/averaging.h"
#include "points_test_support.h"
#include "report_test_engine.h"

namespace kelvano {
namespace {

using test::PointsFixture;
using test::RunReport;

constexpr std::nullopt_t kNone = std::nullopt;

tsppoint Point(const std::string& name, double x, double y, std::optional<double> h,
               double mp = 0.01, double mh = 0.01, const std::string& date = "24-05-2016") {
  tsppoint p;
  p.nr = name;
  p.x = x;
  p.y = y;
  p.h = h;
  p.mp = mp;
  p.mh = mh;
  p.date = date;
  return p;
}

// Order and duplicates are kept, so comparing names also checks the places in the list.
std::vector<std::string> Names(const std::vector<tsppoint>& points) {
  std::vector<std::string> names;
  for (const tsppoint& p : points) names.push_back(p.nr);
  return names;
}

TEST(AverageRepeats, WhichPointsFormAGroup) {
  struct Case {
    const char* what;
    std::vector<tsppoint> points;
    bool useHeight;
    std::vector<std::string> left;  // names in the point list afterwards
  };
  const Case cases[] = {
      {"0.03 m apart", {Point("1", 10, 20, 5), Point("1a", 10.03, 20, 5)}, true, {"1"}},
      {"0.06 m apart", {Point("1", 10, 20, 5), Point("1a", 10.06, 20, 5)}, true, {"1", "1a"}},
      {"exactly the radius", {Point("1", 0, 0, 5), Point("1a", 0.03, 0.04, 5)}, true, {"1"}},
      // Exactly 0.05 apart as written, whatever the size of the coordinates: the doubles
      // differ by a few rounding steps more than the radius.
      {"the radius near 100 m",
       {Point("1", 100.002, 20, 5), Point("1a", 100.052, 20, 5)}, true, {"1"}},
      {"the radius at 2000-zone values",
       {Point("1", 5785100.02, 7501350.058, 5), Point("1a", 5785100.07, 7501350.058, 5)},
       true,
       {"1"}},
      {"a tenth of a micrometre beyond the radius",
       {Point("1", 5785100.02, 7501350.058, 5), Point("1a", 5785100.0700001, 7501350.058, 5)},
       true,
       {"1", "1a"}},
      // 0.03 in plan and 0.05 in height: 0.058 in space.
      {"3D 0.058", {Point("1", 10, 20, 5), Point("1a", 10.03, 20, 5.05)}, true, {"1", "1a"}},
      {"2D 0.03", {Point("1", 10, 20, 5), Point("1a", 10.03, 20, 5.05)}, false, {"1"}},
      // Without both heights the search stays in the plane.
      {"3D, one height", {Point("1", 10, 20, kNone), Point("1a", 10.03, 20, 5.05)}, true, {"1"}},
      // Distances are taken from the first point only: 2 and 3 are 0.08 m apart.
      {"three, 0.08 apart",
       {Point("1", 10, 20, 5), Point("2", 10.04, 20, 5), Point("3", 9.96, 20, 5)},
       true,
       {"1"}},
      // 3 is 0.06 from 1 but 0.03 from 2: it stays and takes part in no group of its own.
      {"taken from the first",
       {Point("1", 10, 20, 5), Point("2", 10.03, 20, 5), Point("3", 10.06, 20, 5)},
       true,
       {"1", "3"}},
      {"far apart, in order",
       {Point("1", 10, 20, 5), Point("2", 50, 20, 5), Point("1a", 10.01, 20, 5),
        Point("2a", 50.01, 20, 5)},
       true,
       {"1", "2"}},
  };
  for (const Case& c : cases) {
    TAveragingSettings settings;
    settings.useHeight = c.useHeight;
    const TAveragingResult result = AverageRepeats(c.points, settings);
    EXPECT_EQ(Names(result.points), c.left) << c.what;
  }
}

TEST(AverageRepeats, ThreeMembersFarFromEachOtherAreOneGroup) {
  const TAveragingResult result = AverageRepeats(
      {Point("1", 10, 20, 5), Point("2", 10.04, 20, 5.01), Point("3", 9.96, 20, 4.99)}, {});
  ASSERT_EQ(result.groups.size(), 1u);
  EXPECT_EQ(Names(result.groups[0].members), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_NEAR(result.points[0].x, 10, 1e-12);
  EXPECT_NEAR(result.points[0].h.value(), 5, 1e-12);
}

TEST(AverageRepeats, Means) {
  struct Case {
    const char* what;
    std::vector<tsppoint> points;
    bool weighted;
    double x, mp;
    std::optional<double> h;
    double mh;
  };
  const Case cases[] = {
      // Weights 1/mp^2: x = (10/0.0001 + 10.03/0.0004) / 12500; mp = (100 + 50) / 12500.
      {"weighted",
       {Point("1", 10.00, 20, 5, 0.01, 0.01), Point("1a", 10.03, 20, 5, 0.02, 0.02)},
       true, 10.006, 0.012, 5, 0.012},
      {"plain",
       {Point("1", 10.00, 20, 5, 0.01, 0.02), Point("1a", 10.03, 20, 5.02, 0.02, 0.04)},
       false, 10.015, 0.015, 5.01, 0.03},
      // Only one member has a height: the average takes that height and its mh.
      {"one height, plain",
       {Point("1", 10, 20, kNone, 0.01, 0.001), Point("1a", 10.02, 20, 7, 0.01, 0.03)},
       false, 10.01, 0.01, 7, 0.03},
      {"one height, weighted",
       {Point("1", 10, 20, 7, 0.01, 0.03), Point("1a", 10.02, 20, kNone, 0.01, 0.001)},
       true, 10.01, 0.01, 7, 0.03},
      // No member has a height: neither has the average, and its mh is 0.
      {"no heights",
       {Point("1", 10, 20, kNone), Point("1a", 10.02, 20, kNone)},
       true, 10.01, 0.01, kNone, 0},
  };
  for (const Case& c : cases) {
    TAveragingSettings settings;
    settings.weighted = c.weighted;
    const TAveragingResult result = AverageRepeats(c.points, settings);
    ASSERT_EQ(result.points.size(), 1u) << c.what;
    const tsppoint& p = result.points[0];
    EXPECT_EQ(p.nr, "1") << c.what;
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(p.y, 20, 1e-9) << c.what;
    EXPECT_NEAR(p.mp, c.mp, 1e-9) << c.what;
    if (!c.h)
      EXPECT_EQ(p.h, std::nullopt) << c.what;
    else
      EXPECT_NEAR(p.h.value(), *c.h, 1e-9) << c.what;
    EXPECT_NEAR(p.mh, c.mh, 1e-9) << c.what;
  }
}

TEST(AverageRepeats, ByDayGroupsTheDayOnlyAndKeepsTheEarlierName) {
  const std::string day1 = "24-05-2016", day2 = "25-05-2016";
  // Day 1 averages 7 and 7a to (100.01, 200). Point 7b is 0.01 m from there but has the other
  // date, so it must stay out of the first run.
  std::vector<tsppoint> points = {
      Point("7", 100, 200, 10, 0.01, 0.01, day1), Point("7a", 100.02, 200, 10, 0.01, 0.01, day1),
      Point("8", 150, 200, 10, 0.01, 0.01, day1), Point("7b", 100.01, 200.01, 10, 0.01, 0.01, day2),
      Point("7c", 100.03, 200.01, 10, 0.01, 0.01, day2)};
  TAveragingSettings settings;
  settings.byDay = true;

  // The end of the first day: only its points are grouped.
  settings.day = day1;
  TAveragingResult first = AverageRepeats(points, settings);
  EXPECT_EQ(Names(first.points), (std::vector<std::string>{"7", "8", "7b", "7c"}));
  ASSERT_EQ(first.groups.size(), 1u);

  // The end of the second day: its average lies within the radius of the first day's 7.
  settings.day = day2;
  // This run takes the list the first one left. 7b and 7c average to (100.02, 200.01), which is
  // 0.014 m from the day 1 average, near enough to take its name.
  TAveragingResult second = AverageRepeats(first.points, settings);
  EXPECT_EQ(Names(second.points), (std::vector<std::string>{"7", "8", "7"}));
  ASSERT_EQ(second.groups.size(), 1u);
  EXPECT_EQ(Names(second.groups[0].members), (std::vector<std::string>{"7b", "7c"}));
  EXPECT_EQ(second.groups[0].average.nr, "7");
  EXPECT_EQ(second.groups[0].average.date, day2);

  // Farther than the radius from the first day's average: the day's own name stays.
  points[3].x = points[4].x = 100.2;
  // The inner call is day 1 and its points feed day 2. The settings are filled by position with
  // three flags side by side, so reordering those members of TAveragingSettings would change these
  // runs and still compile.
  second = AverageRepeats(AverageRepeats(points, {0.05, true, false, true, day1}).points,
                          {0.05, true, false, true, day2});
  EXPECT_EQ(Names(second.points), (std::vector<std::string>{"7", "8", "7b"}));
}

TEST(AverageRepeats, NoGroupLeavesTheListAsItWas) {
  const std::vector<tsppoint> points = {Point("1", 10, 20, 5), Point("2", 11, 20, 5)};
  const TAveragingResult result = AverageRepeats(points, {});
  EXPECT_TRUE(result.groups.empty());
  EXPECT_EQ(Names(result.points), Names(points));
}


// The report lines from the first averaging title on, up to the next `count` lines.
StringList ListAt(const StringList& report, std::size_t from, std::size_t count) {
  // Matched as part of a line, so the title is also found inside HTML. Fewer than count lines come
  // back near the end of the report, and an empty list when the title is missing.
  const std::string title = "Wykaz uśrednionych współrzędnych płaskich i wysokości";
  for (std::size_t i = from; i < report.size(); ++i)
    if (report[i].find(title) != std::string::npos)
      return StringList(report.begin() + static_cast<std::ptrdiff_t>(i),
                        report.begin() + static_cast<std::ptrdiff_t>(std::min(i + count, report.size())));
  return {};
}

void AveragingOn(TGpsRawReport& run) { run.Options.averaging.enabled = true; }

TEST(AveragingList, OneListForTheWholeReport) {
  const auto report = RunReport(PointsFixture("average_days.rw5"), AveragingOn);
  const StringList expected = {
      "Wykaz uśrednionych współrzędnych płaskich i wysokości",
      "",
      "Nr           x            y            h        odch.x odch.y o.poz. odch.h",
      "7            100.000      200.000      10.000   -0.015 -0.005  0.016 -0.002 ",
      "7a           100.020      200.000      10.010    0.005 -0.005  0.007  0.008 ",
      "7b           100.010      200.010      10.000   -0.005  0.005  0.007 -0.002 ",
      "7c           100.030      200.010      10.000    0.015  0.005  0.016 -0.002 ",
      "7            100.015      200.005      10.002    (punkt uśredniony)",
      ""};
  EXPECT_EQ(ListAt(report->ReportSL(), 0, 100), expected);
  EXPECT_EQ(report->ReportSL().back(), "");
  EXPECT_EQ(test::CountContaining(report->ReportSL(), "odch.x"), 1);
  EXPECT_EQ(Names(report->sppointlist()), (std::vector<std::string>{"7", "8", "9"}));
}

TEST(AveragingList, ByDayOneListAtTheEndOfEachDay) {
  const auto report = RunReport(PointsFixture("average_days.rw5"), [](TGpsRawReport& run) {
    run.Options.averaging.enabled = true;
    run.Options.averaging.splitByDate = true;
  });
  const StringList& lines = report->ReportSL();
  EXPECT_EQ(test::CountContaining(lines, "odch.x"), 2);
  // The first day's list comes before the second day's date line.
  const auto firstList = std::find(lines.begin(), lines.end(),
                                   "Wykaz uśrednionych współrzędnych płaskich i wysokości");
  const auto secondDate = std::find(lines.begin(), lines.end(), "Data: 25-05-2016");
  EXPECT_LT(firstList, secondDate);
  EXPECT_EQ(ListAt(lines, 0, 6)[5],
            "7            100.010      200.000      10.005    (punkt uśredniony)");
  // The second day's average lies within the radius of the first day's 7 and takes its name.
  const StringList second =
      ListAt(lines, static_cast<std::size_t>(secondDate - lines.begin()), 6);
  ASSERT_EQ(second.size(), 6u);
  EXPECT_EQ(second[3].substr(0, 2), "7b");
  EXPECT_EQ(second[4].substr(0, 2), "7c");
  EXPECT_EQ(second[5], "7            100.020      200.010      10.000    (punkt uśredniony)");
  EXPECT_EQ(Names(report->sppointlist()), (std::vector<std::string>{"7", "8", "7", "9"}));
}

TEST(AveragingList, HtmlRows) {
  const auto report = RunReport(PointsFixture("average_weighted.rw5"), [](TGpsRawReport& run) {
    run.Options.averaging.enabled = true;
    run.Options.averaging.weightedByPrecision = true;
    run.Options.style.html = true;
  });
  const StringList list = ListAt(report->ReportSL(), 0, 7);
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[0], " <strong>Wykaz uśrednionych współrzędnych płaskich i wysokości</strong>");
  EXPECT_EQ(list[1], "<br/>");
  EXPECT_EQ(list[2].rfind("<table border=\"1\" CellSpacing=\"0\"><tr>", 0), 0u) << list[2];
  EXPECT_EQ(list[4],
            "<tr><td>A&#39;</td><td>10.030</td><td>20.000</td><td>5.000</td><td>0.024</td>"
            "<td>0.000</td><td>0.024</td><td>0.000</td></tr>");
  EXPECT_EQ(list[5],
            "<tr><td>A</td><td>10.006</td><td>20.000</td><td>5.000</td>"
            "<td colspan=\"4\">(punkt uśredniony)</td></tr>");
  EXPECT_EQ(list[6], "</table>");
  // The point table was closed before the list.
  const StringList lines = report->ReportSL();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "</table>"), 2);
}

TEST(AveragingList, OffWritesNothingAndKeepsThePoints) {
  const auto report = RunReport(PointsFixture("average_days.rw5"));
  EXPECT_TRUE(ListAt(report->ReportSL(), 0, 1).empty());
  EXPECT_EQ(report->sppointlist().size(), 6u);
}

}  // namespace
}  // namespace kelvano
