// Message look-up, language files and the language set-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/text_file.h"
#include "temp_folder.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

// The tests share one process-wide language object and one set of dialog texts, so the fixture
// resets both around each test. The language name and help path that SetupLanguage stores are not
// reset, so a test that checks them must call SetupLanguage first.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalLanguage().SetLanguageFile(""); }
  void TearDown() override {
    GlobalLanguage().SetLanguageFile("");
    GlobalLanguage().SetCreateEmptyMessagesKeys(false);
    // The callbacks capture a test's local variables by reference, and those are gone once the
    // test body returns. A Translate() in a later test would otherwise write through dangling
    // references.
    GlobalLanguage().ApplyProperty = nullptr;
    GlobalLanguage().OnBeforeTranslation = nullptr;
    GlobalLanguage().OnAfterTranslation = nullptr;
    // SetupLanguage switches the dialog texts as well, for example to "&Ja", so English is put
    // back for the tests that follow.
    LocalizeDialogTexts("EN");
  }
  // The bytes go to disk as given, so each test chooses the encoding and the line ends itself. The
  // result is the full path that SetLanguageFile needs.
  std::string WriteLng(const std::string& name, const std::string& text) {
    std::string path = temp_.File(name);
    test::WriteBytes(path, text);
    return path;
  }

  test::TempFolder temp_;
};

TEST_F(LanguageTest, WithoutLanguageFileDefaultsApply) {
  EXPECT_EQ(Tr("msgNotAppl", "n.d."), "n.d.");
  EXPECT_EQ(Tr("msgAbc", ""), "Abc");          // empty default: the key without "msg"
  EXPECT_EQ(Tr("Supported formats", ""), "Supported formats");
  EXPECT_EQ(Tr("msgTwo", "a#13#10b"), "a\r\nb");
  // Without a default to fall back on, the whole key comes back, "msg" included; Tr with an empty
  // default cuts that prefix.
  EXPECT_EQ(GlobalLanguage().TranslateUserMessage("msgX"), "msgX");
}

