// Damaged copies of the fixtures: every cut and a run of flipped bytes must give a clear
// result, never a crash, and a cut file must never pass for a complete one.
#include <gtest/gtest.h>

#include "import/import_test_support.h"
#include "import/meas_data_export_raw.h"
#include "import/meas_data_import_land_xml.h"
#include "import/meas_data_import_trimble_jxl.h"

namespace kelvano {
namespace {

using Importer = TImportResult (*)(const std::string&, TMeasData&, TXmlFileReading);

struct Reader {
  const char* fixture;
  Importer import;
};

const Reader kReaders[] = {{"job_rtk.jxl", &ImportJobXml}, {"survey_gnss.xml", &ImportLandXml}};

TEST(XmlImportRobustness, EveryCutIsReportedAsIncomplete) {
  test::TempFolder dir;
  for (const Reader& reader : kReaders) {
    const std::string whole = test::ReadBytes(test::ImportFixture(reader.fixture));
    const std::size_t end = whole.rfind('>') + 1;  // what follows is only the final line break
    for (std::size_t cut = 0; cut < end; cut += 13) {
      const std::string path = dir.Write("cut", whole.substr(0, cut));
      std::string messages[2];
      for (const TXmlFileReading reading : {TXmlFileReading::Blocks, TXmlFileReading::Mapped}) {
        TMeasData d;
        const TImportResult r = reader.import(path, d, reading);
        EXPECT_FALSE(r.complete()) << reader.fixture << " cut at " << cut;
        EXPECT_FALSE(r.message().empty());
        messages[reading == TXmlFileReading::Mapped] = r.message();
        TTextLines lines;
        WriteRW5Lines(d, lines);  // whatever was kept can be written
        EXPECT_GE(lines.size(), 3u);
      }
      EXPECT_EQ(messages[0], messages[1]) << reader.fixture << " cut at " << cut;
    }
  }
}

TEST(XmlImportRobustness, FlippedBytesNeverCrash) {
  test::TempFolder dir;
  for (const Reader& reader : kReaders) {
    const std::string whole = test::ReadBytes(test::ImportFixture(reader.fixture));
    unsigned state = 12345;
    for (int round = 0; round < 200; ++round) {
      std::string damaged = whole;
      for (int k = 0; k < 4; ++k) {
        state = state * 1103515245u + 12345u;
        damaged[(state >> 8) % damaged.size()] = static_cast<char>(state >> 24);
      }
      TMeasData d;
      // Every other round from a mapping of the file, as the command reads it.
      const TImportResult r = reader.import(
          dir.Write("flip", damaged), d,
          round % 2 == 0 ? TXmlFileReading::Blocks : TXmlFileReading::Mapped);
      if (!r.complete()) {
        EXPECT_NE(r.message().find("could not be read completely"), std::string::npos);
      }
      TTextLines lines;
      WriteRW5Lines(d, lines);
      EXPECT_GE(lines.size(), 3u);
    }
  }
}

}  // namespace
}  // namespace kelvano
