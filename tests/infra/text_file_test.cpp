// Text files: byte-order marks, windows-1250, line ends, atomic replacement, errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/stat.h>

#include "infra/text_file.h"
#include "infra/text_utils.h"
#include "temp_folder.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

const std::string kPolish = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84";  // UTF-8
const std::string kPolish1250 = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1";                               // windows-1250

TEST(TextEncoding, Windows1250RoundTrip) {
  EXPECT_EQ(AnsiToUtf8(kPolish1250, "windows-1250"), kPolish);
  EXPECT_EQ(Utf8ToAnsi(kPolish, "windows-1250"), kPolish1250);
  // Capitals and the signs field files use.
  EXPECT_EQ(AnsiToUtf8("\xA3\xA5\x8C\xAF\x8F\xB0\x80", "cp1250"),
            "\xC5\x81\xC4\x84\xC5\x9A\xC5\xBB\xC5\xB9\xC2\xB0\xE2\x82\xAC");
  // Every byte survives the way there and back.
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all, "windows-1250"), "windows-1250"), all);
}

TEST(TextEncoding, MissingCharactersBecomeQuestionMarks) {
  // Cyrillic "Ж" and an emoji have no place in windows-1250.
  EXPECT_EQ(Utf8ToAnsi("a\xD0\x96" "b\xF0\x9F\x98\x80" "c", "windows-1250"), "a?b?c");
  // A malformed byte does too.
  EXPECT_EQ(Utf8ToAnsi("a\xFF" "b", "windows-1250"), "a?b");
}

TEST(TextEncoding, OtherCodePageThroughSystem) {
  // windows-1252 has "é" at 0xE9 and no "ł".
  std::string s = AnsiToUtf8("caf\xE9", "windows-1252");
  EXPECT_EQ(s, "caf\xC3\xA9");
  EXPECT_EQ(Utf8ToAnsi("\xC5\x82\xC3\xA9", "windows-1252"), "?\xE9");
}

// Without a mark, only well-formed UTF-8 that holds characters beyond ASCII is UTF-8: plain
// ASCII, windows-1250 letters and text with one damaged sequence stay in the ANSI code page.
TEST(TextEncoding, UnmarkedTextIsUtf8OnlyWhenItCanBeNothingElse) {
  const struct {
    std::string bytes;
    TextEncoding encoding;
    std::string text;
  } cases[] = {
      {"POMIAR\xC3\x93W", TextEncoding::Utf8, "POMIAR\xC3\x93W"},
      {"POMIAR\xD3W", TextEncoding::Ansi, "POMIAR\xC3\x93W"},
      {"plain", TextEncoding::Ansi, "plain"},
      {kPolish + "\xD3", TextEncoding::Ansi, AnsiToUtf8(kPolish + "\xD3")},
      {"\xC3", TextEncoding::Ansi, "\xC4\x82"},                  // a cut sequence
      {"\xC0\x80", TextEncoding::Ansi, "\xC5\x94\xE2\x82\xAC"},  // an overlong form
      {"\xED\xA0\x80", TextEncoding::Ansi, AnsiToUtf8("\xED\xA0\x80")},  // a surrogate
  };
  for (const auto& c : cases) {
    const DecodedText d = DecodeText(c.bytes);
    EXPECT_EQ(d.encoding, c.encoding) << c.bytes;
    EXPECT_EQ(d.text, c.text) << c.bytes;
  }
}

// One windows-1250 letter anywhere in a long ASCII text makes it a code-page text that is
// converted; the same text without it is kept as it is.
TEST(TextEncoding, OneLetterAnywhereInALongTextIsFound) {
  for (const std::size_t length : {1u, 31u, 64u, 5000u}) {
    const std::string plain(length, 'a');
    EXPECT_EQ(DecodeText(plain).encoding, TextEncoding::Ansi);
    EXPECT_EQ(DecodeText(plain).text, plain);
    for (std::size_t at = 0; at < length; at += (length > 100 ? 37 : 1)) {
      std::string text = plain;
      text[at] = '\xB9';  // windows-1250 a with ogonek
      const DecodedText decoded = DecodeText(text);
      ASSERT_EQ(decoded.text.size(), length + 1) << "length " << length << " at " << at;
      EXPECT_EQ(decoded.text.substr(at, 2), "\xC4\x85") << "length " << length << " at " << at;
    }
  }
}

