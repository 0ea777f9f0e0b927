// The desktop program: kelvano-gui [FILE]
#include <QApplication>
#include <QTimer>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/special_folders.h"
#include "infra/temp_file_register.h"
#include "shell/app_style.h"
#include "shell/main_window.h"
#include "shell/widget_translation.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kelvano");
  QApplication::setApplicationVersion(KELVANO_VERSION);
  kelvano::shell::ApplyVisualStyle(app);
  QApplication::setApplicationDisplayName("Kelvano");
  // The desktop program and the command share one settings file: the command's.
  kelvano::SetAppIniFileName(kelvano::AppIniFileNameFor(kelvano::ProgramFolder() + "/kelvano"));
  kelvano::StartAppLog("Kelvano");

  kelvano::TTempFileRegister tempFiles;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  kelvano::shell::TGpsRawOpFrm window(arguments, &tempFiles);

  kelvano::shell::InstallWidgetTranslation();
  kelvano::SetupLanguage("Kelvax_PL.chm");
  QApplication::setApplicationDisplayName("Kelvano " KELVANO_VERSION);
  window.setWindowTitle(QApplication::applicationDisplayName());
  window.show();
  window.FormShow();
  return app.exec();
}
