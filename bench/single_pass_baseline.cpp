/*
 * Turns the text of an RW5 job into fixed-column rows in one forward pass, a row for each GPS
 * record. A GPS record opens a pending point, the grid, time and statistics lines after it fill
 * that point in, and the next line of another sort writes it out. Base position and rod height
 * carry over between records, so lines must arrive in file order, and the closing call is needed
 * for the last point and the buffered rest. Names, codes and counts stay views into the job text,
 * which must outlive the pass.
 */
#include "bench/single_pass_baseline.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "geodesy/grid_conversions.h"
#include "infra/dms.h"

namespace kelvano::bench {

namespace {

constexpr std::size_t kBlock = 1 << 20;
constexpr int kDecimals = 3;

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The value of the field `key` ("PN", "N ", ...) of a record: from the key after a comma to
// the next comma.
std::string_view Field(std::string_view record, std::string_view key) {
  for (std::size_t at = record.find(key); at != std::string_view::npos;
       at = record.find(key, at + 1)) {
    // The key counts only at the start of a field: in "GS,PN7,N 5500.000" the key "N " skips any
    // match inside a value and gives "5500.000". The last field has no comma after it and runs to
    // the end of the record.
    if (at == 0 || record[at - 1] != ',') continue;
    const std::size_t from = at + key.size();
    const std::size_t end = record.find(',', from);
    return TrimSpaces(record.substr(from, end == std::string_view::npos ? end : end - from));
  }
  return {};
}

// The first word after `key` in a statistics comment ("HRMS Avg: 0.0123 SD: ...").
std::string_view WordAfter(std::string_view comment, std::string_view key) {
  if (comment.substr(0, key.size()) != key) return {};
  std::string_view rest = TrimSpaces(comment.substr(key.size()));
  return rest.substr(0, rest.find(' '));
}

// Gives 0 for an empty text or one that does not start with a number, as from_chars then leaves
// the value alone. It skips no leading spaces, hence the trimming in Field and WordAfter.
double Number(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// An angle that ParseDms rejects by throwing counts as 0, so one bad field does not end the pass.
double PackedAngle(std::string_view text) {
  try {
    return ParseDms(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// Text as long as the column or longer is not cut but gets one space, which keeps the cells apart
// and shifts the rest of the row.
void AppendCell(std::string& row, std::string_view text, std::size_t width) {
  row.append(text);
  row.append(text.size() < width ? width - text.size() : 1, ' ');
}

// With width 11, 12345.6789 becomes "12345.679" and two spaces.
void AppendFixed(std::string& row, double value, std::size_t width) {
  char digits[48];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, kDecimals);
  AppendCell(row, std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)), width);
}

struct TGrid {
  double n = 0, e = 0, h = 0;
  // False until a GS record or the projection has filled the grid; Flush projects only while it is
  // false.
  bool known = false;
};

struct TBase {
  std::string_view name;
  TCartesian geocentric;
  TGrid grid;
};

// A rover point between its GPS record and the next record that is no comment of it.
struct TPendingPoint {
  std::string_view name, code, epochs, satellites;
  double lat = 0, lon = 0, height = 0;
  double pdop = 0, hrms = 0, vrms = 0;
  TGrid grid;
  char time[9] = "";
};

class TSinglePass {
 public:
  explicit TSinglePass(std::FILE* out) : FOut(out) {
    FSystems.SetInputSystem("1992", false);
    // A block is written once it reaches kBlock, so the last row may run past that size; the extra
    // room spares a reallocation for it.
    FBlock.reserve(kBlock + 4096);
  }

  // The "--GS," and "--GT," tests must stand before the plain "--" one, which would otherwise take
  // those records for statistics.
  void Line(std::string_view line) {
    if (line.substr(0, 4) == "GPS,") {
      Flush();
      StartPoint(line);
    } else if (line.substr(0, 3) == "BP,") {
      Flush();
      StartBase(line);
    } else if (line.substr(0, 5) == "--GS," || line.substr(0, 3) == "GS,") {
      Grid(line);
    } else if (line.substr(0, 5) == "--GT," || line.substr(0, 3) == "GT,") {
      if (FHasPoint) Time(line);
    } else if (line.substr(0, 2) == "--") {
      if (FHasPoint) Statistics(line.substr(2));
    } else {
      Flush();
      // The rover's rod height, taken off the heights of the points after it.
      if (line.substr(0, 3) == "LS,")
        if (const std::string_view rod = Field(line, "HR"); !rod.empty()) FRodHeight = Number(rod);
    }
  }

  TSinglePassResult Finish() {
    Flush();
    WriteBlock();
    // Once a block has failed, written stays false, whatever fflush would return.
    FResult.written = FResult.written && std::fflush(FOut) == 0;
    return FResult;
  }

 private:
  void StartBase(std::string_view record) {
    ++FResult.bases;
    // The projected grid set below is provisional: a later GS record with the base's name replaces
    // it.
    FBase = TBase{};
    FBase.name = Field(record, "PN");
    std::string_view height = Field(record, "HT");
    if (height.empty()) height = Field(record, "EL");
    const double lat = PackedAngle(Field(record, "LA")), lon = PackedAngle(Field(record, "LN"));
    FBase.geocentric = FSystems.GeodeticToCartesian(lat, lon, Number(height));
    FBase.grid = ProjectedGrid(lat, lon);
    FHasBase = true;
  }

  void StartPoint(std::string_view record) {
    FPoint = TPendingPoint{};
    FPoint.name = Field(record, "PN");
    FPoint.lat = PackedAngle(Field(record, "LA"));
    FPoint.lon = PackedAngle(Field(record, "LN"));
    // The rod height is applied here, so an LS record changes only points that start after it: EL
    // 250.000 with a rod of 2.000 gives 248.000.
    FPoint.height = Number(Field(record, "EL")) - FRodHeight;
    const std::size_t codeAt = record.find(",--");
    // The code is all that follows ",--", commas included, which is why Field is not used.
    if (codeAt != std::string_view::npos) FPoint.code = record.substr(codeAt + 3);
    FHasPoint = true;
  }

  // A GS record: the grid of the base just read or of the pending point.
  void Grid(std::string_view record) {
    const std::string_view name = Field(record, "PN");
    TGrid grid{Number(Field(record, "N ")), Number(Field(record, "E ")),
               Number(Field(record, "EL")), true};
    // The pending point goes first when it shares the base's name; a GS record that names neither
    // is dropped.
    if (FHasPoint && name == FPoint.name)
      FPoint.grid = grid;
    else if (FHasBase && name == FBase.name)
      FBase.grid = grid;
  }

  // The GPS end time of the GT record, as hh:mm:ss UTC.
  void Time(std::string_view record) {
    constexpr double kLeapSeconds = 18;
    const double seconds = Number(Field(record, "ET")) / 1000.0 - kLeapSeconds;
    // A week is added because the leap seconds can make the time negative: ET 0 gives -18, then
    // 604782, and 86382 within the day, so 23:59:42.
    const int ofDay = static_cast<int>(std::floor(std::fmod(seconds + 7 * 86400.0, 86400.0)));
    const int parts[3] = {ofDay / 3600, ofDay / 60 % 60, ofDay % 60};
    for (int i = 0; i < 3; ++i) {
      FPoint.time[3 * i] = static_cast<char>('0' + parts[i] / 10);
      FPoint.time[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
      if (i < 2) FPoint.time[3 * i + 2] = ':';
    }
  }

  void Statistics(std::string_view comment) {
    if (std::string_view v = WordAfter(comment, "Valid Readings:"); !v.empty())
      FPoint.epochs = v;
    else if (std::string_view v = WordAfter(comment, "Number of Satellites Avg:"); !v.empty())
      FPoint.satellites = v;
    else if (std::string_view v = WordAfter(comment, "HRMS Avg:"); !v.empty())
      FPoint.hrms = Number(v);
    else if (std::string_view v = WordAfter(comment, "VRMS Avg:"); !v.empty())
      FPoint.vrms = Number(v);
    else if (std::string_view v = WordAfter(comment, "PDOP Avg:"); !v.empty())
      FPoint.pdop = Number(v);
  }

  // The grid of a WGS 84 position in the PL-2000 zone of its longitude.
  TGrid ProjectedGrid(double lat, double lon) {
    // Longitude 19.9 gives 6.63, rounded to zone 7 and the system "2000/7". The output system is
    // set again only when the zone changes.
    const int zone = static_cast<int>(std::lround(lon / 3));
    if (zone != FZone) {
      FZone = zone;
      FSystems.SetOutputSystem("2000/" + std::to_string(zone), false);
    }
    const TGridPointD grid = FSystems.Wgs84ToGrid(lat, lon);
    // The projection yields no height, so h is 0 here.
    return {grid.N, grid.E, 0, true};
  }

  void Flush() {
    if (!FHasPoint) return;
    // Cleared first, so a second call before the next GPS record writes nothing.
    FHasPoint = false;
    TPendingPoint& p = FPoint;
    if (!p.grid.known) p.grid = ProjectedGrid(p.lat, p.lon);
    const TCartesian c = FSystems.GeodeticToCartesian(p.lat, p.lon, p.height);
    std::string& row = FBlock;
    AppendCell(row, p.name, 13);
    AppendCell(row, p.time, 9);
    // The difference is taken before the cast to double, so it is the short vector that is
    // converted and not the large geocentric coordinates.
    AppendFixed(row, static_cast<double>(c.X - FBase.geocentric.X), 11);
    AppendFixed(row, static_cast<double>(c.Y - FBase.geocentric.Y), 11);
    AppendFixed(row, static_cast<double>(c.Z - FBase.geocentric.Z), 11);
    AppendFixed(row, p.grid.n, 13);
    AppendFixed(row, p.grid.e, 13);
    AppendFixed(row, p.grid.h, 9);
    AppendFixed(row, p.grid.n - FBase.grid.n, 11);
    AppendFixed(row, p.grid.e - FBase.grid.e, 11);
    AppendCell(row, p.epochs, 4);
    AppendCell(row, p.satellites, 4);
    AppendFixed(row, p.pdop, 7);
    AppendFixed(row, p.hrms, 7);
    AppendFixed(row, p.vrms, 7);
    row.append(p.code).append("\r\n");
    ++FResult.points;
    if (FBlock.size() >= kBlock) WriteBlock();
  }

  void WriteBlock() {
    if (std::fwrite(FBlock.data(), 1, FBlock.size(), FOut) != FBlock.size())
      FResult.written = false;
    FBlock.clear();
  }

  std::FILE* FOut;
  TCoordinateSystems FSystems;
  int FZone = 0;
  double FRodHeight = 0;
  std::string FBlock;
  TBase FBase;
  bool FHasBase = false;
  TPendingPoint FPoint;
  bool FHasPoint = false;
  TSinglePassResult FResult{0, 0, true};
};

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error(path + ": cannot open the file");
  std::string bytes;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0) bytes.resize(static_cast<std::size_t>(size));
    std::rewind(file);
  }
  // An empty file reads 0 of 0 bytes and gives an empty string; a read shorter than the measured
  // size counts as a failure.
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  const bool failed = std::ferror(file) != 0 || read != bytes.size();
  std::fclose(file);
  if (failed) throw std::runtime_error(path + ": cannot read the file");
  return bytes;
}

TSinglePassResult WriteSinglePassReport(std::string_view job, std::FILE* out) {
  TSinglePass pass(out);
  while (!job.empty()) {
    const std::size_t end = job.find('\n');
    std::string_view line = job.substr(0, end);
    // A last line without a line feed takes all the remaining text, which ends the loop.
    job.remove_prefix(end == std::string_view::npos ? job.size() : end + 1);
    // A carriage return left on the line would end up in the point's code, ahead of the row's own
    // line end.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pass.Line(line);
  }
  return pass.Finish();
}

}  // namespace kelvano::bench
