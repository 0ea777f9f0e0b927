// Catalog files read into the point table: through the point library built with the
// program, and with the built-in reader when no library is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "infra/special_folders.h"
#include "points/geo_table.h"
#include "points/nxyhk_line.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

TEST(NxyhkLineTest, FieldsSeparatorsAndDecimalCommas) {
  // Commas separate fields in "3,10.5,20.25,3,K" but are decimal marks where blanks, tabs or
  // semicolons separate. The two blanks in "5 10 20  PKT" leave the height empty and make PKT the
  // code, whereas "abc" in the height's place spoils the whole line. Exponents such as "1e5" are
  // refused too.
  const struct {
    const char* line;
    TNxyhkLine kind;
    const char* name;
    double x, y;
    std::optional<double> h;
    const char* code;
  } cases[] = {
      {"1 5000000.1 6500000.2 101.5 PKT", TNxyhkLine::Point, "1", 5000000.1, 6500000.2, 101.5, "PKT"},
      {"1\t5000000,1\t6500000,2\t101,5", TNxyhkLine::Point, "1", 5000000.1, 6500000.2, 101.5, ""},
      {"2;10,5;20,25;3;K", TNxyhkLine::Point, "2", 10.5, 20.25, 3, "K"},
      {"3,10.5,20.25,3,K", TNxyhkLine::Point, "3", 10.5, 20.25, 3, "K"},
      {"4 10 20", TNxyhkLine::Point, "4", 10, 20, std::nullopt, ""},
      {"5 10 20  PKT", TNxyhkLine::Point, "5", 10, 20, std::nullopt, "PKT"},
      {"6 -10 +20 -0.5 K", TNxyhkLine::Point, "6", -10, 20, -0.5, "K"},
      {"   ", TNxyhkLine::Blank, "", 0, 0, 0, ""},
      {"Nr X Y H Kod", TNxyhkLine::Invalid, "", 0, 0, 0, ""},
      {"7 10", TNxyhkLine::Invalid, "", 0, 0, 0, ""},
      {"8 10 2O", TNxyhkLine::Invalid, "", 0, 0, 0, ""},
      {"9 10 20 abc PKT", TNxyhkLine::Invalid, "", 0, 0, 0, ""},
      {"10 1e5 20", TNxyhkLine::Invalid, "", 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TNxyhkPoint point;
    ASSERT_EQ(ParseNxyhkLine(c.line, "NXYHK", 0, point), c.kind);
    // Fields are compared for Point lines only, so nothing here fixes what point holds after a
    // Blank or Invalid line.
    if (c.kind != TNxyhkLine::Point) continue;
    EXPECT_EQ(point.name, c.name);
    EXPECT_DOUBLE_EQ(point.x, c.x);
    EXPECT_DOUBLE_EQ(point.y, c.y);
    EXPECT_EQ(point.h.has_value(), c.h.has_value());
    // A failed EXPECT does not end the test, so both heights are checked before either is
    // dereferenced.
    if (point.h && c.h) EXPECT_DOUBLE_EQ(*point.h, *c.h);
    EXPECT_EQ(point.code, c.code);
  }
}

// Supplies one catalog text and two sets of library places, so that a test can run the same import
// through the library or the built-in reader.
class PointImportTest : public test::TempDirTest {
 protected:
  // Two good lines, one with decimal points, height and code, the other with decimal commas and
  // neither. The header and the last line are not points, and the blank line lies between the good
  // ones.
  const std::string kFile =
      "Nr X Y H Kod\r\n"
      "1 5000000.10 6500000.20 101.50 PKT\r\n"
      "\r\n"
      "2 5000001,5 6500002,5\r\n"
      "zepsuty wiersz\r\n";

  // Copies the library from the program's folder into dir/lib. copy_file throws if the target
  // already exists, so a test can call this a second time only after removing that folder.
  TPointLibraryPlaces WithLibrary() {
    const fs::path folder = dir / "lib";
    fs::create_directories(folder);
    fs::copy_file(fs::path(ProgramFolder()) / kPointLibraryFileName,
                  folder / kPointLibraryFileName);
    return {folder.string(), ""};
  }
  TPointLibraryPlaces WithoutLibrary() { return {"", dir.string()}; }
};

TEST_F(PointImportTest, BothReadersGiveTheSamePoints) {
  const std::string path = Write("catalog.txt", kFile);
  // The library pass must come first: it deletes its copy at the end, and the built-in pass then
  // runs with no library under dir.
  for (bool library : {true, false}) {
    SCOPED_TRACE(library ? "library" : "built-in reader");
    TGeoTable table;
    table.SetActive(true);
    const TDiagnostics said = table.ImportFile(path, library ? WithLibrary() : WithoutLibrary());
    EXPECT_FALSE(HasError(said));
    const std::string warning = DiagnosticsText(said);
    // Stops here on a wrong count, since the lines below index PointList[0] and [1].
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.PointList[0].name, "1");
    EXPECT_EQ(table.PointList[0].code, "PKT");
    EXPECT_DOUBLE_EQ(table.PointList[0].x.value_or(0), 5000000.10);
    EXPECT_DOUBLE_EQ(table.PointList[0].h.value_or(0), 101.5);
    EXPECT_DOUBLE_EQ(table.PointList[1].y.value_or(0), 6500002.5);
    EXPECT_EQ(table.PointList[1].h, std::nullopt);
    if (library) {
      fs::remove_all(dir / "lib");
    } else {
      EXPECT_NE(warning.find(path), std::string::npos) << warning;
      EXPECT_NE(warning.find(": 2 "), std::string::npos) << warning;
      EXPECT_NE(warning.find("wiersz 1)"), std::string::npos) << warning;
    }
  }
}

TEST_F(PointImportTest, ImportingTwiceAddsEveryPointTwice) {
  const std::string path = Write("catalog.txt", kFile);
  TGeoTable table;
  table.SetActive(true);
  // Made once and used for both imports, because a second WithLibrary call would find the file
  // already copied.
  const TPointLibraryPlaces places = WithLibrary();
  EXPECT_FALSE(HasError(table.ImportFile(path, places)));
  EXPECT_FALSE(HasError(table.ImportFile(path, places)));
  EXPECT_EQ(table.GetCount(), 4);
  // Equal names are not merged, and ids run on across imports: 1 and 2, then 3 and 4.
  EXPECT_EQ(table.PointList[3].id, 4);
}

TEST_F(PointImportTest, MissingFileReadsNothingAndSucceeds) {
  TGeoTable table;
  table.SetActive(true);
  // The result must be wholly empty, without even a warning.
  EXPECT_TRUE(table.ImportFile((dir / "none.txt").string(), WithoutLibrary()).empty());
  EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(PointImportTest, AnsiNamesArriveAsUtf8) {
  // 0xBF and 0xA3 are "ż" and "Ł" in Windows-1250, and 0xBF cannot begin a UTF-8 character. The
  // literal is split after \xBF because the hex escape would otherwise take in the digit 1.
  const std::string path = Write("ansi.txt", "\xBF" "1 1 2 3 \xA3\r\n");  // "ż1 ... Ł"
  for (bool library : {true, false}) {
    TGeoTable table;
    table.SetActive(true);
    EXPECT_FALSE(HasError(table.ImportFile(path, library ? WithLibrary() : WithoutLibrary())));
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.PointList[0].name, "ż1");
    EXPECT_EQ(table.PointList[0].code, "Ł");
    if (library) fs::remove_all(dir / "lib");
  }
}

}  // namespace
}  // namespace kelvano
