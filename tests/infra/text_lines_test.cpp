// Line lists over one buffer: splitting as SplitLines does, appending after a whole text
// and after the buffer has grown, iteration, equality, and loading a file into one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "infra/mapped_file.h"
#include "infra/text_file.h"
#include "infra/text_lines.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
  std::string text;
  Lines lines;
};

// Every way a line can end, mixed, with and without a break after the last line.
const std::vector<SplitCase> kSplitCases = {
    {"", {}},
    {"a", {"a"}},
    {"a\n", {"a"}},
    {"a\r\n", {"a"}},
    {"a\r", {"a"}},
    {"\n", {""}},
    {"\r\n", {""}},
    {"\r", {""}},
    {"\n\n", {"", ""}},
    {"\r\r\n", {"", ""}},
    {"\n\r", {"", ""}},
    {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
    {"a\n\rb", {"a", "", "b"}},
    {"x\n\ny\r\n\r\nz\r\r", {"x", "", "y", "", "z", ""}},
    {"GS,PN1\r\n--note\r\n\r\nGS,PN2", {"GS,PN1", "--note", "", "GS,PN2"}},
};

TEST(TextLines, SplitsAWholeTextAsSplitLinesDoes) {
  for (const SplitCase& c : kSplitCases) {
    const TTextLines lines = TTextLines::FromText(c.text);
    EXPECT_EQ(lines.ToStrings(), c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(lines.size(), c.lines.size());
    EXPECT_EQ(lines.empty(), c.lines.empty());
  }
}

// Longer texts are scanned sixteen bytes at a time: every break, and every CR LF split
// across two blocks, at each place around the blocks' edges, alone and twice.
TEST(TextLines, SplitsLongTextsWithBreaksAtEveryPlace) {
  for (const std::string brk : {"\n", "\r", "\r\n", "\n\r", "\r\r\n"}) {
    for (std::size_t first = 0; first < 40; ++first) {
      for (const std::size_t gap : {std::size_t{1}, std::size_t{15}, std::size_t{16}}) {
        std::string text(48, 'x');
        text.insert(first, brk);
        text.insert(std::min(text.size(), first + brk.size() + gap), brk);
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(TTextLines::FromText(text).ToStrings(), SplitLines(text));
        EXPECT_EQ(TTextLines::FromText(text.substr(0, first + brk.size())).ToStrings(),
                  SplitLines(text.substr(0, first + brk.size())));
      }
    }
  }
}

// After any whole text, appended lines follow its last line, whatever break (or none) it
// ended with; a line beginning with LF after a text ending in CR stays a line of its own.
TEST(TextLines, AppendedLinesFollowAWholeText) {
  const Lines added = {"\nlead", "", "tail\r", "mid\rdle", "last"};
  for (const SplitCase& c : kSplitCases) {
    TTextLines lines = TTextLines::FromText(c.text);
    Lines expected = c.lines;
    for (const std::string& line : added) {
      lines.push_back(line);
      expected.push_back(line);
    }
    lines.Append({"J", "", "B,", "NM"});
    expected.push_back("JB,NM");
    EXPECT_EQ(lines.ToStrings(), expected) << testing::PrintToString(c.text);
  }
}

TEST(TextLines, LinesReadRightAfterTheBufferHasGrown) {
  TTextLines lines;
  Lines expected;
  for (int i = 0; i < 5000; ++i) {
    std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
    if (i % 7 == 0) line += "\r";
    expected.push_back(line);
    if (i % 2) {
      lines.push_back(line);
    } else {
      lines.Append({line.substr(0, line.size() / 2), line.substr(line.size() / 2)});
    }
    ASSERT_EQ(lines.back(), expected.back()) << i;
  }
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_EQ(lines.front(), "\r");
  lines.clear();
  EXPECT_TRUE(lines.empty());
  lines.push_back("again");
  EXPECT_EQ(lines.ToStrings(), Lines{"again"});
}

// A line made of pieces of earlier lines, or one of them again, with room to spare and
// without it.
TEST(TextLines, AppendedFromItsOwnLines) {
  for (const std::size_t room : {std::size_t{0}, std::size_t{4096}}) {
    TTextLines lines = TTextLines::FromText("GS,PN1\nEP,TM08:00:00");
    lines.reserve(8, room);
    for (int i = 0; i < 40; ++i) {
      lines.Append({lines[0], ",", lines[1]});
      lines.push_back(lines[1]);
    }
    EXPECT_EQ(lines[40], "GS,PN1,EP,TM08:00:00") << room;
    EXPECT_EQ(lines.back(), "EP,TM08:00:00") << room;
    EXPECT_EQ(lines.size(), 82u);
  }
  // After a whole text that ends in a lone CR, which the next line makes the buffer be
  // written again.
  for (const char* text : {"JB,NMa\r", "JB,NMa\r\nGS,PN1\r"}) {
    TTextLines lines = TTextLines::FromText(text);
    lines.Append({lines[0], "+"});
    lines.push_back(lines[0]);
    EXPECT_EQ(lines[lines.size() - 2], "JB,NMa+");
    EXPECT_EQ(lines.back(), "JB,NMa");
  }
}

TEST(TextLines, IteratesInOrder) {
  const TTextLines lines = TTextLines::FromText("JB,NMa\r\nGS,PN1\nGS,PN2\r--x");
  std::vector<std::string_view> seen;
  for (const std::string_view line : lines) seen.push_back(line);
  EXPECT_EQ(seen, (std::vector<std::string_view>{"JB,NMa", "GS,PN1", "GS,PN2", "--x"}));
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "GS,PN2") - lines.begin(), 2);
  EXPECT_EQ(lines.end() - lines.begin(), 4);
  EXPECT_EQ(*(lines.end() - 1), "--x");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](std::string_view l) { return l.starts_with("GS,"); }),
            2);
}

