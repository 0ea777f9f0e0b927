// A report template read as the report's blocks.
#include <gtest/gtest.h>

#include "engine/template_keywords.h"

namespace kelvano {
namespace {

using TKind = TTemplateBlock::TKind;

// The blocks as "T:line", "B:line" and "L:line".
StringList Blocks(const TReportTemplate& t) {
  StringList out;
  for (const TTemplateBlock& b : t.blocks)
    out.push_back(std::string(b.kind == TKind::Text ? "T:" : b.kind == TKind::Body ? "B:" : "L:") +
                  std::string(b.line));
  return out;
}

TEST(ReportTemplateBlocks, KeywordLinesBecomeBlocks) {
  struct Case {
    StringList lines;
    StringList blocks;
    bool silentBodyRun;
  };
  const Case cases[] = {
      // The body where it is asked for; a list keyword only as a line of its own.
      {{"Data: $DATAR", "$RAPORT", "$WYKAZ_WSP", "see $WYKAZ_WSP"},
       {"T:Data: $DATAR", "B:$RAPORT", "L:$WYKAZ_WSP", "T:see $WYKAZ_WSP"},
       false},
      {{"$EUPOS_INFO", "$REPORT", "$RT? $COORD_LIST"},
       {"L:$EUPOS_INFO", "B:$REPORT", "T:$RT? $COORD_LIST"},
       false},
      // No body keyword and nothing that needs the points: the body goes at the end.
      {{"Title", "$DATAP"}, {"T:Title", "T:$DATAP", "B:$REPORT"}, false},
      {{}, {"B:$REPORT"}, false},
      // The coordinate list without a body: the points come from a body run of their own.
      {{"$WYKAZ_WSP"}, {"L:$WYKAZ_WSP"}, true},
      // A body keyword inside a line counts as a body (none is added), but is text.
      {{"no $REPORT here", "$WYKAZ_WSP"}, {"T:no $REPORT here", "L:$WYKAZ_WSP"}, false},
  };
  for (const Case& c : cases) {
    const TReportTemplate t = ReadReportTemplate(c.lines);
    EXPECT_EQ(Blocks(t), c.blocks) << (c.lines.empty() ? "" : c.lines[0]);
    EXPECT_EQ(t.silentBodyRun, c.silentBodyRun) << (c.lines.empty() ? "" : c.lines[0]);
  }
}

TEST(ReportTemplateBlocks, ListBlocksNameTheirKeyword) {
  const StringList lines = {"$RAPORT", "$COORD_LIST"};
  const TReportTemplate t = ReadReportTemplate(lines);
  ASSERT_EQ(t.blocks.size(), 2u);
  ASSERT_NE(t.blocks[1].keyword, nullptr);
  EXPECT_STREQ(t.blocks[1].keyword->keyword, "$COORD_LIST");
  EXPECT_TRUE(t.blocks[1].keyword->needsPoints);
  EXPECT_STREQ(t.blocks[0].keyword->keyword, "$RAPORT");
}

}  // namespace
}  // namespace kelvano
