// Field splitting, key look-ups, number reading and fixed-decimal writing.
#include <gtest/gtest.h>

#include <cfenv>
#include <charconv>
#include <cstring>
#include <limits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "infra/text_utils.h"

namespace kelvano {
namespace {

struct FieldCase {
  const char* text;
  int flags;
  int n;
  const char* expected;
};

TEST(GetField, Table) {
  const FieldCase cases[] = {
      {"a  b", 0, 2, "b"},            // runs of blanks act as one separator
      {"a  b", 4, 2, ""},             // the empty field between the blanks counts
      {"a  b", 4, 3, "b"},
      {"a \"b c\" d", 0, 2, "b c"},   // quotes protect the blank and are dropped
      {"a \"b c\" d", 0, 3, "d"},
      {"a \"b c\" d", 8, 2, "b"},     // quotes off: they still vanish but protect nothing
      {"a|b", 1, 2, "b"},             // "|" always separates
      {"a b|c", 1, 1, "a b"},         // blanks belong to the field
      {"a\tb", 1, 2, "b"},            // control characters separate
      {"a\x1f" "b", 0, 1, "a\x1f" "b"},  // ... but only codes 0 to 30
      {"a}b~c", 0, 1, "a}b~c"},
      {"a}b~c", 2, 3, "c"},           // characters above "|" separate with flag 2
      {"a||b", 5, 2, ""},
      {"a||b", 5, 3, "b"},
      {"a||b", 1, 2, "b"},
      {"|a", 4, 1, ""},
      {"|a", 4, 2, "a"},
      {"PN100 N 52.1", 0, 3, "52.1"},
      {"a b", 0, 3, ""},              // past the end
      {"a b", 0, 0, ""},
      {"", 0, 1, ""},
      {"\"\" x", 0, 1, "x"},          // an empty quoted field does not count
      {"x \"\"", 4, 2, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetField(c.text, c.flags, c.n), c.expected)
        << "text [" << c.text << "] flags " << c.flags << " n " << c.n;
  }
}

TEST(SplitFields, Utf8SequenceIsOneCharacter) {
  // "ł" (2 bytes) and "€" (3 bytes) are single characters above "|".
  EXPECT_EQ(SplitFields("a\xC5\x82" "b", 2, 1000), (StringList{"a", "b"}));
  EXPECT_EQ(SplitFields("a\xE2\x82\xAC\xE2\x82\xAC" "b", 6, 1000), (StringList{"a", "", "b"}));
  EXPECT_EQ(SplitFields("a\xF0\x9F\x98\x80" "b", 2, 1000), (StringList{"a", "b"}));
  // Without flag 2 the whole sequence stays in the field.
  EXPECT_EQ(SplitFields("Kra\xC5\x82" "ow x", 0, 1000), (StringList{"Kra\xC5\x82" "ow", "x"}));
  // A lone lead byte at the end does not read past the text.
  EXPECT_EQ(SplitFields("a\xE2", 2, 1000), (StringList{"a"}));
}

TEST(SplitFields, StopsAfterMaxFields) {
  EXPECT_EQ(SplitFields("a b c d", 0, 2), (StringList{"a", "b"}));
  EXPECT_EQ(SplitFields("a b", 0, 0), StringList{});
}

TEST(FieldCount, Table) {
  const struct {
    const char* text;
    int flags;
    int count;
  } cases[] = {
      {"a b ", 0, 2},    // a final separator adds no empty field
      {"a b|", 5, 1},
      {"a||", 5, 2},
      {"a||b", 5, 3},
      {"", 0, 0},
      {"   ", 0, 0},
      {"   ", 4, 3},
      {"a \"b c\" d", 0, 3},
      {"a,b c", 0, 2},   // commas are ordinary characters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldCount(c.text, c.flags), c.count) << "[" << c.text << "] " << c.flags;
  }
}

TEST(GetRw5Value, Table) {
  EXPECT_EQ(GetRw5Value("BP,PN100,LA52.1", "PN"), "100");
  EXPECT_EQ(GetRw5Value("BP,PN100,LA52.1", "LA"), "52.1");
  EXPECT_EQ(GetRw5Value("BP,PN100,LA52.1", "XX"), "");
  EXPECT_EQ(GetRw5Value("PN1,PN2", "PN"), "2");  // the key must follow a comma
  EXPECT_EQ(GetRw5Value("GS,PN5,", "PN"), "5");
}

struct KeyValueCase {
  const char* list;
  const char* key;
  const char* sep;
  bool allowGroupStart;
  bool found;
  const char* value;
  const char* group;
};

TEST(GetKeyValue, Table) {
  const KeyValueCase cases[] = {
      {"x=1;y=(a;b);z=3", "y", ";", true, true, "(a;b)", ""},
      {"a=(b|y=5)|y=2", "y", "|", false, true, "2", ""},
      {"a=(b|y=5)", "y", "|", false, false, "", ""},
      {"x=1;y=2", "x", ";", true, true, "1", ""},   // a key at the very start
      {"x=1;y=2", "y", ";", true, true, "2", ""},
      {"xy=1;y=2", "y", ";", true, true, "2", ""},  // not the end of a longer key
      {"x=1;y=", "y", ";", true, true, "", ""},
      {"x=1", "q", ";", true, false, "", ""},
      {"p=(a;k=5);x=1", "k", ";", true, true, "5", ""},   // group start allowed
      {"p=(k=5;b)", "k", "|", true, true, "5;b", ""},
      {"y=(a(b);c)", "y", ";", true, true, "(a(b);c)", ""},
      {"y=(a;b", "y", ";", true, true, "", ""},     // still open at the end: empty
      {"x=1;G(a b)=7;z", "G", ";", true, true, "7", "a b"},
      {"x=1;G(a(b)c)", "G", ";", true, false, "", "a(b)c"},
      {"x=(G(q)=3)", "G", ";", true, true, "3", "q"},
      {"x=1;G(a;b)=7", "G", ";", true, false, "", ""},  // a separator inside the group
  };
  for (const auto& c : cases) {
    KeyValueResult r = GetKeyValue(c.list, c.key, c.sep, c.allowGroupStart);
    EXPECT_EQ(r.found, c.found) << c.list << " / " << c.key;
    EXPECT_EQ(r.value, c.value) << c.list << " / " << c.key;
    EXPECT_EQ(r.group, c.group) << c.list << " / " << c.key;
  }
}

TEST(SplitAt, FirstOccurrenceAndTopLevel) {
  auto r = SplitAt("a=b=c", "=");
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.before, "a");
  EXPECT_EQ(r.after, "b=c");
  r = SplitAt("abc", ";");
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.before, "abc");
  r = SplitAtTopLevel("f(a;b);c", ";");
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.before, "f(a;b)");
  EXPECT_EQ(r.after, "c");
  EXPECT_FALSE(SplitAtTopLevel("(a;b)", ";").found);
}

