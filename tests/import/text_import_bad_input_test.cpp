// Damaged input for the three text-format readers: every failure is a TTextImportError whose
// message names the file; nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "import/meas_data_import_egstar_dat.h"
#include "import/meas_data_import_landstar_csv.h"
#include "import/meas_data_import_xpad_raw.h"
#include "text_import_test_support.h"

namespace kelvano {
namespace {

using test::Rw5Lines;
using test::TempFolder;

using Reader = std::function<void(const std::string&, TMeasData&)>;

// Holds bare pointers to its texts, so whatever they point to has to live until the last test has
// run.
struct Format {
  const char* name;
  const char* extension;
  Reader read;
  const char* sample;  // a valid file of the format
};

// The literal holds 13 fields, from P1 to the time 10:23:45, and the loop appends 32 more,
// numbered 14 to 45, so the line has 45 fields in all.
std::string EgstarSample() {
  std::string line = "P1,52.0734567800,21.0000000000,150.1,kod,1.8,10,0.02,0.03,14,1.6,"
                     "2021-06-15,10:23:45";
  for (int n = 14; n <= 45; ++n) line += ",1";
  return "header\r\n" + line + "\r\n";
}

// Has to stand above kFormats: objects in one source file are initialised in the order of their
// definitions, and kFormats takes this string's c_str(). It stays const because a change to the
// string could leave that pointer dangling.
const std::string kEgstarSample = EgstarSample();

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of a dump of the struct's bytes.
void PrintTo(const Format& format, std::ostream* os) { *os << format.name; }

// The tests rely on what the samples share: one point named P1 with the code "kod". A new format
// needs the same, or the name check fails and the encoding test is skipped.
const Format kFormats[] = {
    {"Landstar CSV", "csv", ImportLandstarCsv,
     "Name,Code,Time,B,L\r\nP1,kod,2019-06-21 12:34:56,N52.0734567800,E21.0000000000\r\n"},
    {"X-Pad RAW", "raw", ImportXPadRaw,
     "JOB,NMjob,DT2021-06-15\r\nPNT,NMP1,CDkod,TPGPS_POINT\r\nGPS,PT1,DT2021-06-15,US10:00:00\r\n"},
    {"Egstar DAT", "dat", ImportEgstarDat, kEgstarSample.c_str()},
};

class BadInputTest : public ::testing::TestWithParam<Format> {
 protected:
  std::string Write(const std::string& bytes) {
    return folder_.Write(std::string("input.") + GetParam().extension, bytes);
  }
  // The reader's error message; empty when it read the file without one.
  std::string ErrorOf(const std::string& path) {
    // Only TTextImportError is turned into a message. Any other exception leaves this method and
    // fails the test, which is how the damage tests notice an unexpected kind of failure.
    TMeasData d;
    try {
      GetParam().read(path, d);
      Rw5Lines(d);  // whatever was read can be written
    } catch (const TTextImportError& e) {
      return e.what();
    }
    return {};
  }
  TempFolder folder_;
  test::ScopedTimeZone utc_{"UTC0"};
};

TEST_P(BadInputTest, ValidSampleReads) {
  TMeasData d;
  GetParam().read(Write(GetParam().sample), d);
  ASSERT_FALSE(d.MeasPointList.empty());
  // Every sample names its point P1; only the last character is compared.
  EXPECT_EQ(d.MeasPointList.back()->name.view().back(), '1');
}

TEST_P(BadInputTest, MissingFile) {
  const std::string path = folder_.File("missing.txt");
  EXPECT_EQ(ErrorOf(path), path + ": the file does not exist");
  // File("") gives the folder itself. The position found has to equal the path's length, so the
  // wording must start right where the path ends.
  EXPECT_EQ(ErrorOf(folder_.File("")).find(": not a file"), folder_.File("").size());
}

TEST_P(BadInputTest, EmptyFile) {
  TMeasData d;
  // Calls the reader directly instead of through ErrorOf, so an exception fails the test: an empty
  // file is no error, it just gives no points.
  GetParam().read(Write(""), d);
  EXPECT_TRUE(d.MeasPointList.empty());
}

TEST_P(BadInputTest, BinaryContent) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The length 12 is needed because the text contains zero bytes; without it the string would end
  // at the first one and be empty.
  bytes += std::string("\0\0\0\rIHDR\0\0\x01\0", 12);
  bytes += "\r\nmore\r\n";
  const std::string path = Write(bytes);
  EXPECT_EQ(ErrorOf(path), path + ": line 3: binary content: this is not a text file");
}

TEST_P(BadInputTest, Utf16WithoutByteOrderMarkIsBinary) {
  std::string bytes;
  for (char c : std::string(GetParam().sample)) {
    bytes += c;
    bytes += '\0';
  }
  const std::string path = Write(bytes);
  EXPECT_NE(ErrorOf(path).find(path + ": line 1: binary content"), std::string::npos);
}

TEST_P(BadInputTest, WronglyEncodedTextStillReads) {
  // A UTF-8 mark before windows-1250 bytes ("kod" becomes "k\xF3d"), and UTF-8 without a mark.
  std::string sample = GetParam().sample;
  const std::size_t kod = sample.find("kod");
  if (kod == std::string::npos) GTEST_SKIP() << "no text field in the sample";
  // The literals are split before "d" because it is a hexadecimal digit and would otherwise be
  // taken into the \x escape.
  for (const std::string& replacement : {std::string("k\xF3" "d"), std::string("k\xC3\xB3" "d")}) {
    std::string bytes = sample;
    bytes.replace(kod, 3, replacement);
    // Three bytes means the windows-1250 form, the one that gets the misleading mark; the UTF-8
    // form has four and stays without.
    if (replacement.size() == 3) bytes = "\xEF\xBB\xBF" + bytes;
    const std::string path = Write(bytes);
    if (std::string(GetParam().extension) == "dat") {
      // Egstar fields are also separated by every character above "|": the fields move, and
      // the reader either reads the line or names what it could not convert.
      const std::string error = ErrorOf(path);
      if (!error.empty()) {
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the path and a line.
        EXPECT_EQ(error.rfind(path + ": line ", 0), 0u) << error;
      }
      continue;
    }
    TMeasData d;
    GetParam().read(path, d);
    ASSERT_FALSE(d.MeasPointList.empty());
    const std::string code = d.MeasPointList.back()->code;
    // A damaged byte after a UTF-8 mark becomes one replacement character; UTF-8 read as
    // windows-1250 gives two characters for the one.
    const std::size_t length = Utf8Length(code);
    EXPECT_TRUE(length == 3 || length == 4) << code;
    EXPECT_EQ(code.front(), 'k');
    EXPECT_EQ(code.back(), 'd');
  }
}

TEST_P(BadInputTest, TruncatedFilesNeverCrash) {
  const std::string sample = GetParam().sample;
  // Runs from 0 to the full size inclusive, so the empty file and the undamaged sample are covered
  // too. A cut file may read without an error, but an error has to name a line.
  for (std::size_t n = 0; n <= sample.size(); ++n) {
    const std::string path = Write(sample.substr(0, n));
    const std::string error = ErrorOf(path);
    if (!error.empty()) {
      EXPECT_EQ(error.rfind(path + ": line ", 0), 0u) << error;
    }
  }
}

TEST_P(BadInputTest, EnormousFileIsRefusedBeforeReading) {
  const std::string path = Write("");
  // Sparse: no disk space is used, and the size check comes before any reading.
  std::filesystem::resize_file(path, kMaxTextImportFileBytes + 1);
  EXPECT_EQ(ErrorOf(path), path + ": the file is too large (4096 MB; at most 4096 MB are read)");
}

TEST_P(BadInputTest, RandomDamageGivesAMessageOrPoints) {
  // The fixed seed gives the same damage on every run, so a failing round can be repeated. Plain
  // remainders are used because the results of the standard distributions differ between
  // libraries.
  std::mt19937 random(12345);
  const std::string sample = GetParam().sample;
  const std::string alphabet = "0123456789.,-+:;|?\"'\\ \tNSEWYMDHT\r\n\x1a\xb0\xc2\xff";
  for (int round = 0; round < 300; ++round) {
    std::string bytes = sample;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % bytes.size();
      const char c = alphabet[random() % alphabet.size()];
      // Overwrites one byte, inserts a run of 1 to 30 equal bytes, or erases up to 8; erase stops
      // at the end of the string by itself.
      switch (random() % 3) {
        case 0: bytes[at] = c; break;
        case 1: bytes.insert(at, std::string(1 + random() % 30, c)); break;
        default: bytes.erase(at, 1 + random() % 8); break;
      }
      // The next edit takes a remainder by bytes.size(), which would divide by zero on an empty
      // string.
      if (bytes.empty()) bytes = "x";
    }
    const std::string path = Write(bytes);
    const std::string error = ErrorOf(path);
    if (!error.empty()) {
      EXPECT_EQ(error.rfind(path + ": line ", 0), 0u) << error;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TextReaders, BadInputTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // extension serves here and not the name, which has a space. It has to
                           // be different for each format.
                           return std::string(info.param.extension);
                         });

TEST(TextImportSupport, WholeNumbersAndRounding) {
  const std::pair<const char*, int> whole[] = {{"12", 12},        {" -7 ", -7},  {"+3", 3},
                                               {"1.0", 0},        {"", 0},       {"x", 0},
                                               {"2147483647", 2147483647},     {"2147483648", 0},
                                               {"-2147483648", -2147483647 - 1}, {"-", 0}};
  // Text that is not a whole number gives 0, and so does one outside int: 2147483647 is kept,
  // 2147483648 becomes 0. A real "0" therefore cannot be told from a failure.
  for (const auto& [text, value] : whole) EXPECT_EQ(ReadWholeNumber(text), value) << text;
  // Halves go to the even neighbour, 10.5 to 10 and 11.5 to 12. The second argument is the result
  // for values that have no int, such as 1e30 or NaN.
  EXPECT_EQ(RoundHalfEven(10.5, -1), 10);
  EXPECT_EQ(RoundHalfEven(11.5, -1), 12);
  EXPECT_EQ(RoundHalfEven(-0.5, -1), 0);
  EXPECT_EQ(RoundHalfEven(1e30, -1), -1);
  EXPECT_EQ(RoundHalfEven(std::nan(""), 5), 5);
}

TEST(TextImportSupport, Utf16WithByteOrderMarkReads) {
  TempFolder folder;
  std::string bytes = "\xFF\xFE";
  for (char c : std::string("Name,Code\r\nP1,k\xF3" "d\r\n")) {
    bytes += c == '\xF3' ? '\xF3' : c;  // U+00F3 in UTF-16 LE is F3 00
    bytes += '\0';
  }
  TMeasData d;
  ImportLandstarCsv(folder.Write("utf16.csv", bytes), d);
  ASSERT_EQ(d.MeasPointList.size(), 1u);
  EXPECT_EQ(d.MeasPointList[0]->code, "k\xC3\xB3" "d");
}

}  // namespace
}  // namespace kelvano
