// The desktop program: kelvano-gui [FILE]
#include <QApplication>
#include <iostream>

#include <cstdio>
#include <cstdlib>

#include "infra/app_settings.h"
#include "infra/special_folders.h"
#include "infra/system_utils.h"
#include "infra/temp_file_register.h"
#include "shell/main_window.h"
#include "shell/program_help.h"
#include "shell/program_start.h"
#include "shell/report_browser.h"

int main(int argc, char* argv[]) {
  if (auto answered = kelvano::shell::AnswerHelpOrVersion({argv + 1, argv + argc}, std::cout))
    return *answered;
  kelvano::TreatFileSizeLimitAsWriteError();
  kelvano::shell::PrepareBrowserEngine();
  QApplication app(argc, argv);
  // The desktop program and the command share one settings file: the command's.
  kelvano::SetAppIniFileName(kelvano::AppIniFileNameFor(kelvano::ProgramFolder() + "/kelvano"));
  kelvano::StartAppLog("Kelvano");
  int result = 0;
  bool serviceWorkLeft = false;
  {
    kelvano::TTempFileRegister tempFiles;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    auto window = kelvano::shell::StartProgram(app, arguments, &tempFiles);
    window->show();
    window->FormShow();
    result = app.exec();
    serviceWorkLeft = window->ServiceWorkRunning();
    window.reset();
  }
  // A download or update check that did not end in time is not waited for: the program ends
  // without tearing down the libraries that thread may still be using.
  if (serviceWorkLeft) {
    std::fflush(nullptr);
    std::_Exit(result);
  }
  return result;
}
