// The window's entries that reach outside programs and services, against stand-ins: an
// opener that records what it was given, a viewer script, a C-GEO socket and local HTTP
// servers for the cloud and the update information.
#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "infra/app_settings.h"
#include "infra/system_utils.h"
#include "services/cloud_account_key.h"
#include "services/stand_in_http_server.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

using kelvano::test::HttpAnswer;
using kelvano::test::SilentHttpServer;
using kelvano::test::StandInHttpServer;
using kelvano::test::TRecordedRequest;

// A file that cannot be opened gives empty text, so a failure shows only in the caller's checks of
// the content.
QString ReadText(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readAll());
}

// Waits until `done` holds, processing events; false after `ms`.
template <typename Condition>
bool WaitFor(Condition done, int ms = 15000) {
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the clock, so one that already holds returns at once. qWait()
  // runs the event loop, which lets replies and hooks of this thread arrive between the tests.
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QTest::qWait(20);
  }
  return true;
}

// A local socket standing in for C-GEO: collects the messages' kinds and texts.
class CGeoStandIn {
 public:
  // The socket listens as soon as the object exists. Connections queue in the backlog, so a sender
  // can connect and write before Take() runs on the same thread.
  explicit CGeoStandIn(const std::string& path) : FPath(path) {
    FSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(FSocket, 64);
  }
  // Closing a local socket leaves its file behind, hence the unlink.
  ~CGeoStandIn() {
    ::close(FSocket);
    ::unlink(FPath.c_str());
  }
  // The messages that arrived so far, as (kind, bytes without the final zero).
  std::vector<std::pair<uint32_t, std::string>> Take() {
    // One connection carries one message. Collecting ends once no new connection has come for 200
    // ms, so even an empty result takes that long. Messages taken are gone: the next call returns
    // only later ones.
    std::vector<std::pair<uint32_t, std::string>> messages;
    for (;;) {
      pollfd waiting{FSocket, POLLIN, 0};
      if (::poll(&waiting, 1, 200) <= 0) break;
      const int connection = ::accept(FSocket, nullptr, nullptr);
      // A stream may deliver a message in pieces, so reading goes on until the sender closes its
      // end.
      std::string data;
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(connection, buffer, sizeof buffer)) > 0) data.append(buffer, n);
      ::close(connection);
      // A message is a 4-byte kind, a 4-byte size, both in the machine's byte order, then the
      // text. Kind 5, size 4 and "abc" with its zero become (5, "abc"). Anything shorter than the
      // 8-byte header is dropped.
      if (data.size() < 8) continue;
      uint32_t kind, size;
      std::memcpy(&kind, data.data(), 4);
      std::memcpy(&size, data.data() + 4, 4);
      // substr() stops at the end of the data, so a size larger than what arrived yields just the
      // bytes present. With exactly 8 bytes it yields an empty text, which is why emptiness is
      // tested before back().
      std::string bytes = data.substr(8, size);
      if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
      messages.emplace_back(kind, bytes);
    }
    return messages;
  }

 private:
  std::string FPath;
  int FSocket = -1;
};

}  // namespace

