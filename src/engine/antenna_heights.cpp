// Antenna heights: changes recorded in the file (LS, AH), the antenna-height line, and the
// correction ranges that replace a wrongly entered height for a run of points.
#include "engine/gps_raw_report.h"
#include "infra/language.h"

namespace kelvano {

namespace {

constexpr double kUnknownHeight = 99;

}  // namespace

void TGpsRawReport::AntennaHeightChange(const std::string& value) {
  double number = 0;
  if (!TryStrToFloat(ReplaceAll(value, ",", "."), number)) return;  // not a height: ignored
  if (!Antenna.rangeWaiting) {
    // Inside a range the corrected height stays in force; the file's change only moves
    // the correction.
    Antenna.correction = Antenna.correction - StrToFloatLenient(Antenna.fileHeight) + number;
    Antenna.fileHeight = value;
    return;
  }
  if (value == Antenna.height || number == StrToFloatLenient(Antenna.height)) {
    // The same height entered again says again whether heights are known (a side shot
    // without a rod height may have left them unknown); no new line.
    Antenna.unknown = number == kUnknownHeight;
    return;
  }
  Antenna.height = value;
  Antenna.unknown = number == kUnknownHeight;
  if (Options.pointColumns.antennaHeight) return;  // shown in the column of every point instead
  Antenna.waitingLine = Text("msgRXRA", "Wysokość anteny") + ": " +
                        (Antenna.unknown ? std::string("-") : FormatFixed(3, number));
  if (mode == TOpenBlock::GnssPoints) {
    EndSection();
    AddLine(Antenna.waitingLine);
    Antenna.waitingLine.clear();
  }
}

void TGpsRawReport::WritePendingAntennaHeightLine() {
  if (Antenna.waitingLine.empty()) return;
  EndSection();
  AddLine(Antenna.waitingLine);
  Antenna.waitingLine.clear();
}

void TGpsRawReport::HandleLS(const std::string& line) {
  // An LS with an instrument height belongs to the total station.
  if (!Rw5Field(line, "HI").empty()) return TotalStationHeights(line);
  std::string height;
  const std::string previous(PreviousLine());
  if (Contains(previous, "HR: ")) {
    std::string fields = ReplaceAll(previous, "HR: ", ",HR");
    fields = ReplaceAll(fields, "  ", " ");
    fields = ReplaceAll(fields, " ", ",");
    height = GetRw5Value(fields, "HR");
  }
  if (height.empty()) {
    double rod = 0;
    // No rod height (empty or not a number): the record changes nothing.
    if (!TryStrToFloat(ReplaceAll(Rw5Field(line, "HR"), ",", "."), rod)) return;
    height = FormatFixed(4, rod - StrToFloatLenient(Job.l1Offset));
  }
  AntennaHeightChange(height);
}

void TGpsRawReport::HandleAH(const std::string& line) {
  const std::string device = Rw5Field(line, "DC");
  if (!device.empty() && device != "ROVER" && device != "2") return;  // another device
  AntennaHeightChange(Rw5Field(line, "MA"));
}

void TGpsRawReport::StartHeightCorrectionRange(const std::string& pointName) {
  if (Antenna.boundaryPoint.empty() || pointName != Antenna.boundaryPoint ||
      !Antenna.rangeWaiting || !AntennaHeightTable)
    return;
  if (Antenna.fileHeight.empty()) Antenna.fileHeight = Antenna.height;
  Antenna.correction = 0;
  AntennaHeightChange(
      FormatFixed(3, StrToFloatLenient(AntennaHeightTable->Height(Antenna.tableRow))));
  // Recorded minus correct: a pole entered too high gave ground heights too low.
  Antenna.correction = StrToFloatLenient(Antenna.fileHeight) - StrToFloatLenient(Antenna.height);
  const std::string last = AntennaHeightTable->ToPoint(Antenna.tableRow);
  if (!last.empty()) Antenna.boundaryPoint = last;
  Antenna.rangeWaiting = false;
}

void TGpsRawReport::EndHeightCorrectionRange(const std::string& pointName) {
  if (Antenna.boundaryPoint.empty() || pointName != Antenna.boundaryPoint || Antenna.rangeWaiting)
    return;
  Antenna.correction = 0;
  const TOpenBlock open = mode;
  mode = TOpenBlock::None;  // the restored height's line waits for the next point
  Antenna.rangeWaiting = true;
  AntennaHeightChange(Antenna.fileHeight);
  Antenna.fileHeight.clear();
  mode = open;
  NextHeightCorrectionRow();
}

void TGpsRawReport::NextHeightCorrectionRow() {
  ++Antenna.tableRow;
  Antenna.boundaryPoint = (AntennaHeightTable && Antenna.tableRow <= AntennaHeightTable->RowCount())
                              ? AntennaHeightTable->FromPoint(Antenna.tableRow)
                              : std::string();
}

void TGpsRawReport::PassExcludedPointThroughRanges(const std::string& pointName) {
  if (Antenna.boundaryPoint.empty() || pointName != Antenna.boundaryPoint || !AntennaHeightTable)
    return;
  if (!Antenna.rangeWaiting) return EndHeightCorrectionRange(pointName);
  // A range of this point alone corrects nothing that is reported.
  const std::string last = AntennaHeightTable->ToPoint(Antenna.tableRow);
  if (last.empty() || last == pointName) return NextHeightCorrectionRow();
  StartHeightCorrectionRange(pointName);
}

bool TGpsRawReport::PointHeightUnknown() const {
  // Inside a range the corrected height is in force, but a correction needs the height
  // the file recorded: without one the file's heights cannot be put right.
  return Antenna.unknown ||
         (!Antenna.rangeWaiting && StrToFloatLenient(Antenna.fileHeight) == kUnknownHeight);
}

}  // namespace kelvano