TEST(SplitToList, Table) {
  EXPECT_EQ(SplitToList("a;b;c", ";", false), (StringList{"a", "b", "c"}));
  EXPECT_EQ(SplitToList("a;(b;c);d", ";", true), (StringList{"a", "(b;c)", "d"}));
  EXPECT_EQ(SplitToList("a;(b;c);d", ";", false), (StringList{"a", "(b", "c)", "d"}));
  EXPECT_EQ(SplitToList("a;;b", ";", false), (StringList{"a", "", "b"}));
  EXPECT_EQ(SplitToList("a;", ";", true), (StringList{"a"}));
  EXPECT_EQ(SplitToList("", ";", true), StringList{});
}

TEST(ReplaceAll, Table) {
  const struct {
    const char* text;
    const char* oldText;
    const char* newText;
    const char* expected;
  } cases[] = {
      {"aa", "a", "aa", "aaaa"},     // new text holds the old one: ends
      {"abc", "b", "", "ac"},
      {"aaaa", "aa", "a", "a"},      // searched again from the start after each replacement
      {"aab", "ab", "b", "b"},
      {"aaaab", "ab", "b", "b"},
      {"xaaabbby", "ab", "", "xy"},    // removals close up into new occurrences
      {"abab", "ab", "ba", "bbaa"},    // "baab", "baba", "bbaa": new occurrences across seams
      {"aabab", "aba", "c", "acb"},    // overlapping occurrences: the leftmost wins
      {"$DATAR$DATAR", "$DATAR", "01-02-2024", "01-02-202401-02-2024"},
      {"", "a", "b", ""},
      {"x", "", "y", "x"},
      {"a.b.c", ".", ",", "a,b,c"},
      {"#13x#13", "#13", "\r", "\rx\r"},
      // Doubling a character of the internal marker text: one pass, no endless recursion.
      {"a#b", "#", "##", "a##b"},
      {"$x$", "$", "$$", "$$x$$"},
      {"a@b", "@", "@!", "a@!b"},
      {"a,b,,c,", ",", "\t", "a\tb\t\tc\t"},  // one character: each occurrence once
      {",,", ",", "", ""},
      {"xyz", "q", "r", "xyz"},
      {"N52.1", "N", "", "52.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText), c.expected) << c.text;
  }
}

// Hundreds of thousands of replacements in one line, and rewrites that cascade through the
// whole text, finish in one pass (the test would run for minutes otherwise).
TEST(ReplaceAll, LongTextsInOnePass) {
  std::string keywords;
  for (int i = 0; i < 200000; ++i) keywords += "$DATAR";
  const std::string dates = ReplaceAll(keywords, "$DATAR", "01-02-2024");
  EXPECT_EQ(dates.size(), 200000u * 10);
  EXPECT_EQ(dates.find("$DATAR"), std::string::npos);

  const std::string cascade = std::string(300000, 'a') + std::string(300000, 'b');
  EXPECT_EQ(ReplaceAll(cascade, "ab", ""), "");
  EXPECT_EQ(ReplaceAll(std::string(300000, 'a') + "b", "ab", "b"), "b");
  EXPECT_EQ(ReplaceAll(std::string(600000, 'x'), "#13", "\r"), std::string(600000, 'x'));
}

TEST(PadText, Table) {
  EXPECT_EQ(PadText("ab", 4), "ab  ");
  EXPECT_EQ(PadText("ab", -4), "  ab");
  EXPECT_EQ(PadText("abcdef", 4), "abcdef");
  EXPECT_EQ(PadText("ab", 0), "ab");
  EXPECT_EQ(PadText("\xC5\x82\xC3\xB3", 3), "\xC5\x82\xC3\xB3 ");  // counts characters
}

TEST(Trim, ControlCharactersAndBlanks) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_TRUE(SameTextAscii("Section", "SECTION"));
  EXPECT_FALSE(SameTextAscii("Section", "Sectio"));
}

