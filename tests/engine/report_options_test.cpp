// Report options: defaults, the settings file's sections and keys, name-based setting and
// the interlocks between controls. Every test uses its own temporary settings file.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/report_options.h"
#include "infra/app_settings.h"
#include "infra/temp_folder.h"
#include "infra/text_file.h"

namespace kelvano {
namespace {

// Points the application's settings at a file in a temporary folder for the length of one test.
// Tests write that file raw with WriteIni or through SaveConfig, then read it back with ParseIni
// or LoadReportOptions.
class ReportOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAppIniFileName(ini_); }
  // The settings file is closed first and its name cleared after that. Both happen before the
  // members are destroyed, so the file is no longer in use when the temporary folder goes away.
  void TearDown() override {
    CloseAppIni();
    SetAppIniFileName("");
  }
  // The text is written as given, so each test spells out its own line ends (\r\n).
  void WriteIni(const std::string& text) { test::WriteBytes(ini_, text); }
  // The settings file as section -> keys in file order, with their values.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> ParseIni() const {
    // The map sorts the sections by name, but the keys of each section sit in a vector, which
    // keeps file order and would also show a key written twice.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> out;
    std::string section;
    for (const std::string& line : LoadTextLines(ini_)) {
      if (line.empty()) continue;
      if (line.front() == '[') {
        // Drops the brackets: "[TEdit]" has 7 characters, and 5 of them from position 1 give
        // "TEdit".
        section = line.substr(1, line.size() - 2);
        // Indexing the map creates the entry, so a section without keys still counts in the map's
        // size.
        out[section];
        continue;
      }
      // The line is split at the first "=", so a value may itself contain one. Keys before the
      // first header would land under an empty section name.
      const size_t eq = line.find('=');
      out[section].emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return out;
  }

  // Must stay declared before ini_: members are initialised in this order, and ini_ asks temp_ for
  // its path.
  test::TempFolder temp_;
  std::string ini_ = temp_.File("kelvano.ini");
};

// Reads the options through their names in stored form, so two states can be compared as maps and
// a failure shows the name of the option that differs.
std::map<std::string, std::string> AllValues(const TReportOptions& o) {
  std::map<std::string, std::string> values;
  for (const std::string& name : ReportOptionNames()) values[name] = GetOptionByName(o, name);
  return values;
}

// Built-in state of every control, in stored form.
const std::map<std::string, std::string> kDefaults = {
    {"RadioButtonTxtMode", "1"}, {"RadioButtonHtmlMode", "0"}, {"CheckBoxEQ", "1"},
    {"CheckBoxES", "1"}, {"CheckBoxPJ", "1"}, {"CheckBoxDT", "1"}, {"CheckBoxDTnowgs", "1"},
    {"CheckBoxHA", "1"}, {"CheckBoxVA", "1"}, {"CheckBoxCS", "1"}, {"CheckBoxBP", "1"},
    {"CheckBoxBPinu", "1"}, {"CheckBoxCalcPts", "1"}, {"CheckBoxAvCoord", "0"},
    {"ValEditACRadius", "0,05"}, {"CheckBoxAvCoordUseH", "1"}, {"CheckBoxAvCoordUseRMS", "0"},
    {"CheckBoxAvRepByDay", "0"}, {"CheckBoxCtrlPtsCoord", "1"}, {"EditCtrlPtSuffix", "'"},
    {"CheckBoxCtrRepByDay", "0"}, {"CheckBoxUseCRD", "1"}, {"CheckBoxUseLOC", "1"},
    {"SpinEditDefECount", "1"}, {"RadioButtonCoGeo", "0"}, {"RadioButtonCoCar", "0"},
    {"RadioButtonCoCarD", "1"}, {"CheckBoxReduceELH", "1"}, {"CheckBoxAH", "0"},
    {"CheckBoxDate", "0"}, {"CheckBoxGMT", "0"}, {"CheckBoxCode", "1"},
    {"CheckBoxDisplayWGS", "1"}, {"CheckBoxDisplayElevationMask", "0"},
    {"RadioButtonRMS", "1"}, {"RadioButtonMp", "0"}, {"CheckBoxPtLstRMS", "1"},
    {"SpinEditPrecXY", "3"}, {"SpinEditPrecH", "3"}, {"SpinEditPrecBL", "7"},
    {"EditDefElevationMaskAngle", "13"}, {"RadioButtonTxtSaveAs", "1"},
    {"RadioButtonTxtSaveDef", "0"}, {"CheckBoxAutoRefresh", "1"}, {"EditReportTemplate", "0"},
};