TEST(TextEncoding, DecodeByByteOrderMark) {
  const struct {
    std::string bytes;
    TextEncoding encoding;
  } cases[] = {
      {"\xEF\xBB\xBF" + kPolish, TextEncoding::Utf8Bom},
      {kPolish1250, TextEncoding::Ansi},
      {kPolish, TextEncoding::Utf8},  // no mark, but well-formed UTF-8
      {EncodeText(kPolish, TextEncoding::Utf16LE), TextEncoding::Utf16LE},
      {EncodeText(kPolish, TextEncoding::Utf16BE), TextEncoding::Utf16BE},
  };
  for (const auto& c : cases) {
    DecodedText d = DecodeText(c.bytes);
    EXPECT_EQ(d.text, kPolish);
    EXPECT_EQ(d.encoding, c.encoding);
  }
  EXPECT_EQ(EncodeText("A", TextEncoding::Utf16LE), std::string("\xFF\xFE" "A\0", 4));
  EXPECT_EQ(EncodeText("A", TextEncoding::Utf16BE), std::string("\xFE\xFF\0A", 4));
  // A character outside the basic plane goes through a surrogate pair and back.
  const std::string emoji = "\xF0\x9F\x98\x80";
  EXPECT_EQ(DecodeText(EncodeText(emoji, TextEncoding::Utf16LE)).text, emoji);
}

TEST(SplitLines, AllLineEnds) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},              // a final line break adds no empty line
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
    std::vector<std::string> visited;
    ForEachSplitLine(c.text, [&visited](std::string_view line) { visited.emplace_back(line); });
    EXPECT_EQ(visited, c.lines) << c.text;
  }
}

class TextFileTest : public ::testing::Test {
 protected:
  test::TempFolder temp_;
};

TEST_F(TextFileTest, SaveWritesCrLfInEachEncoding) {
  const std::string path = temp_.File("out.txt");
  const struct {
    TextEncoding encoding;
    std::string bytes;
  } cases[] = {
      {TextEncoding::Ansi, kPolish1250 + "\r\nx\r\n"},
      {TextEncoding::Utf8, kPolish + "\r\nx\r\n"},
      {TextEncoding::Utf8Bom, "\xEF\xBB\xBF" + kPolish + "\r\nx\r\n"},
  };
  for (const auto& c : cases) {
    SaveTextLines(path, {kPolish, "x"}, c.encoding);
    EXPECT_EQ(test::ReadBytes(path), c.bytes);
    TextEncoding detected;
    EXPECT_EQ(LoadTextLines(path, &detected), (std::vector<std::string>{kPolish, "x"}));
    EXPECT_EQ(detected, c.encoding);
  }
  SaveTextLines(path, {"a"}, TextEncoding::Utf16LE);
  EXPECT_EQ(test::ReadBytes(path), std::string("\xFF\xFE" "a\0\r\0\n\0", 8));
}

// An entry holding line breaks of its own is saved as the lines it holds, each ended by
// CR LF in the code page, exactly as if the list had been split first.
TEST_F(TextFileTest, SavedEntriesWithLineBreaksBecomeTheirLines) {
  const std::string path = temp_.File("entries.txt");
  const std::vector<std::string> entries = {"<html>\n<head>\r\n" + kPolish + "\r", "", "x",
                                            "\n", "a\r\r\nb\n"};
  std::vector<std::string> split;
  for (const std::string& entry : entries) {
    if (entry.find_first_of("\r\n") == std::string::npos) {
      split.push_back(entry);
      continue;
    }
    for (std::string& line : SplitLines(entry)) split.push_back(std::move(line));
  }
  ASSERT_EQ(split.size(), 9u);
  SaveTextLines(path, split, TextEncoding::Ansi, "windows-1250");
  const std::string expected = test::ReadBytes(path);
  EXPECT_EQ(expected.substr(0, 16), "<html>\r\n<head>\r\n");
  SaveTextEntries(path, entries, TextEncoding::Ansi, "windows-1250");
  EXPECT_EQ(test::ReadBytes(path), expected);
}

// Files of several megabytes are written in pieces: every line arrives whole and in order,
// also where a line or a character falls across the end of a piece.
TEST_F(TextFileTest, SaveWritesLargeFilesWhole) {
  const std::string path = temp_.File("big.txt");
  std::vector<std::string> lines;
  std::string ansi, utf8;
  for (int i = 0; i < 60000; ++i) {
    lines.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(i % 61), '.') +
                    (i % 3 ? kPolish : ""));
    utf8 += lines.back() + "\r\n";
    ansi += std::to_string(i) + std::string(static_cast<std::size_t>(i % 61), '.') +
            (i % 3 ? kPolish1250 : "") + "\r\n";
  }
  ASSERT_GT(utf8.size(), 3u << 20);
  SaveTextLines(path, lines, TextEncoding::Utf8);
  EXPECT_EQ(test::ReadBytes(path), utf8);
  SaveTextLines(path, lines, TextEncoding::Ansi);
  EXPECT_EQ(test::ReadBytes(path), ansi);
  SaveTextLines(path, lines, TextEncoding::Utf16BE);
  EXPECT_EQ(LoadTextLines(path), lines);
}

