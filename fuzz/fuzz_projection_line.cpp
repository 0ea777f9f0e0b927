// Fuzz target: the projection database reading, line by line (ParseProjectionLine, both
// versions, and the line writer on what was read) and as a whole file through
// TProjectionsReaderWriter under both database names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "geodesy/projections_reader_writer.h"
#include "infra/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  const std::string_view bytes = fuzz::AsText(data, size);
  for (const std::string& line : SplitLines(DecodeText(bytes).text)) {
    for (int version : {1, 2}) {
      if (auto d = ParseProjectionLine(line, version)) {
        // A record the database held must survive being written back and read again.
        const std::string written = FormatProjectionLine(*d, version);
        const auto again = ParseProjectionLine(written, version);
        if (!again || FormatProjectionLine(*again, version) != written) std::abort();
      }
    }
  }
  for (const char* name : {"v1/proj.txt", "v2/Projections.csv"}) {
    TProjectionsReaderWriter rw;
    rw.SetProjectionsDatabasePath(fuzz::WriteInput(data, size, name));
    std::vector<TProjection> list;
    rw.ReadDatabaase(list);
    if (!list.empty()) {
      (void)rw.GetProjectionDataByName(list.front().Data.Name);
      (void)rw.GetProjectionDataByEPSG(list.back().Data.EPSGcode);
      (void)rw.GetProjectionDataByProjectedNE(list.front().Data.MinProjectedN + 1,
                                              list.front().Data.MinProjectedE + 1);
    }
  }
  return 0;
}
