// Packed D.MMSSsss angles: reading and writing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "infra/dms.h"

namespace kelvano {
namespace {

TEST(ParseDms, ReadsPackedAngles) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"52.1530123", 52 + 15 / 60.0 + 30.123 / 3600.0},
      {"52", 52},
      {"52.1", 52},  // a lone minute digit ends the reading
      {"52.15", 52.25},
      {"52.153", 52.25},  // a lone seconds digit as well
      {"-0.3000", -0.5},
      {"-21.3000000000000", -21.5},
      {"21.3000000000000", 21.5},
      {"0.4200000000000", 0.7},
      {"18.5730", 18 + 57 / 60.0 + 30 / 3600.0},
      {"123.0000005", 123 + 0.005 / 3600.0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(ParseDms(c.text), c.expected, 1e-12) << c.text;
}

// The usual "DD.MMSSsss" is read from its digits; the same text after a blank goes the
// general way. Both must give the same double to the last bit, for every length of the
// fraction, both signs and up to 15 digits (and past them, where the usual way declines).
TEST(ParseDms, TheUsualAngleReadsToTheSameBitsAsTheGeneralWay) {
  std::mt19937_64 random(20261216);
  std::vector<std::string> texts = {"0.", "-0.0000", "52.", "52.1", "52.123", "52.1234",
                                    "52.12345", "359.5959999999", "-21.0000000000001",
                                    "99999999999999.9", "1.99999999999999", "52.13451193820512"};
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    text += std::to_string(random() % (i % 3 == 0 ? 10 : 400)) + ".";
    text += std::to_string(random() % 6) + std::to_string(random() % 10);  // minutes
    text += std::to_string(random() % 6) + std::to_string(random() % 10);  // seconds
    for (std::uint64_t n = random() % 13; n > 0; --n)
      text += static_cast<char>('0' + random() % 10);
    texts.push_back(text);
    texts.push_back(text.substr(0, random() % text.size() + 1));
  }
  for (const std::string& text : texts) {
    if (text.find('.') == std::string::npos || text == "-") continue;
    const double usual = ParseDms(text);
    const double general = ParseDms(" " + text);
    EXPECT_EQ(std::memcmp(&usual, &general, sizeof usual), 0)
        << text << ": " << usual << " against " << general;
  }
}

TEST(ParseDms, MinutesOrSecondsThatAreNotTwoDigitsThrow) {
  for (const char* text : {"52.1a30", "52.x530", "52.15-3", "52.15 3", "52.-130"}) {
    EXPECT_THROW(ParseDms(text), std::invalid_argument) << text;
  }
  try {
    ParseDms("52.1a30");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("52.1a30"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("minutes"), std::string::npos) << e.what();
  }
}

TEST(FormatDms, WritesNineDigitsOfSeconds) {
  struct Case {
    double degrees;
    const char* expected;
  } cases[] = {
      {21.5, "21.3000000000000"},
      {-0.5, "-0.3000000000000"},
      {0.7, "0.4200000000000"},  // the carry from 41'59.999..." reaches the minutes
      {52.5, "52.3000000000000"},
      {0, "0.0000000000000"},
      {52 + 15 / 60.0 + 30.123 / 3600.0, "52.1530123000000"},
      {19.999999999999996, "20.0000000000000"},  // carries into the degrees
      {-179.25, "-179.1500000000000"},
      {1234567.5, "1234567.3000000000000"},
      {2555555.5, "2555555.3000000000000"},   // just below 2^63 units of 1e-9"
      {2600000.25, "2600000.1500000000000"},  // beyond them
      {-1e-10, "-0.0000000000360"},
      {NAN, "nan"},
      {-INFINITY, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDms(c.degrees), c.expected) << c.degrees;
}

TEST(FormatDms, RoundTripsThroughParseDms) {
  for (double d : {0.0, 1e-7, 14.123456789, 49.9999, 54.83333333, -17.00833333, 359.99}) {
    EXPECT_NEAR(ParseDms(FormatDms(d)), d, 1e-12) << d;
  }
}

}  // namespace
}  // namespace kelvano
