// The start of the desktop program: style, settings file, language and the main window.
#pragma once

#include <QStringList>

#include <memory>

class QApplication;

namespace kelvano {
class TTempFileRegister;
}

namespace kelvano::shell {

class TGpsRawOpFrm;

// Applies the style, selects the settings file shared with the command, creates the main
// window (and with it the options window), sets up the language and translates the windows.
// The caller shows the window and then calls its FormShow. `arguments` exclude the program.
// Loads Qt's translation catalogue of the interface language (Debian qt6-translations-l10n)
// for Qt's own dialogs; nothing for English or a language without a catalogue.
void InstallQtTranslation(QApplication& app);

std::unique_ptr<TGpsRawOpFrm> StartProgram(QApplication& app, const QStringList& arguments,
                                           TTempFileRegister* tempFiles);

}  // namespace kelvano::shell
