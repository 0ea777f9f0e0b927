// The report-template store: encoding, loading and saving, the first start (built-in
// templates under "Polski", migration of the older single-template store) and later starts.
// Every test uses its own temporary settings file.
#include <gtest/gtest.h>

#include "engine/report_templates.h"
#include "infra/app_settings.h"
#include "infra/ini_file.h"
#include "infra/temp_folder.h"
#include "infra/text_file.h"

namespace kelvano {
namespace {

const std::string kTemplate1 =
    "Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10RAPORT Z POMIARÓW GNSS#13#10"
    "======================#13#10#13#10$RAPORT#13#10";
const std::string kTemplate2 =
    "Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10RAPORT Z POMIARÓW GNSS#13#10"
    "======================#13#10#13#10$RAPORT#13#10#13#10"
    "Wykaz współrzędnych punktów pomierzonych#13#10========================================#13#10"
    "$WYKAZ_WSP";
const StringList kTemplate1Lines = {"Data: $DATAR", "Firma:", "", "", "",
                                    "RAPORT Z POMIARÓW GNSS", "======================", "",
                                    "$RAPORT"};

class ReportTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAppIniFileName(ini_); }
  void TearDown() override {
    CloseAppIni();
    SetAppIniFileName("");
  }
  std::string Stored(int n) const {
    return TIniFile32(ini_).ReadString("ReportTemplates", std::to_string(n), "");
  }
  StringList StoredKeys() const {
    StringList keys;
    TIniFile32(ini_).ReadSection("ReportTemplates", keys);
    return keys;
  }

  test::TempFolder temp_;
  std::string ini_ = temp_.File("kelvano.ini");
};

