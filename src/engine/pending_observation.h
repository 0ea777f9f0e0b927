// The observation values gathered from the records before a stored GNSS point (EP, GQ, CV,
// BL, RG, statistics comments), which the stored point then consumes. All values are texts
// as the file writes them; empty means "not given".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "infra/date_time.h"
#include "infra/text_lines.h"
#include "infra/text_utils.h"

namespace kelvano {

struct TPendingObservation {
  std::string ObsTime;      // local time "hh:mm:ss"
  std::string ObsLat;       // packed angles
  std::string ObsLon;
  std::string ObsHeight;    // ellipsoidal height
  std::string ObsSolution;
  std::string ObsPDOP;
  std::string ObsHDOP, ObsVDOP;
  std::string ObsRMS2D, ObsRMS1D;
  std::string ObsRMSN, ObsRMSE;
  std::string ObsHP, ObsVP;
  // These persist from point to point.
  std::string ObsEpochs;
  std::string ObsSats;
  std::string StatEpochs, StatSats;  // " Tolerance: " comments
  std::string ElevMask;
  std::string ExtraCode;             // "DZ," comments after the point

  // Start of a body run: everything empty, the elevation mask from the options.
  void Reset(const std::string& defaultElevMask);
  // After a stored point: the values that belong to one point only.
  void ClearAfterPoint();
};

// Solution name of an EP "GM" code.
std::string SolutionFromGM(std::string_view gm);
// EP "GM": "ARTK" is never replaced, a solution already set only by a fixed one (4, 10).
void ApplyGMSolution(TPendingObservation& obs, std::string_view gm);
// The collectors' solution names in the report's short forms.
std::string NormaliseSolution(std::string solution);
// √(a² + b²) of two number texts with `decimals` decimals.
std::string RootSumSquares(std::string_view a, std::string_view b, int decimals);
// Gaps a stored point fills before anything else: PDOP from HDOP and VDOP, the RMS values
// from BL's HP and VP.
void FillObservationGaps(TPendingObservation& obs);

// GPS week and seconds of week (GPS time) as a local date-time: the leap seconds in force then
// taken off (gps_time.h), then the zone's offset from UTC at that moment added.
TDateTime GpsTimeToLocal(double week, double secondsOfWeek);
// "hh:mm:ss" of a date-time, and its "dd-mm-yyyy" date.
std::string TimeText(TDateTime t);
std::string DateText(TDateTime t);
// A local "hh:mm:ss" time of the day `localDate` ("dd-mm-yyyy") in UTC, with the offset in
// force at that moment; when the date is not one, with today's offset. Empty when the text
// is not a time.
std::string LocalTimeTextToUtc(std::string_view localTime, std::string_view localDate);
// An "hh:mm:ss[.fff]" UTC time of the day `utcDate` (a date-time, its time of day unused) in
// local time, with the offset in force at that moment; when `utcDate` is no date (0 among
// them), with today's offset. Empty when the text is not a time.
std::string UtcTimeTextToLocal(std::string_view utcTime, TDateTime utcDate);

// Which lines the statistics scan after a point must read, built once for a file in one
// pass: the scan then steps over the lines that cannot change what it finds, so scanning
// after every point stays linear in the file even for long runs of comment lines.
class TStatisticsScanIndex {
 public:
  explicit TStatisticsScanIndex(const TTextLines& lines);
  // The first line at or after `from` that the scan reads or stops at (the line count at
  // the end).
  std::size_t NextToRead(std::size_t from) const;

 private:
  enum class Step : std::uint8_t { Skip, Read, Stop };
  // `fields`: the normalised line after a ",".
  static Step Classify(std::string_view fields);
  std::vector<Step> FStep;
  std::vector<std::uint32_t> FNextToRead;
};

// The statistics that follow a stored point (lines after `pointLine` up to the next record).
// `onDate` receives the local date of a ",GT," GPS time. `index`, when given, must have been
// built from `lines`; it is used once a scan has read kScanLinesBeforeIndex lines.
inline constexpr std::size_t kScanLinesBeforeIndex = 32;
void ScanPointStatistics(const TTextLines& lines, std::size_t pointLine, TPendingObservation& obs,
                         const std::function<void(const std::string& date)>& onDate,
                         const TStatisticsScanIndex* index = nullptr);
// The same with the index made only when a scan first needs it; `scratch`, when given, is
// the room for lines written anew, kept by the caller from one scan to the next.
void ScanPointStatistics(const TTextLines& lines, std::size_t pointLine, TPendingObservation& obs,
                         const std::function<void(const std::string& date)>& onDate,
                         const std::function<const TStatisticsScanIndex*()>& indexOnDemand,
                         std::string* scratch = nullptr);

// Statistics and tolerance comments of FieldGenius, SurvX and QuickGNSS files.
void ReadStatisticsComment(std::string_view line, TPendingObservation& obs);

// "N 52°12'34.5\"" and similar texts in decimal degrees; 0 for any other shape.
double ParseDmsText(std::string_view text);

}  // namespace kelvano
