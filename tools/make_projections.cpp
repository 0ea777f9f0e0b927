// Writes the installed projection database (data/Projections/Projections.csv) from the
// system table and areas of use in polish_projections.h, boxes computed with our geodesy.
//   cmake -DKELVANO_BUILD_TOOLS=ON ... && build/bin/make_projections data/Projections/Projections.csv
#include <iostream>
#include <vector>

#include "geodesy/projections_reader_writer.h"
#include "polish_projections.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: make_projections PATH/Projections.csv\n";
    return 1;
  }
  std::vector<kelvano::TProjection> list;
  for (const auto& system : kelvano::tools::PolishSystems()) {
    kelvano::TProjectionData data;
    if (!kelvano::tools::MakeProjectionData(system, data)) {
      std::cerr << "make_projections: unknown system " << system.name << "\n";
      return 1;
    }
    list.emplace_back(data);
  }
  kelvano::TProjectionsReaderWriter writer;
  writer.SetProjectionsDatabasePath(argv[1]);
  if (writer.DatabaseFileVersion() != 2) {
    std::cerr << "make_projections: " << argv[1] << ": the file must be named Projections.csv\n";
    return 1;
  }
  try {
    writer.WriteDatabase(list);
  } catch (const std::exception& e) {
    std::cerr << "make_projections: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