TEST_F(ReportOptionsTest, DefaultsAndNames) {
  TReportOptions o;
  EXPECT_EQ(AllValues(o), kDefaults);
  // A new option changes these counts and kDefaults as well, and the stored list by one more if
  // the option is persisted.
  EXPECT_EQ(ReportOptionNames().size(), 45u);
  ASSERT_EQ(PersistedOptionNames().size(), 44u);
  // The order of this list matters beyond the file's layout: loading applies the values in list
  // order, and that decides which of two conflicting controls wins.
  EXPECT_EQ(PersistedOptionNames().front(), "RadioButtonTxtSaveDef");
  EXPECT_EQ(PersistedOptionNames().back(), "EditReportTemplate");
  // Every stored name is a control, once; the only control not stored is TxtSaveAs.
  std::map<std::string, int> seen;
  for (const std::string& n : PersistedOptionNames()) {
    const TOptionInfo* info = FindReportOption(n);
    // Stops the test before the pointer is used if a stored name has no control.
    ASSERT_NE(info, nullptr) << n;
    EXPECT_TRUE(info->Persisted) << n;
    // The counter reaches 2 at the second occurrence of a name, so a duplicate fails here.
    EXPECT_EQ(++seen[n], 1) << n;
  }
  EXPECT_FALSE(FindReportOption("RadioButtonTxtSaveAs")->Persisted);
  // The lookup ignores case and returns the control under its proper spelling.
  EXPECT_EQ(FindReportOption("checkboxdate")->Name, "CheckBoxDate");
  EXPECT_EQ(FindReportOption("NoSuchBox"), nullptr);
}

TEST_F(ReportOptionsTest, SaveWritesTheSectionsKeysAndValueForms) {
  TReportOptions o;
  // Differs from the default 0, so the value found in the file must have come from this object.
  o.templateNumber = 2;
  SaveConfig(o);
  // Not const, because the checks below use the map's index operator. The size is checked first,
  // since indexing a missing section would add it.
  auto ini = ParseIni();
  // The settings file holds nothing but the four control sections.
  ASSERT_EQ(ini.size(), 4u);
  using Keys = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(ini["TRadioButton"], (Keys{{"RadioButtonTxtSaveDef", "0"},
                                       {"RadioButtonTxtMode", "1"},
                                       {"RadioButtonHtmlMode", "0"},
                                       {"RadioButtonRMS", "1"},
                                       {"RadioButtonMp", "0"}}));
  // EditReportTemplate is stored with the spin edits despite its name; the section comes from the
  // option table and not from the name's beginning.
  EXPECT_EQ(ini["TSpinEdit"], (Keys{{"SpinEditPrecXY", "3"},
                                    {"SpinEditPrecH", "3"},
                                    {"SpinEditPrecBL", "7"},
                                    {"SpinEditDefECount", "1"},
                                    {"EditReportTemplate", "2"}}));
  // Edit texts are stored as typed, so the radius keeps its decimal comma and is not turned into a
  // number first.
  EXPECT_EQ(ini["TEdit"], (Keys{{"ValEditACRadius", "0,05"},
                                {"EditCtrlPtSuffix", "'"},
                                {"EditDefElevationMaskAngle", "13"}}));
  // The check boxes, including the three WGS 84 boxes named like radio buttons, in list order.
  StringList expectedBoxes;
  // The expected names are taken from the stored list itself, which ties the order of the keys in
  // the file to the order of that list.
  for (const std::string& n : PersistedOptionNames()) {
    if (FindReportOption(n)->Section == "TCheckBox") expectedBoxes.push_back(n);
  }
  // With 5 radio buttons, 5 spin edits and 3 edits this makes up the 44 stored options.
  ASSERT_EQ(expectedBoxes.size(), 31u);
  // The loop below indexes the section by position, so its size must be right before going on.
  ASSERT_EQ(ini["TCheckBox"].size(), 31u);
  for (size_t i = 0; i < expectedBoxes.size(); ++i) {
    EXPECT_EQ(ini["TCheckBox"][i].first, expectedBoxes[i]);
    EXPECT_EQ(ini["TCheckBox"][i].second, kDefaults.at(expectedBoxes[i])) << expectedBoxes[i];
  }
  EXPECT_NE(ini["TCheckBox"][0].first.find("CheckBoxAvRepByDay"), std::string::npos);

  // Raw text: the first keys of the first two sections, as the file spells them.
  const std::string raw = test::ReadBytes(ini_);
  // ParseIni hides line ends and blanks, so the raw bytes are checked too: \r\n after every entry
  // here and nothing around the "=".
  EXPECT_NE(raw.find("[TRadioButton]\r\nRadioButtonTxtSaveDef=0\r\nRadioButtonTxtMode=1\r\n"),
            std::string::npos)
      << raw;
  EXPECT_NE(raw.find("[TSpinEdit]\r\nSpinEditPrecXY=3\r\nSpinEditPrecH=3\r\nSpinEditPrecBL=7\r\n"),
            std::string::npos);
  EXPECT_NE(raw.find("[TEdit]\r\nValEditACRadius=0,05\r\n"), std::string::npos);
  EXPECT_NE(raw.find("RadioButtonCoCarD=1\r\n"), std::string::npos);
  EXPECT_EQ(raw.find("RadioButtonTxtSaveAs"), std::string::npos);
  EXPECT_EQ(raw.find("ReportTemplates"), std::string::npos);  // templates are not options
}

