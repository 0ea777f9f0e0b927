// Helpers of the desktop program's tests: a private settings file per test, the fixtures,
// and a registry of the test classes run by one program.
#pragma once

#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "shell/main_window.h"

namespace kelvano::shell::test {

// Every test class registers a factory; the program runs the one named on its command line.
struct TestClass {
  const char* name;
  std::function<QObject*()> make;
};
std::vector<TestClass>& TestClasses();

template <typename T>
struct RegisterTest {
  explicit RegisterTest(const char* name) {
    TestClasses().push_back({name, [] { return new T; }});
  }
};

// A temporary folder holding the settings file in use during one test.
class SettingsSandbox {
 public:
  SettingsSandbox() {
    SetAppIniFileName(IniPath());
    // Polish, without a language file.
    SetupLanguage("", std::vector<std::string>{});
  }
  ~SettingsSandbox() { SetAppIniFileName(""); }

  std::string IniPath() const { return FDir.filePath("kelvano.ini").toStdString(); }
  QString Path(const QString& name) const { return FDir.filePath(name); }
  // Copies a fixture of tests/shell/data into the folder.
  QString Fixture(const QString& name) const {
    const QString target = Path(name);
    QFile::copy(QString(KELVANO_SHELL_TEST_DATA) + "/" + name, target);
    return target;
  }
  QString ReadSettings() const {
    QFile file(QString::fromStdString(IniPath()));
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(file.readAll());
  }

 private:
  QTemporaryDir FDir;
};

// Opens `path` in the window and waits for the end of the run; returns whether it was shown.
inline bool OpenAndWait(TGpsRawOpFrm& window, const QString& path) {
  QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
  window.OpenRawFile(path);
  if (!finished.wait(20000)) return false;
  return finished.first().first().toBool();
}

// Runs `start(done)` and waits until it calls `done` (a callback of the browser engine);
// false after `ms` milliseconds without it.
template <typename Start>
bool WaitForCallback(Start start, int ms = 20000) {
  QEventLoop loop;
  bool called = false;
  start([&] {
    called = true;
    loop.quit();
  });
  if (!called) {
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return called;
}

// The text of the page the HTML view shows.
inline QString PageText(ReportBrowser& view) {
  QString text;
  WaitForCallback([&](auto done) {
    view.PageText([&text, done](const QString& result) {
      text = result;
      done();
    });
  });
  return text;
}

}  // namespace kelvano::shell::test