TEST(TextLines, EqualWhenTheLinesAreEqualWhateverTheBreaks) {
  EXPECT_EQ(TTextLines::FromText("a\r\nb\n"), (TTextLines{"a", "b"}));
  EXPECT_EQ(TTextLines(Lines{"a", ""}), TTextLines::FromText("a\r\r"));
  EXPECT_FALSE(TTextLines::FromText("a\nb") == TTextLines::FromText("a\nb\n\n"));
  EXPECT_FALSE(TTextLines::FromText("a\nb") == TTextLines::FromText("a\nc"));
  EXPECT_FALSE((TTextLines{"a", "b"}) == (TTextLines{"ab"}));
}

// A raw file read into one buffer gives the lines and the encoding that loading it line by
// line gives, for every encoding the loader tells apart.
TEST(TextLines, LoadedTextGivesTheLinesOfLoadTextLines) {
  const test::TempFolder folder;
  const std::vector<std::string> files = {
      "JB,NMa\r\nGS,PN1\r\n",                          // ASCII
      "JB,NM\xC5\xBC\xC3\xB3\xC5\x82w\nGS,PN1",         // UTF-8 without a mark
      "\xEF\xBB\xBFJB,NM\xC5\xBC\r\n--\xFF\r\n",        // UTF-8 with a mark and a bad byte
      "JB,NM\xBF\xF3\xB3w\rGS,PN1\r",                   // windows-1250
      std::string("\xFF\xFEJ\0B\0\r\0\n\0a\0", 12),    // UTF-16 LE
      "",
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string path = folder.Write("f" + std::to_string(i), files[i]);
    TextEncoding byLines = TextEncoding::Ansi, byText = TextEncoding::Utf16BE;
    const Lines expected = LoadTextLines(path, &byLines);
    EXPECT_EQ(TTextLines::FromText(LoadText(path, &byText)).ToStrings(), expected) << i;
    EXPECT_EQ(byText, byLines) << i;
  }
}

// The lines of a mapped file are those of its text, skipping a mark; they stay readable
// after their pages have been handed back, and a change to them copies them first.
TEST(TextLines, MappedFileGivesTheLinesOfItsText) {
  const test::TempFolder folder;
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const std::string path = folder.Write("plain", c.text);
    TTextLines lines = TTextLines::FromMappedFile(TMappedFile::Open(path));
    EXPECT_EQ(lines.ToStrings(), c.lines);
    const std::string marked = folder.Write("marked", "\xEF\xBB\xBF" + c.text);
    EXPECT_EQ(TTextLines::FromMappedFile(TMappedFile::Open(marked), 3).ToStrings(), c.lines);
    lines.ReleaseBefore(lines.size());
    EXPECT_EQ(lines.ToStrings(), c.lines);
    // A line appended from the mapping's own lines, after a text of any last break.
    Lines expected = c.lines;
    const std::string first = c.lines.empty() ? std::string("x") : c.lines.front();
    lines.push_back(lines.empty() ? std::string_view("x") : lines.front());
    expected.push_back(first);
    lines.Append({"a", lines.front()});
    expected.push_back("a" + expected.front());
    EXPECT_EQ(lines.ToStrings(), expected);
  }
  // A file of many pages, handed back line by line as a pass over it goes.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "GS,PN" + std::to_string(i) + "\r\n";
  const TTextLines large = TTextLines::FromMappedFile(TMappedFile::Open(folder.Write("large", text)));
  ASSERT_EQ(large.size(), 200000u);
  for (std::size_t i = 0; i < large.size(); ++i) {
    if (i % 1000 == 0) large.ReleaseBefore(i);
    ASSERT_EQ(large[i], "GS,PN" + std::to_string(i));
  }
  EXPECT_TRUE(large == TTextLines::FromText(text));
}

}  // namespace
}  // namespace kelvano
