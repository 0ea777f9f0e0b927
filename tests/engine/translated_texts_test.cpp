// Texts of the language file in the report: a translation holding markup shows as written in
// an HTML report (escaped once, as the raw file's texts are) and unchanged in plain text.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "infra/language.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

class TranslatedTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every message the report looks up (as its sources name them) translated as
    // "<i>KEY</i>&".
    std::set<std::string> keys;
    const std::regex lookUp(R"re((?:Tr|Text)\("(\w+)")re");
    const fs::path sources = fs::path(KELVANO_SOURCE_DATA_DIR).parent_path() / "src" / "engine";
    for (const auto& entry : fs::directory_iterator(sources)) {
      const std::string code = test::ReadBytes(entry.path().string());
      for (std::sregex_iterator m(code.begin(), code.end(), lookUp), end; m != end; ++m)
        keys.insert((*m)[1]);
    }
    ASSERT_GT(keys.size(), 100u);
    std::string lng = "[Messages]\r\n";
    for (const std::string& key : keys) lng += key + "=<i>" + key + "</i>&\r\n";
    test::WriteBytes(language_, lng);
    GlobalLanguage().SetLanguageFile(language_);
  }
  void TearDown() override { GlobalLanguage().SetLanguageFile(""); }

  std::string Report(const std::string& file, bool html) {
    TReportOptions options;
    options.style.html = html;
    options.style.text = !html;
    options.pointColumns.antennaHeight = options.pointColumns.date = options.averaging.enabled =
        true;
    options.templateLines = {"$REPORT", "$WYKAZ_WSP"};
    std::string text;
    for (const std::string_view line : MakeReport(ReadRawInput(file), options).lines)
      text.append(line) += '\n';
    return text;
  }

  test::TempFolder temp_;
  std::string language_ = temp_.File("Markup.lng");
};

TEST_F(TranslatedTexts, AreEscapedInHtmlAndUnchangedInPlainText) {
  const fs::path data = fs::path(KELVANO_TEST_DATA_DIR) / "report";
  std::string allHtml, allText;
  for (const fs::path& file : {data / "job.rw5", data / "station_job.rw5",
                               fs::path(KELVANO_SOURCE_DATA_DIR) / "demo/demo.rw5"}) {
    SCOPED_TRACE(file.filename().string());
    const std::string html = Report(file.string(), true);
    EXPECT_EQ(html.find("<i>"), std::string::npos) << "a translation's markup reached the page";
    EXPECT_EQ(html.find("&amp;lt;"), std::string::npos) << "escaped twice";
    allHtml += html;
    const std::string text = Report(file.string(), false);
    EXPECT_EQ(text.find("&lt;"), std::string::npos);
    allText += text;
  }
  // The headings, labels and column captions of every kind of section.
  for (const char* key :
       {"msgJBNM", "msgESEM", "msgPJTP", "msgPJLA", "msgDT", "msgDTDA515", "msgHA", "msgVA",
        "msgCS", "msgEQ", "msgEQRX", "msgRXRA", "msgRtkMethod", "msgRpMeasPt", "msgRpBaseSt",
        "msgNr", "msgDate", "msgTime", "msgRpTS", "msgTSHA"}) {
    EXPECT_NE(allHtml.find(std::string("&lt;i&gt;") + key + "&lt;/i&gt;&amp;"), std::string::npos)
        << key;
    EXPECT_NE(allText.find(std::string("<i>") + key + "</i>&"), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace kelvano
