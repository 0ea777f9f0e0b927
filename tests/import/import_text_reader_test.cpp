// The block reader of the text importers gives the lines LoadImportText gives, with their
// numbers, whatever the line breaks, encodings and block boundaries.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "import/text_import_support.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

using test::TempFolder;

constexpr std::size_t kBlock = std::size_t{1} << 20;  // the reader's block

// The lines read, or the error's text after "error: ".
std::vector<std::string> ReadAll(const std::string& path, bool bomSelectsEncoding) {
  try {
    TImportTextReader reader(path, bomSelectsEncoding);
    std::vector<std::string> lines;
    for (std::string_view line; reader.Next(line);) {
      lines.emplace_back(line);
      EXPECT_EQ(reader.LineNumber(), lines.size());
    }
    return lines;
  } catch (const TTextImportError& e) {
    return {std::string("error: ") + e.what()};
  }
}

std::vector<std::string> LoadAll(const std::string& path, bool bomSelectsEncoding) {
  try {
    return LoadImportText(path, bomSelectsEncoding).ToStrings();
  } catch (const TTextImportError& e) {
    return {std::string("error: ") + e.what()};
  }
}

// `filler` bytes of 'a' so the next byte is the first of the second block.
std::string ToBlockEnd(std::size_t before) { return std::string(kBlock - before, 'a'); }

TEST(TImportTextReader, GivesTheLinesOfTheWholeFileLoad) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"one line without a break", "abc"},
      {"LF, CR LF and lone CR", "a\nb\r\nc\rd"},
      {"empty lines and a final break", "\n\na\r\n\r\n"},
      {"a lone CR before an LF line", "a\r\rb\n"},
      {"UTF-8 beyond ASCII", "Łódź,1\nżółw,2\n"},
      {"UTF-8 mark", "\xEF\xBB\xBFx,1\ny,2"},
      {"ANSI (windows-1250)", "\xA3\xF3\x64\x9F\nb"},
      {"UTF-16 LE with its mark", std::string("\xFF\xFEx\0\n\0y\0", 8)},
      {"CR LF cut by the block end", ToBlockEnd(1) + "\r\nnext\r\n"},
      {"CR at the block end, no LF after", ToBlockEnd(1) + "\rnext"},
      {"line running over the block end", ToBlockEnd(2) + "xyz\nnext"},
      {"file ending at the block end with CR", ToBlockEnd(1) + "\r"},
      {"line longer than two blocks", std::string(2 * kBlock + 5, 'b') + "\nend"},
      {"UTF-8 sequence cut by the block end", ToBlockEnd(1) + "\xC5\x81\nok"},
      {"damaged UTF-8 near the block end", ToBlockEnd(2) + "\xC5\n\x81x\n"},
      {"ANSI byte far into the file", ToBlockEnd(0) + "\nA\xA3" + "B\n"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    const std::string path = folder.Write("lines.txt", c.bytes);
    for (const bool bomSelectsEncoding : {false, true}) {
      EXPECT_EQ(ReadAll(path, bomSelectsEncoding), LoadAll(path, bomSelectsEncoding))
          << c.what << (bomSelectsEncoding ? " (mark read)" : " (mark not read)");
    }
  }
}

TEST(TImportTextReader, RefusesWhatTheWholeFileLoadRefuses) {
  TempFolder folder;
  // A NUL far behind a first block of plain text: still the error naming its line.
  const std::string binary = folder.Write("binary.txt", "a\nb\n" + ToBlockEnd(4) + "\nx" +
                                                              std::string(1, '\0') + "y\n");
  try {
    TImportTextReader reader(binary, true);
    FAIL() << "binary content read";
  } catch (const TTextImportError& e) {
    EXPECT_EQ(e.diagnostic().file, binary);
    EXPECT_EQ(e.diagnostic().line, 4);
  }
  EXPECT_THROW(TImportTextReader(folder.File("missing.txt"), true), TTextImportError);
  EXPECT_THROW(TImportTextReader(folder.str(), true), TTextImportError);
}

TEST(TImportTextReader, AFileChangedAfterItsCheckIsAnError) {
  TempFolder folder;
  const std::string path = folder.Write("changed.txt", "P1,1\nP2,2\n");
  TImportTextReader reader(path, true);
  // Written again in place while the reader holds it open: no longer UTF-8.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "P1,1\n\xB3\xF3" "d\n";
  std::string_view line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "P1,1");
  try {
    reader.Next(line);
    FAIL() << "changed bytes read as text";
  } catch (const TTextImportError& e) {
    EXPECT_EQ(e.diagnostic().file, path);
    EXPECT_EQ(e.diagnostic().line, 2);
  }
}

}  // namespace
}  // namespace kelvano
