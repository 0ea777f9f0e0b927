// The SurvCE companion coordinate file (".crd" next to the raw file): the controller's own
// coordinates of its points, which the report prefers to those in the raw records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvano {

struct TCrdPoint {
  std::string name;  // up to 10 ANSI characters, converted to UTF-8
  double x = 0;      // northing, metres
  double y = 0;      // easting, metres
  double h = 0;      // elevation, metres
};

inline constexpr std::size_t kCrdHeaderSize = 104;
inline constexpr std::size_t kCrdRecordSize = 66;

// The complete records of a ".crd" file's bytes. A short file or a broken last record keeps
// the complete records before it; nothing here fails.
std::vector<TCrdPoint> ParseCrdBytes(std::string_view bytes);
// Reads the file; a missing or unreadable file gives the records read so far (none).
std::vector<TCrdPoint> ReadCrdFile(const std::string& path);
// The first record named `name`, or nullptr.
const TCrdPoint* FindCrdPoint(const std::vector<TCrdPoint>& points, const std::string& name);
// The raw file's path with the extension replaced by `extension` (".crd").
std::string CompanionPath(const std::string& rawPath, const std::string& extension);

}  // namespace kelvano