struct NumberCase {
  const char* text;
  double value;
};

TEST(StrToFloatLenient, Table) {
  const NumberCase cases[] = {
      {"N 52.25 m", 52.25}, {"1,234.5", 1.2345}, {"34N", 34},      {"", 0},
      {"abc", 0},           {"-12,5", -12.5},    {"1.5E3", 1500},  {"E5", 5},
      {"e-3", -3},          {"3.0e-2x", 0.03},   {"-", 0},         {"12-3", 12},
      {"+7", 7},            {"xyz", 0},
      // Runs of eight digits and more beside other characters.
      {"12345678.9.1", 12345678.91}, {"1234567a89", 123456789}, {"12345678x", 12345678},
      {"x12345678", 12345678}, {"1234567812345678.5", 1234567812345678.5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(StrToFloatLenient(c.text), c.value) << "[" << c.text << "]";
  }
}

// Numbers beyond what a double holds read as infinity, never as a shorter part of themselves;
// a damaged field whose next key's letter reads as an exponent mark is one of them. Long
// fields that are not one number as a whole are read in one pass (a search from the longest
// part down took minutes for 100 000 digits).
TEST(StrToFloatLenient, HugeAndLongNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::string digits(100000, '7');
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"1e400", inf},
      {"-1e400", -inf},
      {"1.8e309", inf},
      {"1e-400", 0},
      {std::string(400, '9'), inf},
      {std::string("2532930.9461\0\0EL50.8737", 23), inf},
      {"2532930.9461 EL", 2532930.9461},
      {digits, inf},
      {digits + "-1", inf},
      {"-" + digits + "x-", -inf},
      {"0." + digits + "-", 0.7777777777777778},
      {"5." + digits + "e-3-", 0.005777777777777778},
      {"1." + digits + "e", 1.7777777777777777},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(StrToFloatLenient(c.text), c.value) << "[" << c.text.substr(0, 40) << "]";
  }
}

