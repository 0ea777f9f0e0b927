/*
 * Runs the update check against a server on the loopback address and compares the messages,
 * questions and opened pages that a recording user collects. Serve starts the server and stores
 * its address in the settings, where the checker created by Check finds it, so Serve has to come
 * first. The settings last for the whole test and carry the age of the last check and the ignored
 * version from one check to the next. A test that needs a second background check therefore sets
 * RecentCheckAge back to "0" first.
 */
#include "services/update_checker.h"

#include <gtest/gtest.h>

#include <chrono>

#include "infra/app_settings.h"
#include "services/services_test_support.h"
#include "services/stand_in_http_server.h"

namespace kelvano {
namespace {

using test::HttpAnswer;
using test::StandInHttpServer;
using test::TRecordedRequest;

using test::RecordingUser;

// The order is the user's language, then English, then Polski, with no address listed twice:
// English and Polski users get two candidates, Deutsch gets three.
TEST(UpdateCandidatesTest, ByLanguage) {
  const std::string base = "https://u.example/";
  EXPECT_EQ(UpdateCandidateUrls(base, "Deutsch"),
            (StringList{base + "kelvano1.Deutsch.upd", base + "kelvano1.English.upd",
                        base + "kelvano1.Polski.upd"}));
  EXPECT_EQ(UpdateCandidateUrls(base, "English"),
            (StringList{base + "kelvano1.English.upd", base + "kelvano1.Polski.upd"}));
  EXPECT_EQ(UpdateCandidateUrls(base, "Polski"),
            (StringList{base + "kelvano1.Polski.upd", base + "kelvano1.English.upd"}));
  // With no language name the first candidate has no language part, and English is not tried.
  EXPECT_EQ(UpdateCandidateUrls(base, ""),
            (StringList{base + "kelvano1.upd", base + "kelvano1.Polski.upd"}));
}

class UpdateCheckerTest : public test::ServicesTest {
 protected:
  // Serves `file` as the Polish information file only, so that the Deutsch candidate fails.
  std::unique_ptr<StandInHttpServer> Serve(const std::string& file) {
    // `file` is captured by value because the handler runs on the server's thread after Serve has
    // returned.
    auto server = std::make_unique<StandInHttpServer>([file](const TRecordedRequest& request) {
      return request.target == "/kelvano1.Polski.upd" ? HttpAnswer(file) : HttpAnswer("", 404);
    });
    // Possible just after construction, when the port is known. The base address ends with "/", so
    // the appended file name gives exactly the target compared above.
    WriteAppString("Updates", "UpdateBaseUrl", server->BaseUrl());
    return server;
  }
  void Check(bool background) {
    // A new checker for each check, so what one check passes to the next goes through the
    // settings.
    TUpdatesChecker checker(user, "Deutsch");
    if (background) {
      checker.CheckForUpdatesInBackground();
    } else {
      checker.CheckForUpdates();
    }
  }
  RecordingUser user;
};

TEST_F(UpdateCheckerTest, SameVersionIsUpToDateInTheForegroundAndSilentInTheBackground) {
  // The version may be written with a decimal comma: "2022,0" counts as equal to the installed
  // version.
  auto server = Serve("2022,0\r\nhttps://page.example/\r\n");
  Check(false);
  EXPECT_EQ(user.shown, StringList{"Masz zainstalowaną najnowszą wersję programu."});
  EXPECT_EQ(server->Requests().size(), 3u);  // Deutsch, English, then Polski
  user = RecordingUser();
  // Without this the background check could be put off as too recent, and the silence expected
  // below would prove nothing.
  WriteAppString("Updates", "RecentCheckAge", "0");
  Check(true);
  EXPECT_TRUE(user.shown.empty());
  EXPECT_TRUE(user.asked.empty());
}

TEST_F(UpdateCheckerTest, OlderPublishedVersionMeansAnUnpublishedOneIsInstalled) {
  // One line is enough: the version is judged even when the file names no page.
  auto server = Serve("2021\r\n");
  Check(false);
  EXPECT_EQ(user.shown, StringList{"Używasz najnowszej, jeszcze niepublikowanej wersji!"});
}

TEST_F(UpdateCheckerTest, NewerVersionIsAnnouncedAndItsPageOpenedOnYes) {
  // The file holds the version, the page and then the news, in which "#13" stands for a line
  // break: "New:#13faster" is shown as "New:" and "faster" on two lines.
  auto server = Serve("2023\r\nhttps://page.example/2023\r\nNew:#13faster\r\n");
  user.answer = TAnswer::Yes;
  Check(false);
  ASSERT_EQ(user.asked.size(), 1u);
  EXPECT_EQ(user.asked[0],
            "Jest dostępna aktualizacja programu do wersji 2023\n\nNew:\nfaster\n\nCzy chcesz "
            "dowiedzieć się więcej?");
  EXPECT_EQ(user.lastButtons, (std::vector<TAnswer>{TAnswer::Yes, TAnswer::No}));
  EXPECT_EQ(user.opened, StringList{"https://page.example/2023"});
}

TEST_F(UpdateCheckerTest, APageThatIsNotAWebAddressIsNotOpened) {
  // The question is still asked, but the Yes must not pass a file address on to be opened.
  auto server = Serve("2023\r\nfile:///bin/sh\r\n");
  user.answer = TAnswer::Yes;
  Check(false);
  EXPECT_EQ(user.asked.size(), 1u);
  EXPECT_TRUE(user.opened.empty());
}

TEST_F(UpdateCheckerTest, IgnoredVersionIsNotAnnouncedAgainInTheBackgroundOnly) {
  auto server = Serve("2023\r\nhttps://page.example/\r\n");
  user.answer = TAnswer::Ignore;
  Check(true);
  ASSERT_EQ(user.asked.size(), 1u);
  // The background question offers Ignore as its last button; in the foreground there are just Yes
  // and No.
  EXPECT_EQ(user.lastButtons.back(), TAnswer::Ignore);
  EXPECT_DOUBLE_EQ(ReadAppFloat("Updates", "IgnoredVersion", 0), 2023);

  // The new user answers No, its default, and has an empty record, so the counts below belong to
  // the later checks alone.
  user = RecordingUser();
  WriteAppString("Updates", "RecentCheckAge", "0");
  Check(true);
  EXPECT_TRUE(user.asked.empty());
  // An explicit check asks about the ignored version again; the stored 2023 holds back the
  // background check.
  Check(false);
  EXPECT_EQ(user.asked.size(), 1u);
}

TEST_F(UpdateCheckerTest, ABackgroundCheckWaitsSevenDaysAfterTheLastCheck) {
  auto server = Serve("2023\r\n");
  Check(true);  // no stored age: checks at once
  const size_t requests = server->Requests().size();
  // Makes the comparison below meaningful: had the first check sent nothing, 0 == 0 would pass
  // too.
  EXPECT_GT(requests, 0u);
  Check(true);  // the age was moved to now + 0..2 days
  EXPECT_EQ(server->Requests().size(), requests);
}

// A server that accepts and never answers: every candidate together takes no longer than
// the check's time limit, in the foreground and in the background.
TEST_F(UpdateCheckerTest, ASilentServerEndsTheCheckWithinItsTimeLimit) {
  test::SilentHttpServer server;
  WriteAppString("Updates", "UpdateBaseUrl", server.BaseUrl());
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "foreground");
    user = RecordingUser();
    WriteAppString("Updates", "RecentCheckAge", "0");
    TUpdatesChecker checker(user, "Deutsch");  // three candidates
    checker.TimeLimit = std::chrono::milliseconds(1500);
    checker.BackgroundTimeLimit = std::chrono::milliseconds(800);
    const auto start = std::chrono::steady_clock::now();
    if (background)
      checker.CheckForUpdatesInBackground();
    else
      checker.CheckForUpdates();
    const auto took = std::chrono::steady_clock::now() - start;
    // The bounds tell one shared limit from a limit per candidate: three candidates at 1500 ms
    // would take 4500 ms, at 800 ms 2400 ms. The slack is 1000 ms in the foreground and 600 ms in
    // the background.
    EXPECT_LT(took, background ? std::chrono::milliseconds(1400) : std::chrono::milliseconds(2500));
    EXPECT_EQ(user.shown, background ? StringList{} : StringList{"Nie mogę połączyć się z serwerem"});
  }
  // The limits the program runs with.
  TUpdatesChecker checker(user, "Deutsch");
  EXPECT_LE(checker.TimeLimit, std::chrono::seconds(15));
  EXPECT_LT(checker.BackgroundTimeLimit, checker.TimeLimit);
}

