/*
 * Names and styles the application before the main window is built, then installs widget
 * translation and sets up the language with the window already in place.
 */
#include "shell/program_start.h"

#include <QApplication>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/special_folders.h"
#include "shell/app_style.h"
#include "shell/main_window.h"
#include "shell/widget_translation.h"

namespace kelvano::shell {

std::unique_ptr<TGpsRawOpFrm> StartProgram(QApplication& app, const QStringList& arguments,
                                           TTempFileRegister* tempFiles) {
  QApplication::setApplicationName("Kelvano");
  QApplication::setApplicationVersion(KELVANO_VERSION);
  QApplication::setApplicationDisplayName("Kelvano");
  ApplyVisualStyle(app);
  auto window = std::make_unique<TGpsRawOpFrm>(arguments, tempFiles);
  InstallWidgetTranslation();
  SetupLanguage("Kelvax_PL.chm");
  // The version joins the display name last, and this longer form becomes the window title.
  QApplication::setApplicationDisplayName("Kelvano " KELVANO_VERSION);
  window->setWindowTitle(QApplication::applicationDisplayName());
  return window;
}

}  // namespace kelvano::shell
