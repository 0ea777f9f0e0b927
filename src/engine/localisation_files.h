// The SurvCE localisation companion files next to a raw file: ".sys" (the point pairs of the
// localisation, one per line after a header), ".inf" (names the ".loc" file under
// "loc_name_rtk") and ".loc" (the localisation points with their geographic values, an
// XML-like text read line by line).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "infra/text_utils.h"

namespace kelvano {

// One ".sys" line: comma-separated fields where empty fields do not count, so the fields
// after an empty one move forward ("1,2,3,,5,..." has "5" as its fourth field).
struct TSysPair {
  double srcE = 0, srcN = 0, srcH = 0;  // fields 1, 2, 3: the GNSS side of the pair
  double dstE = 0, dstN = 0, dstH = 0;  // fields 4, 5, 6: the local side
  bool horizontal = false;              // field 9 "Y": used in plan
  bool vertical = false;                // field 10 "Y": used in height
  std::string name;                     // field 11
};
TSysPair ParseSysLine(std::string_view line);

// The file name part of "loc_name_rtk" in an ".inf" file's lines; empty when none.
std::string LocFileNameOfInf(const StringList& infLines);

// The ".sys" pairs of a raw file (the lines after the header); none without the file.
// Throws std::runtime_error naming the file when it exists but cannot be read.
std::vector<TSysPair> ReadCompanionSysPairs(const std::string& rawPath);
// Whether any pair is used in plan or height: only then is there a localisation report.
bool AnyPairUsed(const std::vector<TSysPair>& pairs);
// The ".loc" file the raw file's ".inf" names, in the folder of the ".sys" file, when it
// exists; empty otherwise.
std::string CompanionLocFile(const std::string& rawPath);
// The file-type filter of the question for a ".loc" file ("Description (*.loc)|*.loc").
std::string LocFileFilter();
// Whether the localisation report of `rawPath` has to ask for its ".loc" file: the option is
// on, a ".sys" pair is used, the ".inf" names no existing file and `knownLocFile` (the one
// chosen before for this raw file) does not exist.
bool LocFileQuestionNeeded(const std::string& rawPath, bool useLocFiles,
                           const std::string& knownLocFile);

// The values of one point record of a ".loc" file (empty when not given).
struct TLocPoint {
  std::string lat, lon, ellipsoidHeight;  // Lat, Lon, Ellipsoid_Elv
  std::string useHorizontal, useVertical;  // "Yes" or other
  // The lines (from 1) the values were read from; 0 when not given.
  std::size_t latLine = 0, lonLine = 0, ellipsoidHeightLine = 0;
};

// "3D" when used in plan and height, "2D" in plan only, "1D" otherwise.
std::string LocPointType(const TLocPoint& point);

// Reads the point records of a ".loc" file in order, one per ".sys" line.
class TLocFileReader {
 public:
  // Positions after the line that opens the "Localization Points" list (at the end when
  // there is none).
  explicit TLocFileReader(StringList lines);
  // The values of the next point record. A line that does not open a point record is
  // consumed and gives empty values, as does the end of the file.
  TLocPoint NextPoint();

 private:
  // The next line with surrounding blanks removed; empty at the end.
  std::string TakeLine();
  StringList FLines;
  std::size_t FNext = 0;
};

}  // namespace kelvano
