// The desktop program: kelvano-gui [FILE]
#include <QApplication>

#include "infra/app_settings.h"
#include "infra/special_folders.h"
#include "infra/temp_file_register.h"
#include "shell/main_window.h"
#include "shell/program_start.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The desktop program and the command share one settings file: the command's.
  kelvano::SetAppIniFileName(kelvano::AppIniFileNameFor(kelvano::ProgramFolder() + "/kelvano"));
  kelvano::StartAppLog("Kelvano");
  kelvano::TTempFileRegister tempFiles;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  auto window = kelvano::shell::StartProgram(app, arguments, &tempFiles);
  window->show();
  window->FormShow();
  const int result = app.exec();
  window.reset();
  return result;
}
