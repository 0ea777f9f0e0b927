// Averaging of repeated measurements, and the report's list of the averaged groups.
#include "engine/averaging.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/point_grid.h"
#include "infra/language.h"

namespace kelvano {

namespace {

bool HasHeight(const tsppoint& p) { return p.h.has_value(); }

double Distance(const tsppoint& a, const tsppoint& b, bool useHeight) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  if (useHeight && HasHeight(a) && HasHeight(b)) {
    const double dh = *a.h - *b.h;
    return std::sqrt(dx * dx + dy * dy + dh * dh);
  }
  return std::sqrt(dx * dx + dy * dy);
}

// The running sums of one group; plain sums, or sums under the weights 1/mp^2 and 1/mh^2.
class TGroupSums {
 public:
  explicit TGroupSums(bool weighted) : weighted_(weighted) {}

  void Add(const tsppoint& p) {
    ++count_;
    const double planeDivisor = AddPrecision(p.mp, weightXY_, sumMp_);
    sumX_ += p.x / planeDivisor;
    sumY_ += p.y / planeDivisor;
    if (!HasHeight(p)) return;
    ++heightCount_;
    sumH_ += *p.h / AddPrecision(p.mh, weightH_, sumMh_);
  }

  int Count() const { return count_; }

  // The averaged point, named and dated like `first`.
  tsppoint Mean(const tsppoint& first) const {
    tsppoint mean = first;
    const double planeDivisor = weighted_ ? weightXY_ : count_;
    mean.x = sumX_ / planeDivisor;
    mean.y = sumY_ / planeDivisor;
    mean.mp = sumMp_ / planeDivisor;
    if (heightCount_ == 0) {
      mean.h.reset();
      mean.mh = 0;
    } else {
      const double heightDivisor = weighted_ ? weightH_ : heightCount_;
      mean.h = sumH_ / heightDivisor;
      mean.mh = sumMh_ / heightDivisor;
    }
    return mean;
  }

 private:
  // Adds the terms of a precision m to its sums; returns what the values are divided by
  // (m^2 weighted, 1 plain).
  double AddPrecision(double m, double& weightSum, double& precisionSum) const {
    if (!weighted_) {
      precisionSum += m;
      return 1;
    }
    weightSum += 1 / (m * m);
    precisionSum += 1 / m;
    return m * m;
  }

  bool weighted_;
  int count_ = 0, heightCount_ = 0;
  double sumX_ = 0, sumY_ = 0, weightXY_ = 0, sumMp_ = 0;
  double sumH_ = 0, weightH_ = 0, sumMh_ = 0;
};

}  // namespace

TAveragingResult AverageRepeats(const std::vector<tsppoint>& points,
                                const TAveragingSettings& settings) {
  std::vector<tsppoint> work = points;
  std::vector<bool> removed(work.size(), false);
  std::vector<TAveragedGroup> groups;
  const auto takesPart = [&](std::size_t i) {
    return !removed[i] && (!settings.byDay || work[i].date == settings.day);
  };
  const auto near = [&](const tsppoint& a, const tsppoint& b) {
    return Distance(a, b, settings.useHeight) <= settings.radius + kAveragingRadiusTolerance;
  };
  // The points not yet removed, at their current coordinates.
  TPointGrid grid(settings.radius + kAveragingRadiusTolerance, work.size());
  for (std::size_t i = 0; i < work.size(); ++i) grid.Insert(i, work[i].x, work[i].y);

  std::vector<std::size_t> others;
  for (std::size_t first = 0; first < work.size(); ++first) {
    if (!takesPart(first)) continue;
    // The later points within the radius, taken in list order.
    others.clear();
    for (const TPointGrid::TCell* cell : grid.Around(work[first].x, work[first].y)) {
      if (cell == nullptr) continue;
      for (auto m = std::upper_bound(cell->begin(), cell->end(), first); m != cell->end(); ++m)
        if (takesPart(*m) && near(work[first], work[*m])) others.push_back(*m);
    }
    if (others.empty()) continue;
    std::sort(others.begin(), others.end());

    TGroupSums sums(settings.weighted);
    sums.Add(work[first]);
    TAveragedGroup group;
    group.members.push_back(work[first]);
    for (std::size_t m : others) {
      sums.Add(work[m]);
      group.members.push_back(work[m]);
      removed[m] = true;
    }
    grid.Erase(others);
    tsppoint average = sums.Mean(work[first]);
    // A point averaged on several days keeps the name it got on the first of them.
    if (settings.byDay) {
      std::size_t namesake = first;
      for (const TPointGrid::TCell* cell : grid.Around(average.x, average.y)) {
        if (cell == nullptr) continue;
        for (std::size_t before : *cell) {
          if (before >= namesake) break;
          if (!near(work[before], average)) continue;
          namesake = before;
          break;
        }
      }
      if (namesake != first) average.nr = work[namesake].nr;
    }
    work[first] = average;
    grid.Move(first, average.x, average.y);
    group.average = std::move(average);
    groups.push_back(std::move(group));
  }

  TAveragingResult result;
  result.points.reserve(work.size());
  for (std::size_t i = 0; i < work.size(); ++i)
    if (!removed[i]) result.points.push_back(std::move(work[i]));
  result.groups = std::move(groups);
  return result;
}