TEST_F(ReportOptionsTest, EveryStoredOptionRoundTrips) {
  // Each stored control away from its default, in a combination the interlocks allow.
  const std::vector<std::pair<std::string, std::string>> changes = {
      {"RadioButtonHtmlMode", "1"}, {"CheckBoxEQ", "0"}, {"CheckBoxES", "0"}, {"CheckBoxPJ", "0"},
      {"CheckBoxDT", "0"}, {"CheckBoxDTnowgs", "0"}, {"CheckBoxHA", "0"}, {"CheckBoxVA", "0"},
      {"CheckBoxCS", "0"}, {"CheckBoxBP", "0"}, {"CheckBoxBPinu", "0"}, {"CheckBoxCalcPts", "0"},
      {"CheckBoxAvCoord", "1"}, {"ValEditACRadius", "0.125"}, {"CheckBoxAvCoordUseH", "0"},
      {"CheckBoxAvCoordUseRMS", "1"}, {"CheckBoxAvRepByDay", "1"}, {"CheckBoxCtrlPtsCoord", "0"},
      {"EditCtrlPtSuffix", "_k"}, {"CheckBoxCtrRepByDay", "1"}, {"CheckBoxUseCRD", "0"},
      {"CheckBoxUseLOC", "0"}, {"SpinEditDefECount", "250"}, {"RadioButtonCoGeo", "1"},
      {"RadioButtonCoCar", "1"}, {"CheckBoxReduceELH", "0"}, {"CheckBoxAH", "1"},
      {"CheckBoxDate", "1"}, {"CheckBoxGMT", "1"}, {"CheckBoxCode", "0"},
      {"CheckBoxDisplayWGS", "0"}, {"CheckBoxDisplayElevationMask", "1"}, {"RadioButtonMp", "1"},
      {"CheckBoxPtLstRMS", "0"}, {"SpinEditPrecXY", "4"}, {"SpinEditPrecH", "1"},
      {"SpinEditPrecBL", "9"}, {"EditDefElevationMaskAngle", "10"},
      {"RadioButtonTxtSaveDef", "1"}, {"CheckBoxAutoRefresh", "0"},
  };
  TReportOptions changed;
  // The changes run in the order listed, each with its interlocks. CheckBoxBP=0 already switches
  // to plain Cartesian coordinates, and RadioButtonCoCar=1 later agrees with it; a pair that
  // disagreed would undo an earlier change.
  for (const auto& [name, value] : changes) {
    const TOptionSetResult set = SetOptionByName(changed, name, value);
    // A refused value would leave its default in place and weaken the round trip, so the test
    // stops here with the error text.
    ASSERT_TRUE(set) << set.text();
  }
  changed.templateNumber = 7;
  // Every stored option now differs from its default (CoCarD and the radio partners by
  // their interlocks).
  const auto values = AllValues(changed);
  // Guards the test itself: a stored option that is added later but missing from the changes still
  // has its default and fails here.
  for (const std::string& n : PersistedOptionNames()) {
    EXPECT_NE(values.at(n), kDefaults.at(n)) << n;
  }
  SaveConfig(changed);
  // Starts from the defaults, so every changed value must have come out of the file.
  TReportOptions loaded;
  LoadReportOptions(loaded);
  // This covers RadioButtonTxtSaveAs too, which is not in the file: reading
  // RadioButtonTxtSaveDef=1 switches it off.
  EXPECT_EQ(AllValues(loaded), values);

  // And the defaults come back as defaults, read over the changed state; only the unstored
  // partner of RadioButtonTxtSaveDef stays off (unchecking a radio button checks no other).
  SaveConfig(TReportOptions{});
  // Loaded over the changed state on purpose: a value that was not read from the file would keep
  // its changed form and show.
  LoadReportOptions(loaded);
  auto expected = kDefaults;
  expected["RadioButtonTxtSaveAs"] = "0";
  EXPECT_EQ(AllValues(loaded), expected);
}

