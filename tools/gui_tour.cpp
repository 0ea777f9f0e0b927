// Shows one state of the desktop program for tools/screenshot.sh:
//   kelvano-gui-tour options|template   the options window on its first or second tab
#include <QApplication>
#include <QTabWidget>

#include <cstring>

#include "infra/app_settings.h"
#include "infra/special_folders.h"
#include "shell/main_window.h"
#include "shell/program_start.h"
#include "shell/setup_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2 || (std::strcmp(argv[1], "options") != 0 && std::strcmp(argv[1], "template") != 0)) {
    std::fprintf(stderr, "usage: kelvano-gui-tour options|template\n");
    return 2;
  }
  kelvano::SetAppIniFileName(kelvano::AppIniFileNameFor(kelvano::ProgramFolder() + "/kelvano"));
  auto window = kelvano::shell::StartProgram(app, {}, nullptr);
  window->FormShow();
  kelvano::shell::TKelvanoSetupFrm* setup = window->SetupForm();
  setup->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(std::strcmp(argv[1], "template") == 0);
  setup->setParent(nullptr, Qt::Window);
  setup->show();
  return app.exec();
}
