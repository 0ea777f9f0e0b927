// Shared pieces of the fuzz targets: a file of this process for readers that take a path, and
// a small fixed projection database so the readers never look at the user's one.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "geodesy/projections_manager.h"

namespace kelvano::fuzz {

// A folder of this process, removed when the process ends normally.
class TFuzzFolder {
 public:
  TFuzzFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("kelvano_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~TFuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TFuzzFolder(const TFuzzFolder&) = delete;
  TFuzzFolder& operator=(const TFuzzFolder&) = delete;

  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

inline TFuzzFolder& FuzzFolder() {
  static TFuzzFolder folder;
  return folder;
}

// Writes the input as the file `name` in the process's folder; returns its path.
inline std::string WriteInput(const uint8_t* data, size_t size, const std::string& name) {
  return FuzzFolder().Write(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF): what every decoder must hand inside.
inline bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Points the projection manager at a two-line database (the 1992 system and one 2000 zone),
// once per process: recognition then works the same on every machine and stays fast.
inline void UseFuzzProjectionDatabase() {
  static const bool done = [] {
    const std::string file = FuzzFolder().Write(
        "Projections.csv",
        "NAME,ENABLED,EPSG,COUNTRIES,NMIN,EMIN,NMAX,EMAX,PROJ4DEF,CUSTOMPARAMS\r\n"
        "2000/7,1,2178,PL,5400000,7300000,6100000,7700000,+proj=tmerc,\r\n"
        "1992,1,2180,PL,100000,100000,800000,900000,+proj=tmerc,\r\n");
    TProjectionsManager& m = ProjectionsManager();
    m.ProjectionsFilesPath = std::filesystem::path(file).parent_path().string();
    m.Projfile = "Projections.csv";
    m.ProjectionsDataCache.clear();
    return true;
  }();
  (void)done;
}

}  // namespace kelvano::fuzz