// Loading is forgiving where setting by name is strict: SpinEditPrecXY=9 is brought down to 4
// here, while SetOptionByName refuses even 5.
TEST_F(ReportOptionsTest, LoadingKeepsWhatTheFileLacksOrGarbles) {
  WriteIni(
      "[TCheckBox]\r\nCheckBoxDate=1\r\nCheckBoxCode=maybe\r\n"
      "[TSpinEdit]\r\nSpinEditPrecXY=9\r\nSpinEditPrecBL=0\r\nSpinEditDefECount=x\r\n"
      "EditReportTemplate=0x0A\r\n"
      "[TEdit]\r\nValEditACRadius= 0,2 \r\n");
  TReportOptions o;
  o.pointColumns.utcTime = true;  // not in the file: stays as it is
  LoadReportOptions(o);
  EXPECT_TRUE(o.pointColumns.date);
  EXPECT_TRUE(o.pointColumns.code);  // unreadable: unchanged
  EXPECT_TRUE(o.pointColumns.utcTime);
  EXPECT_EQ(o.display.planeDecimals, 4);   // kept within 1..4
  EXPECT_EQ(o.display.latLonDecimals, 1);  // kept within 1..9
  // "x" is not a number, so the default stays; this is unlike the two values above, which are
  // numbers and are moved into their range.
  EXPECT_EQ(o.survce.defaultEpochCount, 1);
  // The file gives 0x0A: whole numbers may be written in hexadecimal, and this one reads as 10.
  EXPECT_EQ(o.templateNumber, 10);
  // The blanks around the value are gone but the comma stays. Only AveragingRadiusMetres turns the
  // text into 0.2.
  EXPECT_EQ(o.averaging.radius, "0,2");
  EXPECT_EQ(o.control.pointSuffix, "'");
  EXPECT_DOUBLE_EQ(AveragingRadiusMetres(o), 0.2);
}

// Each value read acts like a click on its control, so the result depends on order. With RMS=1 and
// Mp=1 in the file, RMS first unchecks Mp, then Mp unchecks RMS, and Mp is left on.
TEST_F(ReportOptionsTest, LoadingRunsTheInterlocksInListOrder) {
  struct Case {
    const char* ini;
    const char* expectations;  // name=value pairs separated by blanks
  };
  const Case cases[] = {
      // HTML style stored the usual way.
      {"[TRadioButton]\r\nRadioButtonTxtMode=0\r\nRadioButtonHtmlMode=1\r\n",
       "RadioButtonTxtMode=0 RadioButtonHtmlMode=1"},
      // Both unchecked: unchecking does not check the partner.
      {"[TRadioButton]\r\nRadioButtonTxtMode=0\r\nRadioButtonHtmlMode=0\r\n",
       "RadioButtonTxtMode=0 RadioButtonHtmlMode=0"},
      // Both checked: the later one in the list wins.
      {"[TRadioButton]\r\nRadioButtonRMS=1\r\nRadioButtonMp=1\r\n",
       "RadioButtonRMS=0 RadioButtonMp=1"},
      {"[TRadioButton]\r\nRadioButtonTxtSaveDef=1\r\n",
       "RadioButtonTxtSaveDef=1 RadioButtonTxtSaveAs=0"},
      // Base stations off: increments fall back to plain Cartesian coordinates.
      {"[TCheckBox]\r\nCheckBoxBP=0\r\n",
       "CheckBoxBP=0 RadioButtonCoCar=1 RadioButtonCoCarD=0"},
      // Conflicting Cartesian boxes: CoCarD is read after CoCar and unchecks it.
      {"[TCheckBox]\r\nRadioButtonCoCar=1\r\nRadioButtonCoCarD=1\r\n",
       "RadioButtonCoCar=0 RadioButtonCoCarD=1"},
      {"[TCheckBox]\r\nRadioButtonCoGeo=1\r\nRadioButtonCoCar=1\r\nRadioButtonCoCarD=0\r\n",
       "RadioButtonCoGeo=1 RadioButtonCoCar=1 RadioButtonCoCarD=0"},
      // The check box of computed points is read after CoCarD and settles the conflict again.
      {"[TCheckBox]\r\nCheckBoxBP=0\r\nRadioButtonCoCarD=1\r\nCheckBoxCalcPts=0\r\n",
       "RadioButtonCoCar=1 RadioButtonCoCarD=0"},
  };
  for (const Case& c : cases) {
    WriteIni(c.ini);
    // Fresh options for each case: whatever the file does not name starts from its default, such
    // as CoCarD being on before CheckBoxBP=0 is read.
    TReportOptions o;
    LoadReportOptions(o);
    std::istringstream pairs(c.expectations);
    // The stream splits at blanks, so an expected value must not contain one.
    for (std::string pair; pairs >> pair;) {
      const size_t eq = pair.find('=');
      EXPECT_EQ(GetOptionByName(o, pair.substr(0, eq)), pair.substr(eq + 1))
          << c.ini << " -> " << pair;
    }
  }
}

