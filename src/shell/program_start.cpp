/*
 * Builds the main window in a fixed order: application name and style first, then the window, then
 * the widget translation, the language and Qt's own catalogue. The window is returned in a
 * unique_ptr, so the caller owns it.
 */
#include "shell/program_start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/program_version.h"
#include "infra/special_folders.h"
#include "shell/app_style.h"
#include "shell/main_window.h"
#include "shell/widget_translation.h"

namespace kelvano::shell {

void InstallQtTranslation(QApplication& app) {
  // Qt's own dialogs (files, printing, questions) speak the interface language; its texts
  // are English already.
  const QString code = QString::fromStdString(InterfaceLanguageCode()).toLower();
  if (code.isEmpty() || code == "en") return;
  // installTranslator does not take ownership, so the application is the parent and keeps the
  // catalogue alive; one that fails to load is deleted at once. The code 'PL' asks for qtbase_pl.
  auto* translator = new QTranslator(&app);
  if (translator->load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  else
    delete translator;
}

std::unique_ptr<TGpsRawOpFrm> StartProgram(QApplication& app, const QStringList& arguments,
                                           TTempFileRegister* tempFiles) {
  QApplication::setApplicationName("Kelvano");
  QApplication::setApplicationVersion(kProgramVersionText);
  QApplication::setApplicationDisplayName("Kelvano");
  ApplyVisualStyle(app);
  auto window = std::make_unique<TGpsRawOpFrm>(arguments, tempFiles);
  InstallWidgetTranslation();
  SetupLanguage("Kelvax_PL.chm");
  InstallQtTranslation(app);
  QApplication::setApplicationDisplayName(QString("Kelvano ") + kProgramVersionText);
  window->setWindowTitle(QApplication::applicationDisplayName());
  return window;
}

}  // namespace kelvano::shell
