// The streaming XML reading under the JobXML and LandXML importers: texts as the readers
// see them, records split over the reading blocks, sections in any order, entity
// declarations refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_test_support.h"
#include "import/meas_data_import_land_xml.h"
#include "import/meas_data_import_trimble_jxl.h"

namespace kelvano {
namespace {

using test::TempFolder;

std::vector<std::string> Names(const TMeasData& d) {
  std::vector<std::string> names;
  for (const auto& p : d.MeasPointList) names.push_back(p->name);
  return names;
}

std::string JobWithNames(const std::vector<std::string>& names) {
  std::string text = "<JOBFile jobName=\"J\"><FieldBook>";
  for (const std::string& name : names) {
    text += "<PointRecord><Name>" + name + "</Name><SurveyMethod>KeyedIn</SurveyMethod></PointRecord>\n";
  }
  return text + "</FieldBook></JOBFile>";
}

// The text of an element is its first child followed down: blank runs between markup are
// no text, comments and processing instructions end a run, a CDATA section is a text.
TEST(XmlRecordText, FirstChildFollowedDown) {
  struct Case {
    const char* nameElement;
    const char* expected;
  };
  const Case cases[] = {
      {"<Name>7</Name>", "7"},
      {"<Name> 7 </Name>", " 7 "},
      {"<Name>\n  <![CDATA[7 <b>]]></Name>", "7 <b>"},
      {"<Name>a<![CDATA[b]]>c</Name>", "a"},
      {"<Name>a &amp; b</Name>", "a & b"},
      {"<Name>a<!-- note -->b</Name>", "a"},
      {"<Name><!-- note -->b</Name>", "b"},
      {"<Name>a<?pi x?>b</Name>", "a"},
      {"<Name>\n  <Inner>9</Inner>tail</Name>", "9"},
      {"<Name/>", ""},
      {"<Name><Inner/>x</Name>", ""},
      {"<Name>line\r\nnext</Name>", "line\nnext"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write(
        "text.jxl", std::string("<JOBFile jobName=\"J\"><FieldBook><PointRecord>") + c.nameElement +
                        "<SurveyMethod>KeyedIn</SurveyMethod></PointRecord></FieldBook></JOBFile>");
    TMeasData d;
    const TImportResult r = ImportJobXml(path, d);
    EXPECT_TRUE(r.complete()) << c.nameElement << ": " << r.message();
    EXPECT_EQ(Names(d), std::vector<std::string>{c.expected}) << c.nameElement;
  }
}

// Texts the parser gives in pieces (a long CDATA section), sections side by side, and the
// references in attribute values.
TEST(XmlRecordText, PiecesAndReferences) {
  struct Case {
    std::string nameElement;
    std::string expected;
  };
  const std::string longText = std::string(1000, 'x') + "y";
  const Case cases[] = {
      {"<Name><![CDATA[" + longText + "]]></Name>", longText},
      {"<Name><![CDATA[a]]><![CDATA[b]]></Name>", "a"},
      {"<Name><![CDATA[]]>x</Name>", ""},
      {"<Name>\n<![CDATA[" + longText + "]]><![CDATA[z]]></Name>", longText},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write(
        "pieces.jxl", "<JOBFile jobName=\"J\"><FieldBook><PointRecord>" + c.nameElement +
                          "<SurveyMethod>KeyedIn</SurveyMethod></PointRecord></FieldBook></JOBFile>");
    TMeasData d;
    const TImportResult r = ImportJobXml(path, d);
    EXPECT_TRUE(r.complete()) << c.nameElement << ": " << r.message();
    EXPECT_EQ(Names(d), std::vector<std::string>{c.expected}) << c.nameElement;
  }
  const std::string jobNames[][2] = {
      {"a &amp; b &#38; c &amp;#38; d &lt;", "a & b & c &#38; d <"},
      {"a\tb\r\nc\nd", "a b c d"},
  };
  for (const auto& [written, read] : jobNames) {
    TMeasData d;
    const TImportResult r = ImportJobXml(
        dir.Write("job.jxl", "<p:JOBFile xmlns:p=\"u\" jobName=\"" + written +
                                 "\"><FieldBook/></p:JOBFile>"),
        d);
    EXPECT_TRUE(r.complete()) << written << ": " << r.message();
    EXPECT_EQ(d.JBNM, read) << written;
  }
}

// A broken file is read up to the problem, which is told with the line it is on.
TEST(XmlRecordProblems, WordingAndLine) {
  const std::string head =
      "<?xml version=\"1.0\"?>\n<JOBFile jobName=\"J\">\n<FieldBook>\n<PointRecord>\n"
      "<Name>1</Name><SurveyMethod>KeyedIn</SurveyMethod>\n</PointRecord>\n";
  struct Case {
    std::string tail;  // after `head`, whose last line is 6
    std::string problem;
  };
  const Case cases[] = {
      {"<PointRecord><Name>2</Na\n", "line 7: unclosed token"},
      {"<PointRecord\n ID=\"3", "line 7: unclosed token"},
      {"<!-- a > b", "line 7: unclosed token"},
      {"<PointRecord><Name><![CDATA[ab", "line 7: unclosed CDATA section"},
      {"<PointRecord><Name>12", "line 7: no element found"},
      {"\n\n", "line 9: no element found"},
      {"<PointRecord><Name>1</Nam></PointRecord>", "line 7: mismatched tag"},
      {"<PointRecord a=\"1\" a=\"2\"/>", "line 7: duplicate attribute"},
      {"<PointRecord a/>", "line 7: not well-formed (invalid token)"},
      {"<PointRecord><Name>a & b</Name></PointRecord>", "line 7: not well-formed (invalid token)"},
      {"<PointRecord><Name>&foo;</Name></PointRecord>", "line 7: undefined entity"},
      {"<PointRecord><Name>&#1;</Name></PointRecord>",
       "line 7: reference to invalid character number"},
      {"<?xml version=\"1.0\"?>", "line 7: XML or text declaration not at start of entity"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    TMeasData d;
    const TImportResult r = ImportJobXml(dir.Write("broken.jxl", head + c.tail), d);
    EXPECT_FALSE(r.complete()) << c.tail;
    EXPECT_NE(r.message().find(": " + c.problem + "; 1 point read before it"), std::string::npos)
        << c.tail << "\n" << r.message();
  }
}

// Files larger than one reading block, with a letter of several bytes across the block
// boundaries, in UTF-8 and in a declared code page.
TEST(XmlRecordBlocks, LettersAcrossBlockBoundaries) {
  const std::size_t block = 1 << 20;
  struct Case {
    const char* declaration;
    std::string letter;  // "Ł" as the file holds it
  };
  const Case cases[] = {{"", "\xC5\x81"}, {"<?xml version=\"1.0\" encoding=\"windows-1250\"?>", "\xA3"}};
  TempFolder dir;
  for (const Case& c : cases) {
    // Names of many lengths until the file spans three blocks: some letter falls on every
    // position around the boundaries.
    std::vector<std::string> names;
    std::size_t size = 0;
    for (std::size_t n = 0; size < 3 * block; ++n) {
      names.push_back(std::string(n % 200, 'x') + c.letter + std::to_string(n));
      size += names.back().size() + 80;
    }
    const std::string text = c.declaration + JobWithNames(names);
    TMeasData d;
    const TImportResult r = ImportJobXml(dir.Write("big.jxl", text), d);
    EXPECT_TRUE(r.complete()) << r.message();
    EXPECT_TRUE(r.message().empty()) << r.message();
    ASSERT_EQ(d.MeasPointList.size(), names.size()) << c.declaration;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string expected = std::string(i % 200, 'x') + "\xC5\x81" + std::to_string(i);
      ASSERT_EQ(d.MeasPointList[i]->name, expected) << i;
    }
  }
}

// UTF-16 in either byte order, with letters of two units falling on the block boundaries;
// a unit without its other half stops the reading there, the points before it kept.
TEST(XmlRecordBlocks, Utf16AcrossBlockBoundaries) {
  const auto utf16 = [](const std::u16string& text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
      const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
      bytes += littleEndian ? low : high;
      bytes += littleEndian ? high : low;
    }
    return bytes;
  };
  std::u16string job = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><JOBFile jobName=\"J\"><FieldBook>";
  std::size_t count = 0;
  for (; job.size() < 3u << 19; ++count) {  // three blocks of bytes
    job += u"<PointRecord><Name>" + std::u16string(count % 7, u'x') + u"\u0141\U0001F600" +
           u"</Name><SurveyMethod>KeyedIn</SurveyMethod></PointRecord>\n";
  }
  TempFolder dir;
  for (bool littleEndian : {true, false}) {
    TMeasData d;
    const TImportResult r =
        ImportJobXml(dir.Write("wide.jxl", utf16(job + u"</FieldBook></JOBFile>", littleEndian)), d);
    EXPECT_TRUE(r.complete()) << r.message();
    ASSERT_EQ(d.MeasPointList.size(), count) << littleEndian;
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(d.MeasPointList[i]->name, std::string(i % 7, 'x') + "\xC5\x81\xF0\x9F\x98\x80") << i;
    }
  }
  const std::u16string broken = u"<JOBFile jobName=\"J\"><FieldBook>\n"
                                u"<PointRecord><Name>1</Name><SurveyMethod>KeyedIn</SurveyMethod></PointRecord>\n"
                                u"<PointRecord><Name>\xD800</Name></PointRecord></FieldBook></JOBFile>";
  TMeasData d;
  const TImportResult r = ImportJobXml(dir.Write("broken.jxl", utf16(broken, true)), d);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(Names(d), std::vector<std::string>{"1"});
  EXPECT_NE(r.message().find("line 3: not well-formed (invalid token)"), std::string::npos) << r.message();
}

// A file that is UTF-8 up to a byte far past its first block is read in its declared code
// page from the start: here a letter's lead byte ends the first block and what follows is no
// part of it.
TEST(XmlRecordBlocks, ABadByteBeyondTheFirstBlockSelectsTheCodePage) {
  const std::size_t block = 1 << 20;
  std::string text =
      "<?xml version=\"1.0\" encoding=\"windows-1250\"?><JOBFile jobName=\"J\"><FieldBook><!--";
  const std::string opening = "--><PointRecord><Name>";
  text += std::string(block - 1 - text.size() - opening.size(), 'x') + opening;
  ASSERT_EQ(text.size(), block - 1);
  text += "\xC5" "A</Name><SurveyMethod>KeyedIn</SurveyMethod></PointRecord></FieldBook></JOBFile>";
  TempFolder dir;
  TMeasData d;
  const TImportResult r = ImportJobXml(dir.Write("late.jxl", text), d);
  EXPECT_TRUE(r.complete()) << r.message();
  EXPECT_EQ(Names(d), std::vector<std::string>{"\xC4\xB9" "A"});  // "Ĺ" of the code page
}

// The reductions apply after the whole field book and the set-ups after all coordinate
// points, wherever the file puts them.
TEST(XmlRecordOrder, SectionsBeforeThePointsTheyName) {
  TempFolder dir;
  TMeasData job;
  ASSERT_TRUE(ImportJobXml(dir.Write("order.jxl",
                               "<JOBFile jobName=\"J\"><Reductions><Point><Name>1</Name><Grid>"
                               "<North>10</North><East>20</East><Elevation>30</Elevation></Grid>"
                               "</Point></Reductions><FieldBook><PointRecord><Name>1</Name>"
                               "<SurveyMethod>KeyedIn</SurveyMethod></PointRecord></FieldBook>"
                               "</JOBFile>"),
                           job)
                  .complete());
  ASSERT_EQ(Names(job), std::vector<std::string>{"1"});
  EXPECT_EQ(job.MeasPointList[0]->x, 10);
  EXPECT_EQ(job.MeasPointList[0]->h, 30);

  TMeasData land;
  ASSERT_TRUE(ImportLandXml(dir.Write("order.xml",
                                "<LandXML><Survey><GPSSetup antennaHeight=\"1.5\"><GPSPosition "
                                "pntRef=\"7\"/></GPSSetup></Survey><CgPoints><CgPoint name=\"7\">1 2"
                                "</CgPoint></CgPoints></LandXML>"),
                            land)
                  .complete());
  ASSERT_EQ(Names(land), std::vector<std::string>{"7"});
  EXPECT_EQ(land.MeasPointList[0]->hAnt, 1.5);
}

// A bad number in a set-up is reported when the set-up is applied, after all coordinate
// points, wherever the set-up stands in the file.
TEST(XmlRecordOrder, AKeptSetUpFailsAfterAllPoints) {
  TempFolder dir;
  TMeasData d;
  const TImportResult r = ImportLandXml(
      dir.Write("late.xml",
                "<LandXML><Survey><GPSSetup antennaHeight=\"1,5m\"><GPSPosition pntRef=\"7\"/>"
                "</GPSSetup></Survey><CgPoints><CgPoint name=\"7\">1 2</CgPoint><CgPoint name=\"8\">"
                "3 4</CgPoint></CgPoints></LandXML>"),
      d);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(Names(d), (std::vector<std::string>{"7", "8"}));
  EXPECT_NE(r.message().find("antennaHeight \"1,5m\""), std::string::npos) << r.message();
  EXPECT_NE(r.message().find("2 points read"), std::string::npos) << r.message();
}

// Entities are never declared for the reader: such a file is refused where it declares
// one (no expansion, however small the file), and nothing outside the file is loaded.
TEST(XmlRecordSafety, EntityDeclarationsAreRefused) {
  const std::string points = "<CgPoints><CgPoint name=\"&b;\">1 2</CgPoint></CgPoints>";
  const std::string cases[] = {
      "<!DOCTYPE LandXML [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>",
      "<!DOCTYPE LandXML [<!ENTITY b SYSTEM \"/etc/hostname\">]>",
      "<!DOCTYPE LandXML [<!ENTITY % p SYSTEM \"/etc/hostname\"> %p;]>",
  };
  TempFolder dir;
  for (const std::string& doctype : cases) {
    const std::string path = dir.Write("entity.xml", doctype + "<LandXML>" + points + "</LandXML>");
    TMeasData d;
    const TImportResult r = ImportLandXml(path, d);
    EXPECT_FALSE(r.complete()) << doctype;
    EXPECT_TRUE(d.MeasPointList.empty()) << doctype;
    EXPECT_NE(r.message().find(path), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("line 1:"), std::string::npos) << r.message();
  }
}

}  // namespace
}  // namespace kelvano
