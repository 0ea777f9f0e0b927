// An RW5 file read from a mapping gives exactly the lines of one read into memory, in every
// encoding the loader tells apart, and fails as it does; files not read as they stand
// (code pages, UTF-16, damaged UTF-8) are copied and decoded instead.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/raw_input.h"
#include "import/import_test_support.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

// Text of about `bytes` bytes of RW5 lines holding the letter `letter` (bytes of any
// encoding), so that it falls at every place of the steps the mapped file is checked in.
std::string LargeRw5Text(std::size_t bytes, const std::string& letter) {
  std::string text = "JB,NMbig\r\n";
  for (int i = 0; text.size() < bytes; ++i)
    text += "GS,PN" + std::to_string(i) + ",N 100.000,E 200.000,EL1.000,--" +
            std::string(static_cast<std::size_t>(i % 7), 'k') + letter + "\r\n";
  return text;
}

TEST(RawInputHolding, MappedAndCopiedFilesGiveTheSameLines) {
  const test::TempFolder folder;
  const std::string zOverDot = "\xC5\xBC";  // UTF-8
  const std::vector<std::string> files = {
      "JB,NMa\r\nGS,PN1\r\n",                                  // ASCII
      "JB,NM\xC5\xBC\xC3\xB3\xC5\x82w\nGS,PN1",                 // UTF-8 without a mark
      "\xEF\xBB\xBFJB,NM\xC5\xBC\r\nGS,PN1\r\n",                // UTF-8 with a mark
      "\xEF\xBB\xBFJB,NM\xC5\xBC\r\n--\xFF\r\nGS,PN1\r\n",      // ... and a bad byte
      "JB,NM\xBF\xF3\xB3w\rGS,PN1\r",                           // windows-1250
      std::string("\xFF\xFEG\0S\0,\0P\0N\0" "1\0\r\0\n\0", 18),  // UTF-16 LE
      "GS,PN1\r\n\xC5",                                          // UTF-8 cut at the end
      LargeRw5Text(3 << 20, zOverDot),                           // UTF-8 across the steps
      LargeRw5Text(2 << 20, "") + "--\xBF\r\n",                  // code page after a step
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string path = folder.Write("job" + std::to_string(i) + ".rw5", files[i]);
    const TRawInput copied = ReadRawInput(path);
    const TRawInput mapped = ReadRawInput(path, BuiltInRawFormats(), TRw5Holding::Mapped);
    ASSERT_GE(copied.lines.size(), 1u);
    EXPECT_TRUE(mapped.lines == copied.lines);
    EXPECT_EQ(mapped.lines.back(), copied.lines.back());
    EXPECT_EQ(mapped.kind, TRawReaderKind::Rw5);
  }
}

TEST(RawInputHolding, MappedFilesFailAsCopiedOnesDo) {
  const test::TempFolder folder;
  const std::vector<std::string> paths = {
      folder.Write("empty.rw5", ""),
      folder.Write("blank.rw5", "\r\n  \r\n"),
      folder.Write("text.rw5", "just some words\r\n"),
      folder.File("missing.rw5"),
      folder.str(),
  };
  for (const std::string& path : paths) {
    std::string copiedMessage, mappedMessage;
    try {
      ReadRawInput(path);
    } catch (const std::runtime_error& e) {
      copiedMessage = e.what();
    }
    try {
      ReadRawInput(path, BuiltInRawFormats(), TRw5Holding::Mapped);
    } catch (const std::runtime_error& e) {
      mappedMessage = e.what();
    }
    EXPECT_NE(copiedMessage.find(path), std::string::npos) << copiedMessage;
    EXPECT_EQ(mappedMessage, copiedMessage);
  }
}

// A JobXML job of about `bytes` bytes, so that its records cross the reader's blocks.
std::string LargeJobXml(std::size_t bytes) {
  std::string text = "<?xml version=\"1.0\"?>\n<JOBFile jobName=\"big\"><FieldBook>\n";
  for (int i = 0; text.size() < bytes; ++i)
    text += "<PointRecord ID=\"" + std::to_string(i) + "\"><Name>" + std::to_string(i) +
            "</Name><SurveyMethod>KeyedIn</SurveyMethod><Grid><North>" +
            std::to_string(5000 + i) + ".125</North><East>7500.5</East><Elevation>101.25" +
            "</Elevation></Grid></PointRecord>\n";
  return text + "</FieldBook></JOBFile>\n";
}

// JobXML and LandXML are converted from a mapping for the command and from blocks read into
// memory for the desktop program (whose file may be cut while it is read): the same lines
// and the same diagnostics either way, a file that breaks off included.
TEST(RawInputHolding, XmlFilesReadFromAMappingOrInBlocksGiveTheSameLines) {
  const test::TempFolder folder;
  const std::string large = LargeJobXml(3 << 20);
  const std::vector<std::string> paths = {
      test::ImportFixture("job_rtk.jxl"),
      test::ImportFixture("survey_gnss.xml"),
      folder.Write("large.jxl", large),
      folder.Write("cut.jxl", large.substr(0, (2 << 20) + 777)),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const TRawInput copied = ReadRawInput(path);
    const TRawInput mapped = ReadRawInput(path, BuiltInRawFormats(), TRw5Holding::Mapped);
    ASSERT_GE(copied.lines.size(), 2u);
    EXPECT_TRUE(copied.converted);
    EXPECT_TRUE(mapped.lines == copied.lines);
    EXPECT_EQ(mapped.kind, copied.kind);
    EXPECT_EQ(mapped.warning(), copied.warning());
  }
  EXPECT_NE(ReadRawInput(paths.back()).warning().find("could not be read completely"),
            std::string::npos);
}

}  // namespace
}  // namespace kelvano
