/*
 * Checks how a projection record answers two questions from its own fields, with no database file
 * involved: which grid shift file it names, and whether a projected point lies in its box.
 */
#include "geodesy/projection_data.h"

#include <gtest/gtest.h>

namespace kelvano {
namespace {

struct GridCase {
  std::string proj4;
  std::string custom;
  bool uses;
  std::string file;
};

TEST(ProjectionData, GridShiftFileFromDefinitionOrCustomParams) {
  // In PROJ, @null stands for no shift, so that row expects no file although nadgrids is present.
  // A custom gridshift value may carry a type before the comma: NTv2,pl2.gsb gives pl2.gsb.
  const GridCase cases[] = {
      {"+proj=tmerc +nadgrids=pl.gsb +units=m", "", true, "pl.gsb"},
      {"+proj=merc +nadgrids=@null +wktext", "", false, ""},
      {"+proj=tmerc +units=m", "", false, ""},
      {"", "a=1;gridshift=NTv2,pl2.gsb;b=2", true, "pl2.gsb"},
      {"", "gridshift=only.gsb", true, "only.gsb"},
      {"", "a=1;b=2", false, ""},
      // A grid parameter that ends the definition still names its file.
      {"+proj=tmerc +nadgrids=last.gsb", "", true, "last.gsb"},
      // The definition's grid comes before the custom parameter.
      {"+nadgrids=a.gsb +no_defs", "gridshift=b.gsb", true, "a.gsb"},
  };
  for (const auto& c : cases) {
    TProjectionData d;
    d.Proj4definition = c.proj4;
    d.CustomParams = c.custom;
    EXPECT_EQ(d.UsesGridShiftFile(), c.uses) << c.proj4 << " | " << c.custom;
    EXPECT_EQ(d.GridShiftFileName(), c.file) << c.proj4 << " | " << c.custom;
  }
}

TEST(ProjectionData, BoxExcludesItsLimits) {
  TProjectionData d;
  d.MinProjectedN = 100;
  d.MaxProjectedN = 200;
  d.MinProjectedE = 1000;
  d.MaxProjectedE = 2000;
  // After this inside point, the next four each put one coordinate exactly on a limit.
  EXPECT_TRUE(d.Contains(150, 1500));
  EXPECT_FALSE(d.Contains(100, 1500));
  EXPECT_FALSE(d.Contains(200, 1500));
  EXPECT_FALSE(d.Contains(150, 1000));
  EXPECT_FALSE(d.Contains(150, 2000));
  EXPECT_FALSE(d.Contains(99, 1500));
}

}  // namespace
}  // namespace kelvano