// An information file beyond 64 KB is no information file: it is not read on.
TEST_F(UpdateCheckerTest, AnInformationFileBeyondItsLimitIsNotRead) {
  // The file begins like a valid newer version, so a checker that used the part within the limit
  // would ask about 2023 and fail the test.
  auto server = Serve("2023\r\nhttps://page.example/\r\n" + std::string(kMaxUpdateInfoBytes, 'x'));
  Check(false);
  EXPECT_EQ(user.shown, StringList{"Nie mogę połączyć się z serwerem"});
  EXPECT_TRUE(user.asked.empty());
}

// The server's texts are shown without terminal escapes, NUL or other control characters.
TEST_F(UpdateCheckerTest, OnlyPrintableTextOfTheServerIsShown) {
  // The literal is split after \x07 because a hex escape takes in all hex digits that follow, and
  // "a" is one. The same goes for \x9B before "1m" below.
  std::string file = "2023\x1b[0m\r\nhttps://page.example/\x1b]8;;x\x07""a\r\nNew\x1b[31m red";
  // Added as a character because a string built from a plain literal would end at the NUL.
  file += '\0';
  // U+009B and DEL are dropped, the tab becomes a space and "#13" a line break, which gives " 1m
  // zażółć", then "end".
  file += " \xC2\x9B""1m\tzażółć#13end\x7F\r\n";
  auto server = Serve(file);
  user.answer = TAnswer::Yes;
  Check(false);
  ASSERT_EQ(user.asked.size(), 1u);
  EXPECT_EQ(user.asked[0],
            "Jest dostępna aktualizacja programu do wersji 2023[0m\n\nNew[31m red 1m zażółć\nend"
            "\n\nCzy chcesz dowiedzieć się więcej?");
  // The address loses its ESC and BEL characters too, before it is opened.
  EXPECT_EQ(user.opened, StringList{"https://page.example/]8;;xa"});
  const struct {
    std::string given, shown;
  } cases[] = {
      {"plain", "plain"},
      {std::string("a\0b", 3), "ab"},
      {"\x1b[0m\x07\x08\r\n", "[0m"},
      {"\xC2\x85\xC2\xA0x", "\xC2\xA0x"},   // C1 NEL dropped, no-break space kept
      {"\xE2\x82", ""},                      // a cut sequence
      {"\xC0\xAF\xED\xA0\x80", ""},          // overlong, surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableServerText(c.given), c.shown) << c.given;
}

TEST_F(UpdateCheckerTest, UnreachableServerIsAnErrorInTheForegroundOnly) {
  // Nothing normally listens on port 1, so the connection is refused at once instead of running
  // into the time limit.
  WriteAppString("Updates", "UpdateBaseUrl", "http://127.0.0.1:1/");
  Check(false);
  EXPECT_EQ(user.shown, StringList{"Nie mogę połączyć się z serwerem"});
  user = RecordingUser();
  WriteAppString("Updates", "RecentCheckAge", "0");
  Check(true);
  EXPECT_TRUE(user.shown.empty());
}

}  // namespace
}  // namespace kelvano