// Control characters other than tab and the line breaks go; the rest of the text stays.
TEST(RemoveControlCharacters, Table) {
  const struct {
    std::string text, kept;
    bool removed;
  } cases[] = {
      {"plain text", "plain text", false},
      {"", "", false},
      {std::string("a\0b", 3), "ab", true},
      {"\x1b[31mred\x1b[0m", "[31mred[0m", true},
      {"tab\tand\r\nbreaks", "tab\tand\r\nbreaks", false},
      {"\x01\x08\x0b\x0c\x1f\x7f", "", true},
      {"z\xc5\xbc\xc3\xb3\x7f", "z\xc5\xbc\xc3\xb3", true},  // UTF-8 bytes are no controls
      // Long lines are passed eight bytes at a time: a control byte in any place of a word,
      // next to bytes just above and below the controls, and after a tab or UTF-8 bytes.
      {"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef", false},
      {"0123456789abcdef0123456\x7f", "0123456789abcdef0123456", true},
      {"0123456789abcdef\x01" "23456789", "0123456789abcdef23456789", true},
      {"01234567" "89ab\x1f" "def" "!!!!!!!!", "01234567" "89abdef" "!!!!!!!!", true},
      {"        \x7e\x7e\x80\xff\x20\x21\x7f\x7e", "        \x7e\x7e\x80\xff\x20\x21\x7e", true},
      {"\xc5\xbc\xc5\xbc\xc5\xbc\xc5\xbc\xc5\xbc\xc5\xbc\x1b", "\xc5\xbc\xc5\xbc\xc5\xbc\xc5\xbc\xc5\xbc\xc5\xbc", true},
      {"a\tb\tc\td\te\tf\tg\th\x02i", "a\tb\tc\td\te\tf\tg\thi", true},
      {"a\tb\tc\td\te\tf\tg\thij\r\n", "a\tb\tc\td\te\tf\tg\thij\r\n", false},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(HoldsControlCharacters(text), c.removed) << c.kept;
    EXPECT_EQ(RemoveControlCharacters(text), c.removed) << c.kept;
    EXPECT_EQ(text, c.kept);
  }
}

// Short plain decimals are read on a fast path: each must be the double from_chars gives,
// under any rounding mode.
TEST(StrToFloatLenient, PlainDecimalsReadAsFromChars) {
  std::mt19937_64 random(7);
  auto expectSameAsFromChars = [](const std::string& text) {
    const bool negative = text[0] == '-';
    double expected = 0;
    std::from_chars(text.data() + (negative ? 1 : 0), text.data() + text.size(), expected);
    if (negative) expected = -expected;
    const double read = StrToFloatLenient(text);
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
  };
  for (const char* text : {"0.3", "-0.0", "1.", ".5", "-.5", "007.50", "123456789012345",
                           "1234567890123456", "0.000000000000001", "5779787.1358", "9.9999"})
    expectSameAsFromChars(text);
  auto randomDecimal = [&random] {
    std::string text = (random() % 4 == 0) ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 17);
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    return text;
  };
  for (int i = 0; i < 20000; ++i) expectSameAsFromChars(randomDecimal());
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (const char* text : {"0.3", "-0.3", "5779787.1358", "0.0109"})
      expectSameAsFromChars(text);
    for (int i = 0; i < 5000; ++i) expectSameAsFromChars(randomDecimal());
    std::fesetround(FE_TONEAREST);
  }
}

