// The point library shipped with the program: reads plain coordinate files (name, x, y, h,
// code in the column order of ImportTxtSetup) and reports each point through the callback.
// No exception leaves the library.
#include "pelmoinout/pelmoinout.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include "points/nxyhk_line.h"

namespace {

// Filter texts of the open dialog, in windows-1250 ("\xB3" is "ł").
constexpr const char kFormats[] =
    "Obs\xB3ugiwane typy|*.txt;*.csv;*.xyz|pliki tekstowe (*.txt)|*.txt|"
    "pliki CSV (*.csv)|*.csv|wszystkie pliki (*.*)|*.*";

struct TImportSetup {
  char separator = ' ';
  std::string order = "NXYHK";
};

std::mutex setupMutex;
TImportSetup importSetup;

TImportSetup CurrentSetup() {
  std::lock_guard<std::mutex> lock(setupMutex);
  return importSetup;
}

}  // namespace

extern "C" {

PELMO_EXPORT void PELMO_CALL GetFormats(char* buffer, int bufferSize) {
  if (!buffer || bufferSize <= 0) return;
  const size_t count = std::min(std::strlen(kFormats), static_cast<size_t>(bufferSize - 1));
  std::memcpy(buffer, kFormats, count);
  buffer[count] = '\0';
}

PELMO_EXPORT void PELMO_CALL ImportTxtSetup(unsigned char, unsigned char, const char* separator,
                                            const char* columnOrder) {
  try {
    std::lock_guard<std::mutex> lock(setupMutex);
    importSetup.separator = separator && *separator ? *separator : ' ';
    importSetup.order = columnOrder && *columnOrder ? columnOrder : "NXYHK";
  } catch (...) {
  }
}

// Returns the number of points reported, or -1 when the file cannot be read.
PELMO_EXPORT int PELMO_CALL LoadPelmoBase(TPelmoPointCallback callback, const char* filePath) {
  if (!callback || !filePath) return -1;
  try {
    std::ifstream file(filePath, std::ios::binary);
    if (!file) return -1;
    const TImportSetup setup = CurrentSetup();
    int count = 0;
    std::string line;
    bool firstLine = true;
    while (std::getline(file, line)) {
      if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
      firstLine = false;
      kelvano::TNxyhkPoint point;
      if (kelvano::ParseNxyhkLine(line, setup.order, setup.separator, point) !=
          kelvano::TNxyhkLine::Point)
        continue;
      callback(point.name.c_str(), point.code.c_str(), point.x, point.y,
               point.h.value_or(PELMO_NO_VALUE));
      ++count;
    }
    return count;
  } catch (...) {
    return -1;
  }
}

}  // extern "C"