TEST(ReportTemplateText, EncodingAndLines) {
  EXPECT_EQ(EncodeTemplateText("a\r\nb\r\n"), "a#13#10b#13#10");
  EXPECT_EQ(EncodeTemplateText("a\nb\rc"), "a#10b#13c");
  EXPECT_EQ(DecodeTemplateText("a#13#10b#13#10"), "a\r\nb\r\n");
  // Text typed as "#13" comes back as a line break.
  EXPECT_EQ(DecodeTemplateText(EncodeTemplateText("x#13y")), "x\ry");
  EXPECT_EQ(TemplateTextToLines("x\ry"), (StringList{"x", "y"}));

  EXPECT_EQ(TemplateLinesToText({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(TemplateLinesToText({}), "");
  EXPECT_EQ(TemplateTextToLines("a\r\n\r\nb\r\n"), (StringList{"a", "", "b"}));
  EXPECT_EQ(TemplateTextToLines("a\nb\rc"), (StringList{"a", "b", "c"}));
  EXPECT_EQ(TemplateTextToLines("a\r\n\r\n"), (StringList{"a", ""}));
  EXPECT_EQ(TemplateTextToLines(""), StringList{});
}

TEST(ReportTemplateText, BuiltInTemplates) {
  const auto& t = BuiltInReportTemplates();
  EXPECT_EQ(t[0], kTemplate1);
  EXPECT_EQ(t[1], kTemplate2);
  const StringList third = TemplateTextToLines(DecodeTemplateText(t[2]));
  ASSERT_EQ(third.size(), 34u);
  EXPECT_EQ(third[5], "DZIENNIK OBSERWACYJNY Z POMIARÓW $RT?");
  EXPECT_EQ(third[6], std::string(36, '='));
  EXPECT_EQ(third[8], "Wykorzystania sieć poprawek: ");
  EXPECT_EQ(third[9], "Nazwa użytkownika dostępowego do systemu: ");
  EXPECT_EQ(third[10], "Zapis surowych obserwacji: NIE");
  EXPECT_EQ(third[11], "$EUPOS_INFO");
  EXPECT_EQ(third[13], "$RAPORT");
  EXPECT_EQ(third[15], "LEGENDA:");
  // En dashes (U+2013) where the legend explains a symbol, hyphens elsewhere.
  EXPECT_EQ(third[16], "k \u2013 punkt kontrolny pomierzony za pomocą pomiarów GNSS");
  EXPECT_EQ(third[17],
            "k$PRZYR_PKT_KONTR \u2013 punkt kontrolny k pomierzony za pomocą pomiarów GNSS przy "
            "ponownej inicjalizacji odbiornika");
  EXPECT_EQ(third[19], "Tryb \u2013 typ rozwiązania nieoznaczoności (Fix - tryb precyzyjny RTK)");
  EXPECT_EQ(third[23], "E - liczba obserwacji");
  EXPECT_EQ(third[26],
            "Rms2D \u2013 (Root Mean Square) odchylenie standardowe średniej dla współrzędnych "
            "płaskich (poziom ufności 68%)");
  EXPECT_EQ(third[28], "Kod - informacja o pomierzonej pikiecie ");
  EXPECT_EQ(third[31], "Wykaz współrzędnych punktów pomierzonych");
  EXPECT_EQ(third[33], "$WYKAZ_WSP");
  EXPECT_EQ(t[2].substr(t[2].size() - 16), "#13#10$WYKAZ_WSP");
}

TEST_F(ReportTemplatesTest, FirstStartUnderPolskiWritesTheBuiltInTemplates) {
  TReportOptions o;
  LoadConfig(o);  // the interface language is "Polski" until another is set up
  EXPECT_EQ(o.templateNumber, 1);
  EXPECT_EQ(ReadAppInteger("TSpinEdit", "EditReportTemplate", 0), 1);
  EXPECT_EQ(StoredKeys(), (StringList{"1", "2", "3"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Stored(i + 1), BuiltInReportTemplates()[i]) << i + 1;
  EXPECT_EQ(o.templateLines, kTemplate1Lines);

  // The raw file: the store's section and keys as written, in the ANSI code page.
  const std::string raw = test::ReadBytes(ini_);
  EXPECT_NE(raw.find("[ReportTemplates]\r\n1=Data: $DATAR#13#10Firma:#13#10"), std::string::npos);
  EXPECT_NE(raw.find("\r\n2=Data: $DATAR#13#10"), std::string::npos);
  EXPECT_NE(raw.find("\r\n3=Data: $DATAR#13#10"), std::string::npos);
  EXPECT_NE(raw.find("RAPORT Z POMIAR\xD3W GNSS"), std::string::npos);  // windows-1250 "Ó"
  EXPECT_NE(raw.find("k \x96 punkt kontrolny"), std::string::npos);     // windows-1250 en dash
  // Only the template number was written among the options.
  EXPECT_EQ(raw.find("TCheckBox"), std::string::npos);
}

TEST_F(ReportTemplatesTest, FirstStartMigratesTheOlderStore) {
  test::WriteBytes(ini_,
                   "[TCheckBox]\r\nCheckBoxDate=1\r\n"
                   "[MemoReportTemplate]\r\n0=\"  Firma Geo  \"\r\n1=\"$RAPORT\"\r\n"
                   "3=\"after a gap: never read\"\r\n");
  TReportOptions o;
  LoadConfig(o, "Polski");
  EXPECT_TRUE(o.pointColumns.date);
  EXPECT_EQ(o.templateNumber, 1);
  EXPECT_EQ(StoredKeys(), (StringList{"1", "2", "3", "4"}));
  EXPECT_EQ(Stored(1), "Firma Geo  #13#10$RAPORT#13#10");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Stored(i + 2), BuiltInReportTemplates()[i]) << i + 2;
  // Quotes kept the blanks inside the line; the store trims the stored value's ends.
  EXPECT_EQ(o.templateLines, (StringList{"Firma Geo  ", "$RAPORT"}));
  // The older store is left as it was.
  EXPECT_NE(test::ReadBytes(ini_).find("[MemoReportTemplate]\r\n0=\"  Firma Geo  \""),
            std::string::npos);
}

TEST_F(ReportTemplatesTest, FirstStartUnderAnotherLanguageWritesNoTemplates) {
  for (const char* language : {"English", "polski", ""}) {
    std::filesystem::remove(ini_);
    TReportOptions o;
    LoadConfig(o, language);
    EXPECT_EQ(o.templateNumber, 1) << language;
    EXPECT_EQ(o.templateLines, StringList{"$RAPORT"}) << language;
    EXPECT_EQ(test::ReadBytes(ini_).find("ReportTemplates"), std::string::npos) << language;
    EXPECT_EQ(ReadAppInteger("TSpinEdit", "EditReportTemplate", 0), 1);
  }
  // With an older template it is still migrated, to number 1 alone.
  test::WriteBytes(ini_, "[MemoReportTemplate]\r\n0=\"Mine\"\r\n");
  TReportOptions o;
  LoadConfig(o, "English");
  EXPECT_EQ(StoredKeys(), StringList{"1"});
  EXPECT_EQ(o.templateLines, StringList{"Mine"});
}

TEST_F(ReportTemplatesTest, LaterStartsKeepTheStoreAndShowTheStoredNumber) {
  TReportOptions first;
  LoadConfig(first, "Polski");
  // The user edits template 2 and makes it current.
  TReportOptions o = first;
  ASSERT_TRUE(SetOptionByName(o, "EditReportTemplate", "2"));
  EXPECT_EQ(o.templateLines, TemplateTextToLines(DecodeTemplateText(kTemplate2)));
  o.templateLines = {"Own heading", "$REPORT"};
  SaveTemplate(o);
  SaveConfig(o);

  TReportOptions next;
  LoadConfig(next, "Polski");
  EXPECT_EQ(next.templateNumber, 2);
  EXPECT_EQ(next.templateLines, (StringList{"Own heading", "$REPORT"}));
  EXPECT_EQ(StoredKeys(), (StringList{"1", "2", "3"}));  // nothing added again
  EXPECT_EQ(Stored(1), kTemplate1);
  EXPECT_EQ(Stored(2), "Own heading#13#10$REPORT#13#10");

  // Cancel: unsaved memo edits and option changes give way to the settings file.
  next.templateLines = {"unsaved"};
  next.pointColumns.utcTime = true;
  LoadConfig(next, "Polski");
  EXPECT_EQ(next.templateLines, (StringList{"Own heading", "$REPORT"}));
  EXPECT_FALSE(next.pointColumns.utcTime);
}

TEST_F(ReportTemplatesTest, LoadAndSaveSingleTemplates) {
  TReportOptions o;
  o.templateNumber = 5;
  LoadTemplate(o, 5);  // nothing stored: the report body alone
  EXPECT_EQ(o.templateLines, StringList{"$RAPORT"});

  o.templateLines = {"Nr #13 here", "", "$WYKAZ_WSP"};
  SaveTemplate(o);
  EXPECT_EQ(Stored(5), "Nr #13 here#13#10#13#10$WYKAZ_WSP#13#10");
  LoadTemplate(o, 5);
  // The typed "#13" became a line break.
  EXPECT_EQ(o.templateLines, (StringList{"Nr ", " here", "", "$WYKAZ_WSP"}));

  // Saving an empty memo writes nothing; the stored text stays.
  o.templateLines.clear();
  SaveTemplate(o);
  EXPECT_EQ(Stored(5), "Nr #13 here#13#10#13#10$WYKAZ_WSP#13#10");

  // A template number of two digits is its own key.
  o.templateNumber = 15;
  o.templateLines = {"fifteen"};
  SaveTemplate(o);
  EXPECT_EQ(Stored(15), "fifteen#13#10");
  EXPECT_EQ(Stored(5), "Nr #13 here#13#10#13#10$WYKAZ_WSP#13#10");
  EXPECT_EQ(ReadStoredTemplate(15), "fifteen#13#10");
  WriteStoredTemplate(16, "a#13#10");
  LoadTemplate(o, 16);
  EXPECT_EQ(o.templateLines, StringList{"a"});
}

TEST_F(ReportTemplatesTest, OlderStoreReading) {
  EXPECT_EQ(ReadOldTemplateStore(), StringList{});
  test::WriteBytes(ini_,
                   "[MemoReportTemplate]\r\n0=\"one\"\r\n1=\"\"\r\n2=plain\r\n4=\"skipped\"\r\n");
  EXPECT_EQ(ReadOldTemplateStore(), (StringList{"one", "", "plain"}));
  // Keys in any order; the first of a repeated key counts.
  test::WriteBytes(ini_, "[memoreporttemplate]\r\n1=b\r\n 0 = a\r\n1=c\r\n[Other]\r\n2=x\r\n");
  EXPECT_EQ(ReadOldTemplateStore(), (StringList{"a", "b"}));
  // A long store is read in one pass over the file, not once per line.
  std::string many = "[MemoReportTemplate]\r\n";
  for (int i = 0; i < 100000; ++i) many += std::to_string(i) + "=\"line\"\r\n";
  test::WriteBytes(ini_, many);
  EXPECT_EQ(ReadOldTemplateStore().size(), 100000u);
}


TEST_F(ReportTemplatesTest, WriteFailuresAreReportedAndReleaseTheSettings) {
  const std::string blocked = temp_.File("no-such-folder/kelvano.ini");
  SetAppIniFileName(blocked);
  TReportOptions o;
  o.templateNumber = 1;
  o.templateLines = {"x"};
  for (int step = 0; step < 3; ++step) {
    try {
      if (step == 0) SaveConfig(o);
      if (step == 1) SaveTemplate(o);
      if (step == 2) {
        o.templateNumber = 0;  // a first start must store the number
        LoadConfig(o, "Polski");
      }
      ADD_FAILURE() << "no error at step " << step;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(blocked), std::string::npos) << e.what();
    }
    EXPECT_EQ(AppIni(), nullptr) << "settings left open at step " << step;
  }
}

}  // namespace
}  // namespace kelvano
