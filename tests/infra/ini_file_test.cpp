// TIniFile32 (whole-file buffer, case-sensitive keys) and TIniFile (profile-file behaviour).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <stdexcept>

#include "infra/ini_file.h"
#include "temp_folder.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

// Each test puts raw bytes at one settings.ini path in its own temporary folder, opens an ini
// object on that path, and then compares either the values it returns or the exact bytes left on
// disk. The byte comparisons pin down where lines are inserted, which blank lines survive and
// which encoding is used. Several of them run while the object is still alive, so a write has to
// reach the disk during the call and not at destruction. ProfileIniTest reuses the same fixture
// for TIniFile, whose rules for quotes, empty values and letter case differ from those of
// TIniFile32.
class IniFile32Test : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    test::WriteBytes(path_, text);
    return path_;
  }
  std::string Bytes() const { return test::ReadBytes(path_); }

  // Must stay declared before path_, because members are initialised in declaration order and
  // path_ calls temp_.File().
  test::TempFolder temp_;
  std::string path_ = temp_.File("settings.ini");
};

// "Key" stands in both [Main] and [Other], so a search has to stop at the next header. The
// "=orphan" line has an empty key, yet asking for an empty ident still gives the default.
TEST_F(IniFile32Test, ReadStringTable) {
  Write(
      "[Main]\r\n"
      "  Key  =  value with blanks  \r\n"
      "Empty=\r\n"
      "Dup=first\r\n"
      "Dup=second\r\n"
      "no equals sign\r\n"
      "=orphan\r\n"
      "[ Spaced ]\r\n"
      "A=1\r\n"
      "[Other]\r\n"
      "Key=other\r\n");
  TIniFile32 ini(path_);
  const struct {
    const char* section;
    const char* ident;
    const char* expected;
  } cases[] = {
      {"Main", "Key", "value with blanks"},  // blanks around key, "=" and value go
      {"MAIN", "Key", "value with blanks"},  // section names ignore letter case
      {"Main", "key", "dflt"},               // key names do not
      {"Main", "Empty", "dflt"},             // an empty value gives the default
      {"Main", "Dup", "first"},
      {"Main", "Missing", "dflt"},
      {"Main", "", "dflt"},
      {"Spaced", "A", "dflt"},               // the header must match exactly
      {"Other", "Key", "other"},
      {"Nowhere", "Key", "dflt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.ident, "dflt"), c.expected)
        << c.section << "/" << c.ident;
  }
}

// Hexadecimal is accepted after "0x", "0X" or "$": 0x1F is 1*16 + 15 = 31. The text must convert
// as a whole, so "12a" and a bare "0x" give the default, not 12 or 0.
TEST_F(IniFile32Test, IntegersAndBooleans) {
  Write("[N]\r\nHex=0x1F\r\nHex2=0XfF\r\nDollar=$10\r\nNeg=-12\r\nBad=12a\r\nShort=0x\r\n"
        "T=1\r\nF=0\r\nOther=7\r\n");
  TIniFile32 ini(path_);
  EXPECT_EQ(ini.ReadInteger("N", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("N", "Hex2", 0), 255);
  EXPECT_EQ(ini.ReadInteger("N", "Dollar", 0), 16);
  EXPECT_EQ(ini.ReadInteger("N", "Neg", 0), -12);
  EXPECT_EQ(ini.ReadInteger("N", "Bad", 5), 5);
  EXPECT_EQ(ini.ReadInteger("N", "Short", 5), 5);
  EXPECT_EQ(ini.ReadInteger("N", "Missing", 9), 9);
  EXPECT_TRUE(ini.ReadBool("N", "T", false));
  EXPECT_FALSE(ini.ReadBool("N", "F", true));
  EXPECT_TRUE(ini.ReadBool("N", "Other", false));  // any integer other than 0
  EXPECT_TRUE(ini.ReadBool("N", "Missing", true));
}

TEST_F(IniFile32Test, ReadSectionsAndKeys) {
  Write("[A]\r\nx = 1\r\ncomment\r\ny=2\r\n=z\r\n[ B ]\r\n[C]\r\n");
  TIniFile32 ini(path_);
  // The stale entry shows that a read replaces the contents of the list instead of adding to them.
  StringList list{"stale"};
  ini.ReadSection("a", list);
  // "comment" has no equals sign and "=z" has no key, so neither counts as a key here.
  // ReadSectionValues below still returns "=z", and returns "x = 1" without its blanks.
  EXPECT_EQ(list, (StringList{"x", "y"}));
  ini.ReadSections(list);
  // The listed name is trimmed to "B", although a look-up by trimmed name does not find such a
  // header, as "Spaced" shows in ReadStringTable.
  EXPECT_EQ(list, (StringList{"A", "B", "C"}));
  ini.ReadSectionValues("A", list);
  EXPECT_EQ(list, (StringList{"x=1", "y=2", "=z"}));
  ini.ReadSection("missing", list);
  EXPECT_TRUE(list.empty());
}

TEST_F(IniFile32Test, WritesInPlace) {
  Write("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  {
    TIniFile32 ini(path_);
    ini.WriteString("A", "x", "changed");
  }
  EXPECT_EQ(Bytes(), "[A]\r\nx=changed\r\n\r\n[B]\r\ny=2\r\n");
  {
    TIniFile32 ini(path_);
    ini.WriteString("B", "z", "3");  // after the last key line, before the next header
    // The new key goes directly before the next header, so the blank line that used to separate
    // the sections ends up above it. TIniFile keeps that blank line below the new key instead.
    ini.WriteString("a", "new", "4");
  }
  EXPECT_EQ(Bytes(), "[A]\r\nx=changed\r\n\r\nnew=4\r\n[B]\r\ny=2\r\nz=3\r\n");
  {
    TIniFile32 ini(path_);
    ini.WriteString("C", "k", "v");  // a new section goes at the end after a blank line
    ini.WriteBool("C", "b", true);
    ini.WriteInteger("C", "i", -5);
    EXPECT_EQ(ini.ReadString("C", "k", ""), "v");
  }
  EXPECT_EQ(Bytes(), "[A]\r\nx=changed\r\n\r\nnew=4\r\n[B]\r\ny=2\r\nz=3\r\n\r\n[C]\r\nk=v\r\nb=1\r\ni=-5\r\n");
}

TEST_F(IniFile32Test, NothingOnDiskUntilTheFirstWrite) {
  {
    TIniFile32 ini(path_);
    EXPECT_EQ(ini.ReadString("A", "x", "d"), "d");
  }
  EXPECT_FALSE(fs::exists(path_));
  TIniFile32 ini(path_);
  ini.WriteString("ReportTemplates", "1", "Data: $DATAR#13#10$RAPORT#13#10");
  // The blank line before a new section is written even when there was nothing before it, so a
  // fresh file starts with a line break.
  EXPECT_EQ(Bytes(), "\r\n[ReportTemplates]\r\n1=Data: $DATAR#13#10$RAPORT#13#10\r\n");
  // An empty key is ignored without an error and leaves the file as it was.
  ini.WriteString("ReportTemplates", "", "ignored");
  EXPECT_EQ(Bytes(), "\r\n[ReportTemplates]\r\n1=Data: $DATAR#13#10$RAPORT#13#10\r\n");
}

TEST_F(IniFile32Test, LineBreaksInValuesCannotBreakTheFile) {
  TIniFile32 ini(path_);
  ini.WriteString("A", "x", "one\r\n[Injected]\r\ny=2");
  TIniFile32 again(path_);
  EXPECT_FALSE(again.SectionExists("Injected"));
  // Each CR and LF is stored as the text "#13" and "#10", which keeps the value on one physical
  // line. ReadString hands back that stored form and does not turn it into line breaks again.
  EXPECT_EQ(again.ReadString("A", "x", ""), "one#13#10[Injected]#13#10y=2");
}

TEST_F(IniFile32Test, DeleteKeyAndEraseSection) {
  Write("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
  TIniFile32 ini(path_);
  ini.DeleteKey("A", "x");
  EXPECT_EQ(Bytes(), "[A]\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
  ini.DeleteKey("A", "nothing");
  ini.EraseSection("B");  // the last section: a trailing empty line stays
  // Two empty lines remain: the one that stood before [B], and the one left in place of the erased
  // section.
  EXPECT_EQ(Bytes(), "[A]\r\ny=2\r\n\r\n\r\n");
  ini.EraseSection("A");  // the first line: no blank line put in its place
  EXPECT_EQ(Bytes(), "");
  Write("x\r\n");
  TIniFile32 other(path_);
  other.EraseSection("missing");  // changes nothing, saves nothing
  EXPECT_EQ(Bytes(), "x\r\n");
}

TEST_F(IniFile32Test, KeepsTheEncodingItLoadedWith) {
  // The letter d is written as \x64 because a hex escape takes in every hex digit that follows,
  // and d is one. The expected bytes below split the literal before "d" for the same reason.
  const std::string polish = "\xC5\x81\xC3\xB3\x64\xC5\xBA";  // UTF-8 "Łódź"
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"[A]\r\nx=1\r\n", "[A]\r\nx=1\r\ncity=\xA3\xF3" "d\x9F\r\n"},
      {"\xEF\xBB\xBF[A]\r\nx=1\r\n", "\xEF\xBB\xBF[A]\r\nx=1\r\ncity=" + polish + "\r\n"},
      // No mark, but UTF-8 letters (a language or settings file saved by an editor).
      {"[A]\r\nx=\xC5\xBC\r\n", "[A]\r\nx=\xC5\xBC\r\ncity=" + polish + "\r\n"},
  };
  for (const auto& c : cases) {
    Write(c.bytes);
    TIniFile32 ini(path_);
    ini.WriteString("A", "city", polish);
    EXPECT_EQ(Bytes(), c.expected);
    // Callers pass and receive UTF-8 whatever the file uses. In the first case Ł is stored as the
    // single Windows-1250 byte A3 and comes back as C5 81.
    EXPECT_EQ(TIniFile32(path_).ReadString("A", "city", ""), polish);
  }
  Write(EncodeText("[A]\r\nx=1\r\n", TextEncoding::Utf16LE));
  TIniFile32 ini(path_);
  EXPECT_EQ(ini.Encoding(), TextEncoding::Utf16LE);
  ini.WriteString("A", "city", polish);
  EXPECT_EQ(Bytes(), EncodeText("[A]\r\nx=1\r\ncity=" + polish + "\r\n", TextEncoding::Utf16LE));
}

TEST_F(IniFile32Test, WriteErrorNamesTheFile) {
  Write("[A]\r\nx=1\r\n");
  TIniFile32 ini(path_);
  // Something that cannot be replaced now stands where the file was.
  fs::remove(path_);
  // The object has already loaded the file, so only the save can fail here. The entry inside keeps
  // the directory from being removed as an empty one.
  fs::create_directory(path_);
  test::WriteBytes(path_ + "/inside", "keep");
  try {
    ini.WriteString("A", "y", "2");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path_), std::string::npos);
  }
  EXPECT_EQ(test::ReadBytes(path_ + "/inside"), "keep");
}