TEST_F(LanguageTest, LooksUpMessages) {
  GlobalLanguage().SetLanguageFile(WriteLng("English.lng",
                                            "[Messages]\r\n"
                                            "msgNotAppl=n/a\r\n"
                                            "MSGCASE = Upper  \r\n"
                                            "msgEmpty=\r\n"
                                            "msgLines=one#13#10two\r\n"
                                            "msgQuoted=\" padded \"\r\n"
                                            "\r\n[Other]\r\nmsgElsewhere=no\r\n"));
  const struct {
    const char* key;
    const char* def;
    const char* expected;
  } cases[] = {
      {"msgNotAppl", "n.d.", "n/a"},
      {"msgCase", "x", "Upper"},        // keys ignore letter case, values are trimmed
      {"msgEmpty", "pusty", "pusty"},   // an empty entry gives the default
      {"msgLines", "", "one\r\ntwo"},   // "#13" and "#10" become line breaks
      {"msgQuoted", "", " padded "},
      {"msgElsewhere", "tak", "tak"},   // only section "Messages" counts
      {"msgMissing", "brak", "brak"},
      {"msgMissing", "", "Missing"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tr(c.key, c.def), c.expected) << c.key;
  // This look-up gives the stored text with its "#13#10" marks, while Tr turned the same entry
  // into a real line break in the table above.
  EXPECT_EQ(GlobalLanguage().TranslateUserMessage("msgLines"), "one#13#10two");
  EXPECT_EQ(GlobalLanguage().TranslateUserMessage("msgEmpty"), "msgEmpty");
  EXPECT_EQ(GlobalLanguage().TranslateUserMessage("msgMissing"), "msgMissing");
}

// The path is set once, so the second Tr must notice the rewritten file by itself. The two texts
// differ in length, so a rewrite of equal size is not exercised here.
TEST_F(LanguageTest, SeesChangesToTheFile) {
  std::string path = WriteLng("Lang.lng", "[Messages]\r\nmsgA=first\r\n");
  GlobalLanguage().SetLanguageFile(path);
  EXPECT_EQ(Tr("msgA", ""), "first");
  test::WriteBytes(path, "[Messages]\r\nmsgA=second version\r\n");
  EXPECT_EQ(Tr("msgA", ""), "second version");
}

TEST_F(LanguageTest, ReadsWindows1250AndUtf8Files) {
  // There is no byte order mark and B3 B9 is not valid UTF-8, so the bytes are read as
  // Windows-1250 and come back as UTF-8. The literal is split before "d" because the escape would
  // otherwise take that letter as a further hex digit.
  GlobalLanguage().SetLanguageFile(WriteLng("Polski.lng", "[Messages]\r\nmsgA=B\xB3\xB9" "d\r\n"));
  EXPECT_EQ(Tr("msgA", ""), "B\xC5\x82\xC4\x85" "d");
  GlobalLanguage().SetLanguageFile(
      WriteLng("U.lng", "\xEF\xBB\xBF[Messages]\r\nmsgA=\xD0\x96\r\n"));
  // This Cyrillic letter does not exist in Windows-1250, so only a reading as UTF-8 can give these
  // two bytes back.
  EXPECT_EQ(Tr("msgA", ""), "\xD0\x96");
}

TEST_F(LanguageTest, CreatesMissingKeysOnlyInAnExistingFile) {
  std::string path = WriteLng("English.lng", "[Messages]\r\nmsgA=a\r\n");
  TLanguage& l = GlobalLanguage();
  l.SetLanguageFile(path);
  l.SetCreateEmptyMessagesKeys(true);
  // With key creation on, a look-up that finds nothing also adds a line to the file: this call
  // stores its default as the value, the next one has no default and stores an empty value.
  EXPECT_EQ(l.TranslateUserMessage2("msgNew", "Nowy"), "Nowy");
  EXPECT_EQ(l.TranslateUserMessage("msgOther"), "msgOther");
  EXPECT_EQ(test::ReadBytes(path), "[Messages]\r\nmsgA=a\r\nmsgNew=Nowy\r\nmsgOther=\r\n");
  // Now present: no second line is written.
  EXPECT_EQ(l.TranslateUserMessage2("msgNew", "Inny"), "Nowy");
  EXPECT_EQ(test::ReadBytes(path), "[Messages]\r\nmsgA=a\r\nmsgNew=Nowy\r\nmsgOther=\r\n");

  std::string missing = temp_.File("Missing.lng");
  l.SetLanguageFile(missing);
  EXPECT_EQ(l.TranslateUserMessage2("msgNew", "Nowy"), "Nowy");
  // The setting is still on here, yet a look-up must not bring a language file into being; it only
  // gives the default.
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(LanguageTest, TranslateHandsEachEntryToTheWindows) {
  GlobalLanguage().SetLanguageFile(WriteLng("English.lng",
                                            "[Translations]\r\n"
                                            "MainForm.Caption=Report;with semicolon\r\n"
                                            "MainForm.Memo.Lines=one#13two\r\n"
                                            " =skipped\r\n"
                                            "MainForm.Hint=\r\n"
                                            "NoSuchForm.Button.Caption=x\r\n"
                                            "Last.Caption=end\r\n"));
  std::vector<std::pair<std::string, std::string>> applied;
  int before = 0, after = 0;
  TLanguage& l = GlobalLanguage();
  l.OnBeforeTranslation = [&](TLanguage&) { ++before; };
  l.OnAfterTranslation = [&](TLanguage&) { ++after; };
  l.ApplyProperty = [&](const std::string& key, const std::string& value) {
    // The throw comes before the entry is recorded, so a failing key leaves no trace in the list
    // and Translate() has to carry on past it.
    if (key.rfind("NoSuchForm", 0) == 0) throw std::runtime_error("no such form");
    applied.emplace_back(key, value);
  };
  l.Translate();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(applied.size(), 3u);  // the failing key is skipped, the rest still applied
  EXPECT_EQ(applied[0], (std::pair<std::string, std::string>{"MainForm.Caption", "Report;with semicolon"}));
  // "#13" alone becomes a bare carriage return; no line feed is added to it.
  EXPECT_EQ(applied[1].second, "one\rtwo");
  EXPECT_EQ(applied[2].first, "Last.Caption");
  // The section has six lines. The one with a blank key is dropped, which leaves 5 properties; the
  // empty Hint is not handed over, which leaves 4 calls; one of those throws, so 3 are applied.
  EXPECT_EQ(l.Properties().size(), 5u);  // the empty value is read but changes nothing
}

// A large "Translations" section is read once for all its keys (each key looked up in the
// whole file took seconds for a few thousand keys); a key given in other letter case and a
// repeated key take the first line's value, as a look-up in the file does.
TEST_F(LanguageTest, TranslateReadsALargeSectionOnce) {
  constexpr int kKeys = 5000;
  std::string text = "[Translations]\r\n";
  for (int i = 0; i < kKeys; ++i)
    text += "Form" + std::to_string(i) + ".Caption=Text " + std::to_string(i) + "\r\n";
  // The first added line repeats Form7.Caption in other letter case, so its value must be "Text 7"
  // and not "later". The line under [Other] must not reach the windows at all.
  text += "FORM7.caption=later\r\n[Other]\r\nForm1.Caption=elsewhere\r\n";
  TLanguage& l = GlobalLanguage();
  l.SetLanguageFile(WriteLng("Large.lng", text));
  std::map<std::string, std::string> applied;
  int calls = 0;
  l.ApplyProperty = [&](const std::string& key, const std::string& value) {
    ++calls;
    applied.emplace(key, value);
  };
  l.Translate();
  // The repeated key is handed over too, under its own spelling: 5000 generated lines and one more
  // give 5001 calls. The map tells letter case apart, so it holds 5001 entries as well.
  EXPECT_EQ(calls, kKeys + 1);
  EXPECT_EQ(applied.size(), static_cast<size_t>(kKeys + 1));
  EXPECT_EQ(applied["Form1.Caption"], "Text 1");
  EXPECT_EQ(applied["Form4999.Caption"], "Text 4999");
  EXPECT_EQ(applied["FORM7.caption"], "Text 7");
}

TEST_F(LanguageTest, SplitListValue) {
  TLanguage l;
  EXPECT_EQ(l.Separator(), ",");
  // A separator made of blanks only is refused and the one in force stays.
  l.SetSeparator("  ");
  EXPECT_EQ(l.Separator(), ",");
  l.SetSeparator(";");
  EXPECT_EQ(l.SplitListValue("Nr ; X;Y"), (StringList{"Nr", "X", "Y"}));
  // The blank piece after the last separator is dropped, so a trailing ";" adds no empty item.
  EXPECT_EQ(l.SplitListValue("a;b; "), (StringList{"a", "b"}));
  EXPECT_EQ(l.SplitListValue("single"), (StringList{"single"}));
}

TEST_F(LanguageTest, SetupReadsTheSelectionAndTheLanguageFile) {
  const std::string program = temp_.File("program");
  const std::string data = temp_.File("data");
  fs::create_directories(program);
  fs::create_directories(data);
  test::WriteBytes(data + "/Languages.ini", "[Language]\r\nName=English\r\nHelpFile=Kelvax_EN.chm\r\n");
  // The code in this file is DE although the language is called English. The German "&Ja" below
  // therefore proves that the dialog texts follow the code and not the name.
  test::WriteBytes(data + "/English.lng", "[Messages]\r\nISO_639_1_LanguageCode=DE\r\nmsgNotAppl=n/a\r\n");
  test::WriteBytes(data + "/Kelvax_EN.chm", "");
  SetupLanguage("Kelvax_PL.chm", {program, data});
  EXPECT_EQ(LanguageName(), "English");
  EXPECT_EQ(HelpFilePath(), data + "/Kelvax_EN.chm");
  EXPECT_EQ(GlobalLanguage().LanguageFile(), data + "/English.lng");
  EXPECT_EQ(Tr("msgNotAppl", "n.d."), "n/a");
  EXPECT_EQ(LocalizedDialogText("&Yes"), "&Ja");

  // The program's folder comes first.
  test::WriteBytes(program + "/Languages.ini", "[Language]\r\nName=Polski\r\n");
  // The selection now comes from the program's folder and names no help file. Neither folder holds
  // a Polski.lng or the default Kelvax_PL.chm, so both paths end up empty and the built-in Polish
  // texts apply.
  SetupLanguage("Kelvax_PL.chm", {program, data});
  EXPECT_EQ(LanguageName(), "Polski");
  EXPECT_EQ(HelpFilePath(), "");  // the help file does not exist
  EXPECT_EQ(GlobalLanguage().LanguageFile(), "");
  EXPECT_EQ(Tr("msgNotAppl", "n.d."), "n.d.");
  EXPECT_EQ(LocalizedDialogText("&Yes"), "&Tak");
}

// A language or help-file name is a file name: one that is a path loads nothing from outside
// the program's folders, and the defaults apply.
TEST_F(LanguageTest, ANameThatIsAPathIsNoLanguage) {
  const std::string data = temp_.File("program/data");
  const std::string outside = temp_.File("program/outside");
  fs::create_directories(data);
  fs::create_directories(outside);
  // Without this folder the check in the loop would write no file for "sub/Evil", and that name
  // would pass merely because nothing was there to load.
  fs::create_directories(data + "/sub");
  test::WriteBytes(outside + "/Evil.lng", "[Messages]\r\nmsgNotAppl=<script>evil</script>\r\n");
  test::WriteBytes(outside + "/help.chm", "");
  test::WriteBytes(data + "/Kelvax_PL.chm", "");
  for (const char* name : {"../outside/Evil", "..\\outside\\Evil", "/outside/Evil",
                           "C:Evil", "sub/Evil", "..", ".", "Ev\x01il"}) {
    SCOPED_TRACE(name);
    test::WriteBytes(data + "/Languages.ini", std::string("[Language]\r\nName=") + name +
                                                  "\r\nHelpFile=../outside/help.chm\r\n");
    // Where the name leads to a file, it is there: the name alone refuses it.
    if (fs::is_directory(fs::path(data + "/" + name + ".lng").parent_path()))
      test::WriteBytes(data + "/" + name + ".lng", "[Messages]\r\nmsgNotAppl=evil\r\n");
    SetupLanguage("Kelvax_PL.chm", {data});
    EXPECT_EQ(LanguageName(), "Polski");
    EXPECT_EQ(GlobalLanguage().LanguageFile(), "");
    EXPECT_EQ(Tr("msgNotAppl", "n.d."), "n.d.");
    // The help file named in the selection does exist outside the folder, so its name alone makes
    // the set-up fall back to the default help file.
    EXPECT_EQ(HelpFilePath(), data + "/Kelvax_PL.chm");
  }
}

TEST_F(LanguageTest, SetupWithoutSelectionFile) {
  SetupLanguage("Kelvax_PL.chm", {temp_.str()});
  EXPECT_EQ(LanguageName(), "Polski");
  EXPECT_EQ(GlobalLanguage().LanguageFile(), "");
}

TEST_F(LanguageTest, ShippedEnglishFileIsUsable) {
  const std::string data = KELVANO_SOURCE_DATA_DIR;
  ASSERT_TRUE(fs::exists(data + "/Languages.ini"));
  GlobalLanguage().SetLanguageFile(data + "/English.lng");
  EXPECT_EQ(Tr("ISO_639_1_LanguageCode", "EN"), "EN");
  // The defaults passed here are Polish, so the English answers can only come from the shipped
  // file.
  EXPECT_EQ(Tr("msgNotAppl", "n.d."), "n/a");
  EXPECT_EQ(Tr("msgReport", "Raport"), "Report");
  // The shipped selection keeps the Polish interface.
  SetupLanguage("Kelvax_PL.chm", {data});
  EXPECT_EQ(LanguageName(), "Polski");
  EXPECT_EQ(Tr("msgReport", "Raport"), "Raport");
}

TEST_F(LanguageTest, TheUsersSettingsFolderIsSearchedFirst) {
  const std::string settings = temp_.File("settings/kelvano.ini");
  fs::create_directories(fs::path(settings).parent_path());
  SetAppIniFileName(settings);
  const std::vector<std::string> folders = LanguageFolders();
  // The name is cleared before the first assertion, because a failing ASSERT leaves the test at
  // once and the fixture does not reset this setting for later tests.
  SetAppIniFileName("");
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), fs::path(settings).parent_path().string());
  // A user's selection wins over the program's own one.
  const std::string program = temp_.File("program");
  fs::create_directories(program);
  test::WriteBytes(program + "/Languages.ini", "[Language]\nName=Polski\n");
  test::WriteBytes(fs::path(settings).parent_path().string() + "/Languages.ini",
                   "[Language]\nName=English\n");
  test::WriteBytes(program + "/English.lng", "[Messages]\nmsgReport=Report\n");
  // The selection is found in the settings folder but English.lng lies only in the program's
  // folder, so the language file is searched for through all the folders, not just beside the
  // selection.
  SetupLanguage("", {fs::path(settings).parent_path().string(), program});
  EXPECT_EQ(LanguageName(), "English");
  EXPECT_EQ(Tr("msgReport", "Raport"), "Report");
  // This language file gives no ISO_639_1_LanguageCode entry, and the code is still EN.
  EXPECT_EQ(InterfaceLanguageCode(), "EN");
}

TEST(DialogTexts, Table) {
  const struct {
    const char* code;
    const char* text;
    const char* expected;
  } cases[] = {
      {"PL", "Warning", "Ostrzeżenie"}, {"IT", "Cancel", "&Cancela"},
      {"FR", "N&o to All", "Non pour tous"}, {"DE", "Yes to &All", "&Ja für Alle"},
      {"EN", "Warning", "Warning"},      {"CZ", "Error", "Error"},
      {"PL", "Unknown text", "Unknown text"},
  };
  for (const auto& c : cases) {
    // The chosen language holds for the whole process, so each row sets its own before it looks up
    // a text. A code without a table, such as CZ, and an unknown text both give the text back
    // unchanged.
    LocalizeDialogTexts(c.code);
    EXPECT_EQ(LocalizedDialogText(c.text), c.expected) << c.code << " " << c.text;
  }
  // This test runs without the fixture, so no TearDown puts English back for it.
  LocalizeDialogTexts("EN");
}

}  // namespace
}  // namespace kelvano