// Covers the accepted spellings: true and false in either case, blanks around a switch's value,
// names in lower case, and the limits 4, 1 and 1000 of the spin edits. Edit texts come back
// exactly as given, with point or comma, and the suffix may be empty.
TEST_F(ReportOptionsTest, SetOptionByNameAcceptsEachValueForm) {
  struct Case {
    const char* name;
    const char* value;
    const char* stored;
  };
  const Case cases[] = {
      {"CheckBoxDate", "1", "1"},        {"CheckBoxDate", "true", "1"},
      {"CheckBoxCode", "FALSE", "0"},    {"checkboxcode", " 0 ", "0"},
      {"SpinEditPrecXY", "4", "4"},      {"SpinEditPrecBL", "1", "1"},
      {"SpinEditDefECount", "1000", "1000"},
      {"ValEditACRadius", "0.5", "0.5"}, {"ValEditACRadius", "0,15", "0,15"},
      {"EditDefElevationMaskAngle", "15", "15"},
      {"EditCtrlPtSuffix", "#", "#"},    {"EditCtrlPtSuffix", "", ""},
  };
  for (const Case& c : cases) {
    TReportOptions o;
    const TOptionSetResult set = SetOptionByName(o, c.name, c.value);
    EXPECT_TRUE(set) << c.name << " " << set.text();
    // Switches are read back in one form whatever was passed in: "true" gives "1" and "FALSE"
    // gives "0".
    EXPECT_EQ(GetOptionByName(o, c.name), c.stored) << c.name << "=" << c.value;
    EXPECT_EQ(set.text(), "");
  }
}

