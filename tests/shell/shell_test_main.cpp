// Runs one test class of the desktop program (named by the first argument) or all of them.
#include <QApplication>
#include <QTest>

#include <memory>

#include "shell/app_style.h"
#include "shell/report_browser.h"
#include "shell/widget_translation.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {
std::vector<TestClass>& TestClasses() {
  static std::vector<TestClass> classes;
  return classes;
}
}  // namespace kelvano::shell::test

int main(int argc, char* argv[]) {
  // The browser engine under test runs without a display or GPU, often as root: its sandbox
  // and GPU are off here (never in the program itself), unless the caller says otherwise.
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
  kelvano::shell::PrepareBrowserEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Kelvano");
  kelvano::shell::ApplyVisualStyle(app);
  kelvano::shell::InstallWidgetTranslation();
  QString only;
  QStringList args = QApplication::arguments();
  if (args.size() > 1 && !args[1].startsWith('-')) only = args.takeAt(1);
  int failures = 0;
  for (const auto& test : kelvano::shell::test::TestClasses()) {
    if (!only.isEmpty() && only != test.name) continue;
    std::unique_ptr<QObject> object(test.make());
    failures += QTest::qExec(object.get(), args);
  }
  return failures == 0 ? 0 : 1;
}
