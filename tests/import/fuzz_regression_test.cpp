// Inputs the fuzz targets once failed on (fuzz/corpus holds them as files too).
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kelvano