void TGpsRawReport::AverageRepeatedPoints() {
  TAveragingSettings settings;
  settings.radius = FNumbers.averagingRadius;
  settings.useHeight = Options.averaging.heightsInSearch;
  settings.weighted = Options.averaging.weightedByPrecision;
  settings.byDay = Options.averaging.splitByDate;
  settings.day = FDates.current;
  TAveragingResult result = AverageRepeats(FPoints, settings);
  FPoints = std::move(result.points);
  if (result.groups.empty()) return;

  const std::string averagedText = Text("msgAvPt", "punkt uśredniony");
  const std::string header = TableOpen() + Row(DeviationTableHeader());
  std::string endLine;
  const bool tableEndLine = Renderer().TableEndLine(TTableEnd::OwnLine, endLine);
  StringList lines;
  for (const TAveragedGroup& group : result.groups) {
    const tsppoint& mean = group.average;
    lines.push_back(LineForm(""));
    lines.push_back(header);
    for (const tsppoint& p : group.members) {
      const double dx = p.x - mean.x, dy = p.y - mean.y;
      const bool hasHeight = HasHeight(p);
      lines.push_back(Row(
          Cell(TColumn::PointName, p.nr) + PlaneValues(p.x, p.y, p.h.value_or(0), hasHeight) +
          Cell(TColumn::Deviation, FormatFixed(FNumbers.planeDecimals, dx)) +
          Cell(TColumn::Deviation, FormatFixed(FNumbers.planeDecimals, dy)) +
          Cell(TColumn::Deviation,
               FormatFixed(FNumbers.planeDecimals, std::sqrt(dx * dx + dy * dy))) +
          Cell(TColumn::LastDeviation,
               hasHeight ? FormatFixed(FNumbers.heightDecimals, *p.h - *mean.h) : std::string())));
    }
    std::string meanRow = Cell(TColumn::PointName, mean.nr) +
                          PlaneValues(mean.x, mean.y, mean.h.value_or(0), HasHeight(mean));
    Renderer().AppendNoteCell(meanRow, averagedText, 4);
    lines.push_back(Row(meanRow));
    if (tableEndLine) lines.push_back(endLine);
  }

  EndSection();
  // The title and the lines as one block, each ended by a line break: the block ends with an
  // empty line. Kept as one report line each, so that line numbers of later rows hold.
  FReportSL.push_back(
      Title(Text("msgRpAvPt", "Wykaz uśrednionych współrzędnych płaskich i wysokości")));
  for (const std::string& line : lines) FReportSL.push_back(line);
  FReportSL.push_back("");
}

}  // namespace kelvano