TEST_F(TextFileTest, SaveReplacesWithoutLeavingTemporaryFiles) {
  const std::string path = temp_.File("settings.ini");
  test::WriteBytes(path, "old content that is much longer than the new one\r\n");
  SaveTextLines(path, {"new"}, TextEncoding::Ansi);
  EXPECT_EQ(test::ReadBytes(path), "new\r\n");
  int files = 0;
  for (const auto& e : fs::directory_iterator(temp_.str())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(TextFileTest, FailedSaveKeepsTheOldFileAndNamesIt) {
  const std::string path = temp_.File("dir-in-the-way");
  fs::create_directory(path);
  fs::path inside = fs::path(path) / "x.txt";
  test::WriteBytes(inside.string(), "keep\r\n");
  // The target is a folder that holds a file: the rename must fail.
  try {
    SaveTextLines(path, {"new"}, TextEncoding::Ansi);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_EQ(test::ReadBytes(inside.string()), "keep\r\n");
  // A folder that does not exist.
  const std::string missing = temp_.File("no/such/folder/file.txt");
  try {
    SaveTextLines(missing, {"x"}, TextEncoding::Ansi);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  int files = 0;
  for (const auto& e : fs::directory_iterator(temp_.str())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

std::string SaveError(const std::string& path) {
  try {
    SaveTextLines(path, {"x"}, TextEncoding::Ansi);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST_F(TextFileTest, SaveRefusesNamesThatAreNoFileWithAClearMessage) {
  const std::string folder = temp_.File("folder");
  fs::create_directory(folder);
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {folder, "it is a folder"},
      {temp_.File("missing/out.txt"), "does not exist"},
      {"", "no file name"},
  };
  for (const auto& c : cases) {
    const std::string message = SaveError(c.path);
    EXPECT_NE(message.find("\"" + c.path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
  }
}

TEST_F(TextFileTest, SaveThroughASymbolicLinkReplacesItsTarget) {
  fs::create_directory(temp_.File("real"));
  const std::string target = temp_.File("real/report.txt");
  test::WriteBytes(target, "old\r\n");
  const std::string link = temp_.File("link.txt");
  fs::create_symlink("real/report.txt", link);
  SaveTextLines(link, {"new"}, TextEncoding::Ansi);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadBytes(target), "new\r\n");

  // A link to a file not made yet makes it.
  const std::string pending = temp_.File("pending.txt");
  fs::create_symlink(temp_.File("real/later.txt"), pending);
  SaveTextLines(pending, {"first"}, TextEncoding::Ansi);
  EXPECT_TRUE(fs::is_symlink(pending));
  EXPECT_EQ(test::ReadBytes(temp_.File("real/later.txt")), "first\r\n");
}

TEST_F(TextFileTest, SaveWritesIntoAPipeOrADeviceAsItIs) {
  const std::string fifo = temp_.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = test::ReadBytes(fifo); });
  try {
    SaveTextLines(fifo, {"through", "the pipe"}, TextEncoding::Ansi);
  } catch (const std::exception& e) {
    std::ofstream release(fifo);  // the reader waits for a writer
    ADD_FAILURE() << e.what();
  }
  reader.join();
  EXPECT_EQ(received, "through\r\nthe pipe\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));

  SaveTextLines("/dev/null", {"nothing"}, TextEncoding::Ansi);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(TextFileTest, LoadMissingFileNamesIt) {
  const std::string path = temp_.File("missing.rw5");
  try {
    LoadTextLines(path);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_THROW(LoadTextLines(temp_.str()), std::runtime_error);  // a folder is no text file
}

TEST_F(TextFileTest, LoadsAnEmptyFileAsNoLines) {
  const std::string path = temp_.File("empty.txt");
  test::WriteBytes(path, "");
  EXPECT_TRUE(LoadTextLines(path).empty());
  test::WriteBytes(path, "\xEF\xBB\xBF");
  TextEncoding detected;
  EXPECT_TRUE(LoadTextLines(path, &detected).empty());
  EXPECT_EQ(detected, TextEncoding::Utf8Bom);
}

TEST_F(TextFileTest, LargeSingleLineLoads) {
  const std::string path = temp_.File("big.txt");
  {
    std::ofstream out(path, std::ios::binary);
    std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 100; ++i) out << chunk;
  }
  auto lines = LoadTextLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 100u << 20);
}

TEST_F(TextFileTest, WriteTextFileSplitsAtLineBreaks) {
  const std::string path = temp_.File("report.txt");
  WriteTextFile(path, "a\nb\r\n" + kPolish);
  EXPECT_EQ(test::ReadBytes(path), "a\r\nb\r\n" + kPolish1250 + "\r\n");
}

TEST(AnsiCodePage, DefaultAndChange) {
  EXPECT_EQ(AnsiCodePage(), "windows-1250");
  SetAnsiCodePage("windows-1252");
  EXPECT_EQ(DecodeText("\xE9").text, "\xC3\xA9");
  SetAnsiCodePage("");
  EXPECT_EQ(AnsiCodePage(), "windows-1250");
  EXPECT_EQ(DecodeText("\xEA").text, "\xC4\x99");
}

}  // namespace
}  // namespace kelvano