// Qt Test runs each private slot as a test of its own, with its own sandbox and window. The window
// is declared after the sandbox and the server or socket, so it is destroyed while they still
// exist.
class HandOffWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void GoogleEarthEntryHandsAKmlFileToTheDesktop() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QStringList opened;
    window.OpenDocumentHook = [&](const QString& path) { opened << path; };
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    window.UpdateMenuStates();
    QAction* entry = window.Action("WywietlwszystkowGoogleEarth1");
    // trigger() does nothing on a disabled action, so a disabled entry is caught here and not as a
    // missing file further down.
    QVERIFY(entry->isEnabled());
    entry->trigger();
    // Checked without waiting: the entry has to write and open the file before trigger() returns.
    // A failed QCOMPARE leaves the test, so first() is not reached on an empty list.
    QCOMPARE(opened.size(), 1);
    const QFileInfo kml(opened.first());
    QVERIFY(kml.fileName().startsWith("Kelvano_"));
    QCOMPARE(kml.suffix(), QString("kml"));
    // absolutePath() has no slash at its end, while PrivateTempFolder() is expected to have one.
    QCOMPARE(kml.absolutePath() + "/", QString::fromStdString(PrivateTempFolder()));
    const QString text = ReadText(kml.filePath());
    QVERIFY(text.startsWith("<?xml"));
    QVERIFY(text.contains("<kml"));
    QVERIFY(text.trimmed().endsWith("</kml>"));
    QVERIFY(text.contains("<Placemark>"));
    // A check that fails above returns before this line and leaves the file in place.
    QFile::remove(kml.filePath());
  }

  void ViewerEntryStartsTheViewerWithThePointsFile() {
    SettingsSandbox sandbox;
    // The viewer's folder: the point library and a stand-in viewer that notes its argument.
    const QString viewerFolder = sandbox.Path("vistrel");
    QDir().mkpath(viewerFolder);
    // copy() fails when the source is missing, so the library must lie beside the test program.
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/libpelmoinout.so",
                        viewerFolder + "/libpelmoinout.so"));
    const QString noted = sandbox.Path("viewer-argument.txt");
    {
      // The block closes the script before it is run; Linux refuses to execute a file still open
      // for writing.
      QFile script(viewerFolder + "/Vistrel");
      QVERIFY(script.open(QIODevice::WriteOnly));
      // printf '%s' adds no newline, so the noted text can be used as a path just as it is read.
      script.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + noted + "'\n").toUtf8());
    }
    QFile::setPermissions(viewerFolder + "/Vistrel",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteAppString("Vistrel", "path", viewerFolder.toStdString());
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    window.UpdateMenuStates();
    QAction* entry = window.Action("WywietlpomierzonepunktywVistrel1");
    QVERIFY(entry->isEnabled());
    entry->trigger();
    // The shell creates the file empty before printf fills it, so its size is awaited, not its
    // existence. A new QFileInfo each time avoids a remembered size.
    QVERIFY(WaitFor([&] { return QFileInfo(noted).size() > 0; }, 5000));
    const QString pointsFile = ReadText(noted);
    QCOMPARE(QFileInfo(pointsFile).fileName(), QString("KelvanoXYH.txt"));
    const QString points = ReadText(pointsFile);
    QVERIFY(!points.isEmpty());
    // The space after the name matters: without it "1" would also match a line that begins with
    // "10".
    const QString firstName = QString::fromStdString(window.Document()->ReportedPoints().front().name);
    QVERIFY(points.startsWith(firstName + " "));
  }

  void CloudEntryReportsTheSharedRawFile() {
    SettingsSandbox sandbox;
    const QByteArray raw = ReadText(QString(KELVANO_SHELL_TEST_DATA) + "/job1.rw5").toUtf8();
    StandInHttpServer server([&](const TRecordedRequest& request) {
      // Every other target gets the raw file, so only the check of requests[1] at the end shows
      // that /download.php was asked for.
      if (request.target == "/info.php") return HttpAnswer("token=t42|files=!!!_shared_report_raw");
      return HttpAnswer(raw.toStdString());
    });
    WriteAppString("Cloud", "CloudBaseUrl", server.BaseUrl());
    qputenv("KELVANO_CLOUD_KEY", "key-of-the-test");
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    window.Action("MenuItemOpenRawFileFromCloud")->trigger();
    // wait() counts only signals emitted after it starts, so the report has to finish after
    // trigger() has returned.
    QVERIFY(finished.wait(15000));
    // The variable belongs to the whole process; it is cleared before the remaining checks, which
    // could end the test early.
    qunsetenv("KELVANO_CLOUD_KEY");
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(QFileInfo(QString::fromStdString(window.RawFilePath())).fileName(),
             QString("CloudData.raw"));
    QVERIFY(window.Memo2()->toPlainText().contains("SHELL_JOB"));
    QVERIFY(messages.isEmpty());
    const auto requests = server.Requests();
    QCOMPARE(requests.size(), size_t(2));
    QCOMPARE(QString::fromStdString(requests[1].target), QString("/download.php"));
  }

  void CloudEntryWithoutAKeyAsksForItAndStoresItOutsideTheSettings() {
    SettingsSandbox sandbox;
    // The answer holds neither a token nor a file list, and the window is expected to report that
    // as an account that does not exist.
    StandInHttpServer server([](const TRecordedRequest&) { return HttpAnswer("x=1"); });
    WriteAppString("Cloud", "CloudBaseUrl", server.BaseUrl());
    qunsetenv("KELVANO_CLOUD_KEY");
    // No credential store, and no key file left by an earlier run.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    std::filesystem::remove(CloudAccountKeyFilePath());
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QStringList prompts, messages;
    window.TextInputHook = [&](const QString& prompt) {
      prompts << prompt;
      return QString("secret-key-1");
    };
    window.MessageHook = [&](const QString& text) { messages << text; };
    window.Action("MenuItemOpenRawFileFromCloud")->trigger();
    QVERIFY(WaitFor([&] { return !messages.isEmpty(); }));
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(messages.first(), QString("Konto usługi Cloud nie istnieje."));
    // The typed key is looked for in three places: absent from the settings, returned by
    // ReadCloudAccountKey(), and sent in the body of the first request.
    QVERIFY(!sandbox.ReadSettings().contains("secret-key-1"));
    QCOMPARE(QString::fromStdString(ReadCloudAccountKey()), QString("secret-key-1"));
    QVERIFY(server.Requests().front().body.find("secret-key-1") != std::string::npos);
    std::filesystem::remove(CloudAccountKeyFilePath());
    // qgetenv() gives an empty value for an unset variable too, so that case is restored by
    // unsetting it.
    if (bus.isEmpty()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
  }

  void UpdateEntryAnnouncesANewerVersion() {
    SettingsSandbox sandbox;
    StandInHttpServer server([](const TRecordedRequest& request) {
      // rfind() with position 0 is a test for the beginning, so whatever follows "/kelvano1." is
      // accepted. Of the three lines answered, the first and third must appear in the question and
      // the second must be opened.
      return request.target.rfind("/kelvano1.", 0) == 0
                 ? HttpAnswer("2031\r\nhttps://www.ardentis.example/kelvano2031\r\nNowe raporty\r\n")
                 : HttpAnswer("", 404);
    });
    WriteAppString("Updates", "UpdateBaseUrl", server.BaseUrl());
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QStringList questions, opened, messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    window.QuestionHook = [&](const QString& text) {
      questions << text;
      return TAnswer::Yes;
    };
    window.OpenDocumentHook = [&](const QString& url) { opened << url; };
    window.Action("Sprawdaktualizacje1")->trigger();
    // A message ends the wait as well, so a failed check shows its text in the next comparison
    // instead of running into the time limit.
    QVERIFY(WaitFor([&] { return !opened.isEmpty() || !messages.isEmpty(); }));
    QCOMPARE(messages, QStringList());
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.first().startsWith("Jest dostępna aktualizacja programu do wersji 2031"));
    QVERIFY(questions.first().contains("Nowe raporty"));
    QCOMPARE(opened.first(), QString("https://www.ardentis.example/kelvano2031"));
    // The entry may still be disabled when the address is opened, so its return is awaited.
    QVERIFY(WaitFor([&] { return window.Action("Sprawdaktualizacje1")->isEnabled(); }));
  }

  void ClosingDoesNotWaitForAServerThatNeverAnswers() {
    SettingsSandbox sandbox;
    SilentHttpServer server;
    WriteAppString("Updates", "UpdateBaseUrl", server.BaseUrl());
    QElapsedTimer timer;
    {
      TGpsRawOpFrm window({}, nullptr);
      window.show();
      window.FormShow();
      QStringList messages;
      window.MessageHook = [&](const QString& text) { messages << text; };
      window.QuestionHook = [&](const QString& text) {
        messages << text;
        return TAnswer::No;
      };
      // The clock starts after the window is built and is read after the block, so it covers
      // close() and the window's destruction.
      timer.start();
      window.close();
      // Without a request still under way, the short closing time would prove nothing.
      QVERIFY(window.ServiceWorkRunning());
    }
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    // The check was made: the next one is due only days later.
    QVERIFY(sandbox.ReadSettings().contains("RecentCheckAge"));
  }

  void PluginButtonsSendPointsAndReportToCGeo() {
    SettingsSandbox sandbox;
    const std::string socketPath = sandbox.Path("cgeo.sock").toStdString();
    CGeoStandIn cgeo(socketPath);
    WriteAppString("CGeo", "socket", socketPath);
    TGpsRawOpFrm window({}, nullptr);
    // Path and arguments are handed in as values, so the mode can be tested without the test
    // program lying in that folder.
    window.DetectCGeoPluginMode("/opt/C-GEO/WTYCZKI/kelvano-gui", {"a", "b"});
    QVERIFY(window.CGeoPluginMode());
    window.FormShow();
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    auto* points = window.findChild<QToolButton*>("SpeedButton2");
    auto* report = window.findChild<QToolButton*>("SpeedButton3");
    QCOMPARE(points->text(), QString("Współrzędne do tabeli"));
    QCOMPARE(report->text(), QString("Zapisz raport"));
    points->click();
    const auto pointMessages = cgeo.Take();
    // One message is expected for each reported point, all of kind 0 judging by the first, whose
    // text begins with "!".
    QCOMPARE(pointMessages.size(), window.Document()->ReportedPoints().size());
    QCOMPARE(pointMessages.front().first, 0u);
    QVERIFY(pointMessages.front().second.rfind("!", 0) == 0);
    report->click();
    const auto reportMessages = cgeo.Take();
    // The earlier Take() emptied the queue, so this count holds the report alone.
    QCOMPARE(reportMessages.size(), size_t(1));
    QCOMPARE(reportMessages.front().first, 5u);
    QVERIFY(reportMessages.front().second.rfind("Raport z pomiaru GNSS\t", 0) == 0);
  }
};

// A static object, so its constructor runs at program start, before main().
static RegisterTest<HandOffWindowTest> registered("HandOffWindowTest");

}  // namespace kelvano::shell::test

#include "handoff_window_test.moc"