// The numbers lie just outside their ranges (0 and 5 for 1 to 4, 101 for 1 to 100) or are not
// whole (3.5). Template number 0 is the default, yet it cannot be set by name.
TEST_F(ReportOptionsTest, SetOptionByNameRejectsWrongValuesAndUnknownNames) {
  struct Case {
    const char* name;
    const char* value;
    const char* mustMention;
  };
  const Case cases[] = {
      {"CheckBoxDate", "yes please", "1 or 0"},
      {"CheckBoxDate", "", "1 or 0"},
      {"RadioButtonHtmlMode", "2", "1 or 0"},
      {"SpinEditPrecXY", "5", "from 1 to 4"},
      {"SpinEditPrecXY", "0", "from 1 to 4"},
      {"SpinEditPrecBL", "3.5", "from 1 to 9"},
      {"SpinEditDefECount", "", "from 1 to 1000"},
      {"EditReportTemplate", "0", "from 1 to 100"},
      {"EditReportTemplate", "101", "from 1 to 100"},
      {"ValEditACRadius", "wide", "a number"},
      {"EditDefElevationMaskAngle", "13 deg", "a number"},
  };
  for (const Case& c : cases) {
    TReportOptions o;
    const TOptionSetResult set = SetOptionByName(o, c.name, c.value);
    // The error is read through set.error below, which holds something only when the call failed.
    ASSERT_FALSE(set) << c.name << "=" << c.value;
    EXPECT_EQ(set.error->severity, TSeverity::Error);
    EXPECT_EQ(set.error->key, diagnostic_key::kBadOptionValue);
    EXPECT_EQ(set.error->value, c.value);
    const std::string& error = set.error->text;
    EXPECT_NE(error.find(c.mustMention), std::string::npos) << error;
    // The message must quote both the option and the value as given; for an empty value that means
    // a pair of quotes with nothing between.
    EXPECT_NE(error.find(std::string("\"") + c.name + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("\"") + c.value + "\""), std::string::npos) << error;
    // The value must be checked before anything is changed, partners included:
    // RadioButtonHtmlMode=2 may not switch RadioButtonTxtMode off on its way to failing.
    EXPECT_EQ(AllValues(o), kDefaults) << "failed set changed the options: " << c.name;
  }

  TReportOptions o;
  const TOptionSetResult unknown = SetOptionByName(o, "CheckBoxDates", "1");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error->key, diagnostic_key::kUnknownOption);
  // For an unknown option this field holds the name that was asked for and not the value "1"
  // passed with it.
  EXPECT_EQ(unknown.error->value, "CheckBoxDates");
  const std::string& error = unknown.error->text;
  // rfind with position 0 can match only at the start, so this checks that the message begins with
  // the suggestion.
  EXPECT_EQ(error.rfind("Unknown option \"CheckBoxDates\"; did you mean \"CheckBoxDate\"?", 0), 0u)
      << error;
  for (const std::string& name : ReportOptionNames()) {
    EXPECT_NE(error.find(name), std::string::npos) << "valid name not listed: " << name;
  }
  // A name that resembles no option must fail as well, not just a near miss.
  EXPECT_FALSE(SetOptionByName(o, "Nope", "1"));
}

// One options object goes through the whole sequence, so each step starts from the state the
// previous one left and the order of the calls matters.
TEST_F(ReportOptionsTest, SetOptionByNameRunsTheInterlocks) {
  TReportOptions o;
  ASSERT_TRUE(SetOptionByName(o, "RadioButtonHtmlMode", "1"));
  EXPECT_FALSE(o.style.text);
  ASSERT_TRUE(SetOptionByName(o, "RadioButtonHtmlMode", "0"));
  EXPECT_FALSE(o.style.text);  // unchecking leaves the partner off
  ASSERT_TRUE(SetOptionByName(o, "RadioButtonMp", "1"));
  EXPECT_FALSE(o.precision.asRms);
  // Plain Cartesian coordinates and increments exclude each other: checking either one unchecks
  // the other, as the next two calls show in both directions.
  ASSERT_TRUE(SetOptionByName(o, "RadioButtonCoCar", "1"));
  EXPECT_FALSE(o.wgs84.increments);
  ASSERT_TRUE(SetOptionByName(o, "RadioButtonCoCarD", "1"));
  EXPECT_FALSE(o.wgs84.cartesian);
  ASSERT_TRUE(SetOptionByName(o, "RadioButtonCoGeo", "1"));
  EXPECT_TRUE(o.wgs84.increments);  // geographic combines with either
  // Increments are on at this point, and they need the base stations. Switching those off moves
  // the choice to plain Cartesian coordinates and leaves the geographic ones alone.
  ASSERT_TRUE(SetOptionByName(o, "CheckBoxBP", "0"));
  EXPECT_TRUE(o.wgs84.cartesian);
  EXPECT_FALSE(o.wgs84.increments);
  EXPECT_TRUE(o.wgs84.geographic);
}

TEST_F(ReportOptionsTest, EngineValuesFromEditTexts) {
  struct Case {
    const char* mask;
    int maskValue;
    const char* radius;
    double radiusValue;
  };
  // A mask must be a whole number: "13,5" gives 0, not 13, and so does an empty text, while a
  // negative one is kept. The radius takes a comma or a point, and an empty text gives 0.
  const Case cases[] = {
      {"13", 13, "0,05", 0.05},
      {"13,5", 0, "0.05", 0.05},
      {"", 0, "", 0.0},
      {"-5", -5, "1,5", 1.5},
  };
  for (const Case& c : cases) {
    TReportOptions o;
    o.display.defaultElevationMask = c.mask;
    o.averaging.radius = c.radius;
    EXPECT_EQ(ElevationMaskDegrees(o), c.maskValue) << c.mask;
    EXPECT_DOUBLE_EQ(AveragingRadiusMetres(o), c.radiusValue) << c.radius;
  }
}

}  // namespace
}  // namespace kelvano