TEST_F(IniFile32Test, AnUnreadableFileIsNeverOverwritten) {
  fs::create_directory(path_);  // exists, but cannot be read as a file
  TIniFile32 ini(path_);
  EXPECT_EQ(ini.ReadString("A", "x", "d"), "d");
  // A missing file is created by the first write, but a path that exists and could not be read
  // makes the write throw, since saving would replace contents that were never loaded.
  EXPECT_THROW(ini.WriteString("A", "x", "1"), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(path_));
}

// An empty subclass is enough to give the TIniFile tests a suite name of their own with the same
// helpers.
class ProfileIniTest : public IniFile32Test {};

// Unlike TIniFile32, key names ignore letter case, blanks inside the header brackets do not
// matter, and an empty value is returned as empty instead of the default.
TEST_F(ProfileIniTest, ReadsLikeTheProfileFunctions) {
  Write("[ Main ]\r\nKey = \"  quoted  \"\r\nEmpty=\r\nsingle='x'\r\n");
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("main", "KEY", "d"), "  quoted  ");  // one pair of quotes goes
  EXPECT_EQ(ini.ReadString("Main", "Empty", "d"), "");          // present but empty
  EXPECT_EQ(ini.ReadString("Main", "single", "d"), "x");
  EXPECT_EQ(ini.ReadString("Main", "missing", "d"), "d");
  EXPECT_TRUE(ini.ValueExists("MAIN", "empty"));
  EXPECT_FALSE(ini.ValueExists("MAIN", "missing"));
}