TEST(StrToFloatDot, Table) {
  const NumberCase cases[] = {
      {"1.5", 1.5}, {"1,5", 1.5}, {"", 0},        {"-2.25", -2.25}, {" 3 ", 3},
      {"1e3", 1000}, {"+4", 4},   {"abc", 0},     {"inf", 0},       {"nan", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(StrToFloatDot(c.text), c.value) << "[" << c.text << "]";
  }
}

TEST(IsNumber, Table) {
  EXPECT_TRUE(IsNumber("1.5"));
  EXPECT_TRUE(IsNumber("1,5"));
  EXPECT_TRUE(IsNumber("-1e-3"));
  EXPECT_FALSE(IsNumber(""));
  EXPECT_FALSE(IsNumber("1.5.2"));
  EXPECT_FALSE(IsNumber("12a"));
  EXPECT_FALSE(IsNumber("-"));
  EXPECT_FALSE(IsNumber("inf"));
}

struct FixedCase {
  int digits;
  double x;
  const char* expected;
};

TEST(FormatFixed, Table) {
  const FixedCase cases[] = {
      {3, 1.2345, "1.234"},    // the product is exactly 1234.5: tie to even
      {3, 2.0015, "2.002"},
      {3, -0.0004, "0.000"},   // never a negative zero
      {2, 0.125, "0.12"},
      {2, 0.375, "0.38"},
      {2, -0.125, "-0.12"},
      {0, 2.5, "2"},
      {0, 3.5, "4"},
      {0, -0.4, "0"},
      {0, -0.0, "0"},
      {3, 0.0, "0.000"},
      {3, -0.0, "0.000"},
      {3, 5712345.6785, "5712345.678"},
      {3, -12.3456, "-12.346"},
      {4, 0.00005, "0.0000"},
      {4, 0.00015, "0.0001"},  // the product is just below 1.5
      {1, 0.05, "0.0"},        // 0.05*10 rounds to exactly 0.5 in double: the tie goes to 0
      {2, 1e15, "1000000000000000.00"},
      {3, 7.0, "7.000"},
      {8, 52.123456789, "52.12345679"},
      {0, 9.1e18, "9100000000000000000"},    // the largest whole numbers: exact digits
      {0, 1e19, "10000000000000000000"},
      {2, -1e17, "-100000000000000000.00"},
      {17, 0.5, "0.50000000000000000"},        // many decimals of a short whole number
      {18, -0.25, "-0.250000000000000000"},
      {40, 0.0, "0.0000000000000000000000000000000000000000"},
      {41, 0.0, "0.00000000000000000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.digits, c.x), c.expected) << c.digits << " " << c.x;
  }
}

TEST(FormatFixed, IgnoresCallerRoundingMode) {
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(FormatFixed(2, 0.125), "0.12");
  std::fesetround(FE_TONEAREST);
  // Products that round differently in the other modes, and the caller's mode left in force.
  const double values[] = {0.145, -0.145, 1.005, 2.675, 5779787.13585, 1.0 / 3.0, -2.0 / 3.0};
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    for (const double x : values) {
      for (int digits : {2, 3, 4}) {
        const std::string nearest = FormatFixed(digits, x);
        std::fesetround(mode);
        const std::string inMode = FormatFixed(digits, x);
        const int after = std::fegetround();
        volatile double one = 1, three = 3;
        const double third = one / three;  // by the mode in force after the call
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(inMode, nearest) << mode << " " << digits << " " << x;
        EXPECT_EQ(after, mode);
        if (mode == FE_UPWARD) {
          EXPECT_GT(third, one / three);
        }
      }
    }
  }
}

TEST(FormatFixed, MoreDecimalsThanADoubleHolds) {
  EXPECT_EQ(FormatFixed(400, 0.0), "0." + std::string(400, '0'));
  EXPECT_EQ(FormatFixed(308, 1e-300), "0." + std::string(299, '0') + "1" + std::string(8, '0'));
}

TEST(FormatFixed, NoNumberGivesNoText) {
  for (const double x : {std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(FormatFixed(3, x), "");
    EXPECT_EQ(FormatFixed(0, x), "");
    EXPECT_EQ(FormatFixedExt(3, static_cast<long double>(x)), "");
  }
}

TEST(FormatFixed, NoPointForZeroDigits) {
  EXPECT_EQ(FormatFixed(0, 1234.4), "1234");
  EXPECT_EQ(FormatFixed(-1, 1234.4), "1234");
}

TEST(FormatFixedExt, Table) {
  EXPECT_EQ(FormatFixedExt(3, 1.5L), "1.500");
  EXPECT_EQ(FormatFixedExt(2, -0.001L), "0.00");
  EXPECT_EQ(FormatFixedExt(0, 12.0L), "12");
  EXPECT_EQ(FormatFixedExt(2, -1.25L), "-1.25");
}

TEST(FormatG, Table) {
  EXPECT_EQ(FormatG(1.5), "1.5");
  EXPECT_EQ(FormatG(100), "100");
  EXPECT_EQ(FormatG(1e20), "1E20");
  EXPECT_EQ(FormatG(1.5e-7), "1.5E-7");
  EXPECT_EQ(FormatG(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatG(-2.0), "-2");
}

TEST(DaysToSeconds, Scales) { EXPECT_DOUBLE_EQ(DaysToSeconds(1.5), 129600.0); }

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

// Every field of a text, quoted or not, is the one SplitFields finds, whichever the flags;
// so are the fields of a plain text read in place.
TEST(GetField, EveryFieldAsTheSplitterFindsIt) {
  const std::string plain = std::string("ab |,}~\t\x1F") + '\0';
  const std::string mixed = plain + "\"\xC5\x82\xC3";
  std::mt19937 rng(777);
  for (const std::string& alphabet : {plain, mixed}) {
    for (int round = 0; round < 2000; ++round) {
      std::string text;
      const int length = static_cast<int>(rng() % 24);
      for (int i = 0; i < length; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
      for (int flags = 0; flags < 16; ++flags) {
        const StringList fields = SplitFields(text, flags, 1000);
        std::vector<std::string_view> views;
        if (SplitPlainFields(text, flags, 1000, views)) {
          ASSERT_EQ(StringList(views.begin(), views.end()), fields) << "text \"" << text << "\"";
        } else {
          ASSERT_NE(alphabet, plain);
        }
        for (const int most : {1, 2}) {
          if (SplitPlainFields(text, flags, most, views)) {
            ASSERT_EQ(StringList(views.begin(), views.end()), SplitFields(text, flags, most));
          }
        }
        for (int n = 1; n <= static_cast<int>(fields.size()) + 1; ++n)
          ASSERT_EQ(GetField(text, flags, n),
                    n <= static_cast<int>(fields.size()) ? fields[n - 1] : "")
              << "text \"" << text << "\" flags " << flags << " field " << n;
      }
    }
  }
}

// Arbitrary text must never crash or hang the splitters and look-ups.
TEST(TextUtilsRobustness, ArbitraryTextIsHandled) {
  const std::string alphabet = std::string("ab=;|()\" ,.-eE0123456789^}~\t\r\n\xC5\x82\xE2\x82\xAC\xF0\xFF") + '\0';
  std::mt19937 rng(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int len = static_cast<int>(rng() % 40);
    for (int i = 0; i < len; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
    for (int flags = 0; flags < 16; ++flags) {
      StringList fields = SplitFields(text, flags, 1000);
      EXPECT_EQ(static_cast<int>(fields.size()), FieldCount(text, flags));
      if (!fields.empty()) {
        EXPECT_EQ(GetField(text, flags, 1), fields[0]);
        EXPECT_EQ(GetField(text, flags, static_cast<int>(fields.size())), fields.back());
      }
    }
    for (const char* key : {"a", "b", ""}) {
      for (const char* sep : {";", "|", ""}) {
        GetKeyValue(text, key, sep, true);
        GetKeyValue(text, key, sep, false);
      }
    }
    SplitToList(text, ";", true);
    SplitAtTopLevel(text, "|");
    ReplaceAll(text, "a", "b");
    ReplaceAll(text, "ab", "ba");
    StrToFloatLenient(text);
    StrToFloatDot(text);
    IsNumber(text);
    GetRw5Value(text, "a");
    PadText(text, -30);
  }
}

}  // namespace
}  // namespace kelvano
