// The floor the report is measured against: a minimal single-pass program over an RW5 job.
// It reads the file once, takes the records a GNSS point row needs (the base "BP", the rover
// "GPS", its grid "GS", its time "GT", the statistics comments after it and the rod height
// of "LS"), converts the base and each point to geocentric coordinates with the core's
// geodesy (as the report does for its dX, dY, dZ columns), subtracts the base (and the base's
// grid from the point's, as the report's vector list does), and writes one fixed-column row
// per point into one output buffer written in large blocks. On the generated jobs its dX, dY
// and dZ equal the report's; x, y and h may differ in the last digit (rounded from the binary
// value, where the report rounds the record's decimal text).
//
// It is a floor, not a second report. Left out on purpose: templates and their keywords,
// every option (fixed columns, three decimals), the header, the base-station tables and the
// side lists (vectors, control, quality), HTML, total-station records and computed points,
// averaging of repeated points, antenna-height tables, phase-centre and geoid reductions,
// dates and the local time zone (the time is the GPS end time in UTC), the solution column,
// system recognition (the grid is the GS record's, else the PL-2000 zone of the longitude),
// code pages (the bytes are copied as they stand), other input formats, and every check and
// message about the file's content.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace kelvano::bench {

struct TSinglePassResult {
  std::size_t points = 0;  // rows written
  std::size_t bases = 0;   // base records read
  bool written = false;    // every block reached the output
};

// The whole file in one string; throws std::runtime_error naming the file when it cannot be
// read.
std::string ReadWholeFile(const std::string& path);

// Writes the rows of the RW5 job `job` to `out` in blocks of about a megabyte.
TSinglePassResult WriteSinglePassReport(std::string_view job, std::FILE* out);

}  // namespace kelvano::bench
