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
  if (!FAntenna.rangeWaiting) {
    // Inside a range the corrected height stays in force; the file's change only moves
    // the correction.
    FAntenna.correction = FAntenna.correction - StrToFloatLenient(FAntenna.fileHeight) + number;
    FAntenna.fileHeight = value;
    return;
  }
  if (value == FAntenna.height || number == StrToFloatLenient(FAntenna.height)) {
    // The same height entered again says again whether heights are known (a side shot
    // without a rod height may have left them unknown); no new line.
    FAntenna.unknown = number == kUnknownHeight;
    return;
  }
  FAntenna.height = value;
  FAntenna.unknown = number == kUnknownHeight;
  if (Options.pointColumns.antennaHeight) return;  // shown in the column of every point instead
  FAntenna.waitingLine = Text("msgRXRA", "Wysokość anteny") + ": " +
                         (FAntenna.unknown ? std::string("-") : FormatFixed(3, number));
  if (FMode == TOpenBlock::GnssPoints) {
    EndSection();
    AddLine(FAntenna.waitingLine);
    FAntenna.waitingLine.clear();
  }
}

void TGpsRawReport::WritePendingAntennaHeightLine() {
  if (FAntenna.waitingLine.empty()) return;
  EndSection();
  AddLine(FAntenna.waitingLine);
  FAntenna.waitingLine.clear();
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
    height = FormatFixed(4, rod - StrToFloatLenient(FJob.l1Offset));
  }
  AntennaHeightChange(height);
}

void TGpsRawReport::HandleAH(const std::string& line) {
  const std::string device = Rw5Field(line, "DC");
  if (!device.empty() && device != "ROVER" && device != "2") return;  // another device
  AntennaHeightChange(Rw5Field(line, "MA"));
}

void TGpsRawReport::StartHeightCorrectionRange(const std::string& pointName) {
  if (FAntenna.boundaryPoint.empty() || pointName != FAntenna.boundaryPoint ||
      !FAntenna.rangeWaiting || !AntennaHeightTable)
    return;
  if (FAntenna.fileHeight.empty()) FAntenna.fileHeight = FAntenna.height;
  FAntenna.correction = 0;
  AntennaHeightChange(
      FormatFixed(3, StrToFloatLenient(AntennaHeightTable->Height(FAntenna.tableRow))));
  // Recorded minus correct: a pole entered too high gave ground heights too low.
  FAntenna.correction = StrToFloatLenient(FAntenna.fileHeight) - StrToFloatLenient(FAntenna.height);
  const std::string last = AntennaHeightTable->ToPoint(FAntenna.tableRow);
  if (!last.empty()) FAntenna.boundaryPoint = last;
  FAntenna.rangeWaiting = false;
}

void TGpsRawReport::EndHeightCorrectionRange(const std::string& pointName) {
  if (FAntenna.boundaryPoint.empty() || pointName != FAntenna.boundaryPoint ||
      FAntenna.rangeWaiting)
    return;
  FAntenna.correction = 0;
  const TOpenBlock open = FMode;
  FMode = TOpenBlock::None;  // the restored height's line waits for the next point
  FAntenna.rangeWaiting = true;
  AntennaHeightChange(FAntenna.fileHeight);
  FAntenna.fileHeight.clear();
  FMode = open;
  NextHeightCorrectionRow();
}

void TGpsRawReport::NextHeightCorrectionRow() {
  ++FAntenna.tableRow;
  FAntenna.boundaryPoint =
      (AntennaHeightTable && FAntenna.tableRow <= AntennaHeightTable->RowCount())
          ? AntennaHeightTable->FromPoint(FAntenna.tableRow)
          : std::string();
}

void TGpsRawReport::PassExcludedPointThroughRanges(const std::string& pointName) {
  if (FAntenna.boundaryPoint.empty() || pointName != FAntenna.boundaryPoint || !AntennaHeightTable)
    return;
  if (!FAntenna.rangeWaiting) return EndHeightCorrectionRange(pointName);
  // A range of this point alone corrects nothing that is reported.
  const std::string last = AntennaHeightTable->ToPoint(FAntenna.tableRow);
  if (last.empty() || last == pointName) return NextHeightCorrectionRow();
  StartHeightCorrectionRange(pointName);
}

bool TGpsRawReport::PointHeightUnknown() const {
  // Inside a range the corrected height is in force, but a correction needs the height
  // the file recorded: without one the file's heights cannot be put right.
  return FAntenna.unknown ||
         (!FAntenna.rangeWaiting && StrToFloatLenient(FAntenna.fileHeight) == kUnknownHeight);
}

}  // namespace kelvano