TEST_F(ProfileIniTest, WritesReplaceAndAppend) {
  Write("[A]\r\nX=1\r\n\r\n[B]\r\ny=2\r\n");
  TIniFile ini(path_);
  // The line is rewritten with the key as the caller spelled it, so "X=1" becomes "x=5".
  ini.WriteString("a", "x", "5");     // replaces the line whatever the letter case
  ini.WriteString("A", "z", "6");     // after the last line of the section, blank kept
  ini.WriteInteger("C", "n", 7);      // new section at the end
  EXPECT_EQ(Bytes(), "[A]\r\nx=5\r\nz=6\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nn=7\r\n");
  ini.DeleteKey("B", "Y");
  ini.EraseSection("a");
  // Erasing [A] takes its trailing blank line along, while deleting the only key of [B] leaves the
  // header and the blank line after it.
  EXPECT_EQ(Bytes(), "[B]\r\n\r\n[C]\r\nn=7\r\n");
  EXPECT_EQ(ini.ReadInteger("C", "n", 0), 7);
  StringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections, (StringList{"B", "C"}));
}

// The readers keep the lines they read while the file is unchanged, and see every change:
// one written in place at once with the same size, one made through another object, a file
// removed, and one with a value of several megabytes read many times.
TEST_F(ProfileIniTest, ReadersSeeEveryChangeOfTheFile) {
  Write("[A]\r\nx=1\r\n");
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("A", "x", "d"), "1");
  Write("[A]\r\nx=2\r\n");
  EXPECT_EQ(ini.ReadString("A", "x", "d"), "2");
  TIniFile(path_).WriteString("A", "x", "3");
  EXPECT_EQ(ini.ReadString("A", "x", "d"), "3");
  fs::remove(path_);
  EXPECT_EQ(ini.ReadString("A", "x", "d"), "d");
  const std::string large(4 << 20, 'v');
  Write("[A]\r\nbig=" + large + "\r\nx=4\r\n");
  for (int i = 0; i < 200; ++i) ASSERT_EQ(ini.ReadString("A", "x", "d"), "4");
  EXPECT_EQ(ini.ReadString("a", "BIG", "d"), large);
}

TEST(TryParseIniInteger, Table) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0x1F", true, 31}, {"12", true, 12},   {"-3", true, -3},          {"+4", true, 4},
      {"0x", false, 0},   {"", false, 0},     {"1.5", false, 0},         {"$FF", true, 255},
      {"2147483647", true, 2147483647},       {"2147483648", false, 0},  {"0xFFFFFFFF", true, -1},
      // A negative hexadecimal value whose bits are INT_MIN or beyond (signed overflow once).
      {"-0x80000000", true, INT_MIN},          {"-0x7FFFFFFF", true, -2147483647},
      {"-0xFFFFFFFF", true, 1},                {"-0x100000000", false, 0},
      {"-2147483648", true, INT_MIN},
  };
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(TryParseIniInteger(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace kelvano
