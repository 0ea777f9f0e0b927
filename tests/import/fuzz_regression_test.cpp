// Inputs the fuzz targets once failed on (fuzz/corpus holds them as files too).
#include <gtest/gtest.h>

#include <string>

#include "geodesy/projections_reader_writer.h"
#include "import/import_test_support.h"
#include "import/text_import_support.h"
#include "infra/text_file.h"

namespace kelvano {
namespace {

const std::string kBom = "\xEF\xBB\xBF";
// n replacement characters.
std::string Bad(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\xEF\xBF\xBD";
  return s;
}

// Text after a UTF-8 byte-order mark reaches the program as well-formed UTF-8: each damaged
// byte becomes U+FFFD, good sequences around it stay.
struct MalformedCase {
  const char* what;
  std::string bytes;
  std::string text;
};

const MalformedCase kMalformed[] = {
    {"stray continuation byte", "a\x80z", "a" + Bad(1) + "z"},
    {"cut two-byte sequence", "a\xC3(z", "a" + Bad(1) + "(z"},
    {"sequence cut by the end", "a\xE2\x82", "a" + Bad(2)},
    {"overlong forms", "\xC0\xAF\xE0\x80\xAF", Bad(5)},
    {"surrogate", "\xED\xA0\x80", Bad(3)},
    {"above U+10FFFF", "\xF4\x90\x80\x80", Bad(4)},
    {"well-formed", "\xC5\x81\xC3\xB3" "d \xF0\x9F\x98\x80", "\xC5\x81\xC3\xB3" "d \xF0\x9F\x98\x80"},
};

TEST(FuzzRegression, DecodeTextReplacesMalformedUtf8AfterMark) {
  for (const MalformedCase& c : kMalformed) {
    const DecodedText d = DecodeText(kBom + c.bytes);
    EXPECT_EQ(d.encoding, TextEncoding::Utf8Bom) << c.what;
    EXPECT_EQ(d.text, c.text) << c.what;
  }
}

TEST(FuzzRegression, LoadTextLinesReplacesMalformedUtf8AfterMark) {
  test::TempFolder folder;
  for (const MalformedCase& c : kMalformed) {
    const std::string path = folder.Write("lines.txt", kBom + "x\r\n" + c.bytes + "\r\n");
    EXPECT_EQ(LoadTextLines(path), (StringList{"x", c.text})) << c.what;
    EXPECT_EQ(LoadImportTextLines(path, true), (StringList{"x", c.text})) << c.what;
  }
}

// Records of the older blank-separated projection database ("proj.txt") read the same after
// being written back: an empty name keeps its place, a "#" behind control characters or
// quoted blanks marks the record disabled on both sides, a value holds no run of blanks.
TEST(FuzzRegression, ProjectionLineVersion1SurvivesWritingBack) {
  const struct {
    const char* what;
    std::string line;
    std::string name;
    bool enabled;
  } cases[] = {
      {"empty quoted name", "\"\" 1 2 3 4 2180 \"+proj=tmerc\"", "", true},
      {"control character before the name", std::string("\0 2 3 4 2 x \"+\"", 15), "", true},
      {"quoted blank before #", "\" #a\" 1 2 3 4 0 \"+proj=tmerc\"", "a", false},
      {"control character before #", "\x10#b 1 2 3 4 0 +proj=tmerc", "b", false},
      {"ordinary disabled record", "#1992 1 2 3 4 2180 \"+proj=tmerc\"", "1992", false},
      // A doubled quote between blanks keeps two blanks apart from the collapsing of runs.
      {"doubled quote and leading blanks", "\"  a \"\"  b\" 1 2 3 4 0 \" \"\" p\"", "a b", true},
      {"doubled quote in the countries", "\"#a | PL \"\"  DE\" 1 2 3 4 0 p", "a", false},
  };
  for (const auto& c : cases) {
    const auto d = ParseProjectionLine(c.line, 1);
    ASSERT_TRUE(d) << c.what;
    EXPECT_EQ(d->Name, c.name) << c.what;
    EXPECT_EQ(d->Enabled, c.enabled) << c.what;
    const std::string written = FormatProjectionLine(*d, 1);
    const auto again = ParseProjectionLine(written, 1);
    ASSERT_TRUE(again) << c.what << ": " << written;
    EXPECT_EQ(again->Name, d->Name) << c.what;
    EXPECT_EQ(again->Enabled, d->Enabled) << c.what;
    EXPECT_EQ(again->Proj4definition, d->Proj4definition) << c.what;
    EXPECT_EQ(again->Countries, d->Countries) << c.what;
    EXPECT_EQ(FormatProjectionLine(*again, 1), written) << c.what;
  }
}

}  // namespace
}  // namespace kelvano
