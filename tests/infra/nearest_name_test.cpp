// The nearest name to a misspelt one, for the "did you mean" hints.
#include <gtest/gtest.h>

#include "infra/nearest_name.h"

namespace kelvano {
namespace {

TEST(EditDistance, CountsInsertionsDeletionsSubstitutionsAndSwapsWithoutCase) {
  const struct {
    const char* a;
    const char* b;
    std::size_t distance;
  } cases[] = {
      {"", "", 0},          {"abc", "", 3},         {"", "abc", 3},
      {"report", "report", 0}, {"REPORT", "report", 0}, {"repot", "report", 1},
      {"reportt", "report", 1}, {"rpeort", "report", 1}, {"raport", "report", 1},
      {"--tempalte", "--template", 1}, {"kml", "qc", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(NearestName, PicksTheNearestCloseEnoughCandidate) {
  const std::vector<std::string> commands = {"cloud", "convert", "export", "kml", "options",
                                             "qc",    "report",  "rw5",    "records"};
  EXPECT_EQ(NearestName("repot", commands), "report");
  EXPECT_EQ(NearestName("exprot", commands), "export");
  EXPECT_EQ(NearestName("record", commands), "records");
  EXPECT_EQ(NearestName("option", commands), "options");
  // Nothing near: no hint rather than a wild guess.
  EXPECT_EQ(NearestName("frobnicate", commands), "");
  EXPECT_EQ(NearestName("x", {}), "");
  // Equally near without case: the one nearer with case wins.
  EXPECT_EQ(NearestName("CheckBoxDat", {"CheckBoxDT", "CheckBoxDate"}), "CheckBoxDate");
}

}  // namespace
}  // namespace kelvano
