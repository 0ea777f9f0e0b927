// The main window's commands that work on the shown report: save, show, find, edit, print,
// exports, the catalog file, help and the about box.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

#include "infra/language.h"
#include "infra/system_utils.h"
#include "shell/desktop_actions.h"
#include "shell/file_dialog_filter.h"
#include "shell/find_dialog.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/report_browser.h"
#include "shell/report_file.h"
#include "shell/setup_window.h"
#include "shell/text_report_window.h"
#include "shell/widget_translation.h"

namespace kelvano::shell {

namespace {

// Carries out the window's commands on the shown report. Handlers that touch the report ask
// HtmlViewActive which of FMemo2 and FWebBrowser1 to work on, while the exports write from
// FDocument and do nothing without one. Paths come from two dialog helpers whose empty result
// stops the command silently. Members carry state between commands: SaveReport leaves the path
// that ShowSavedReport opens, FFindPos takes a text search from one request to the next, and
// FSaveDialog1FilterIndex brings the chosen layout to the coordinate export. The table here is the
// manual HelpClick shows when there is no help file.
const char* const kManualLines[] = {
    "Kelvano",
    "=========",
    "",
    "Niniejszy program służy do generowania tekstowych raportów z pomiarów GNSS, na podstawie "
    "plików TDS RAW, RW5 oraz Landstar CSV.",
    "Dodatkową funkcją jest możliwość podglądu i wyeksportowania pomierzonych współrzędnych, "
    "dzięki wykorzystaniu oprogramowania Vistrel.",
    "",
    "Program został zoptymalizowany do tworzenia raportów z pomiarów RTK/RTN, przeznaczonych dla "
    "ośrodków dokumentacji geodezyjnej, jednakże po odpowiednim ustawieniu opcji i szablonu "
    "raportu, można go także wykorzystać do innych celów.",
    "",
    "Otrzymany raport może być zapisany do pliku TXT lub HTML i wydrukowany z poziomu Kelvano "
    "lub zewnętrznej aplikacji.",
    "",
    "Jak używać programu Kelvano?",
    "==============================",
    "",
    "Za pomocą przycisku \"Wczytaj plik RAW\", otwórz plik źródłowy, dla którego chcesz "
    "sporządzić raport. Gotowy raport wyświetli się w oknie programu.",
    "",
    "Aby zapisać wygenerowany raport do pliku, kliknij przycisk \"Zapisz raport TXT/HTML\".",
    "",
    "Aby wyświetlić wygenerowany plik z raportem w domyślnej aplikacji Windows, kliknij przycisk "
    "\"Wyświetl raport TXT/HTML\".",
    "",
    "Jeśli chcesz podejrzeć współrzędne pomierzonych punktów w programie Vistrel, kliknij menu "
    "Narzędzia-Wyświetl pomierzone punkty w Vistrel.",
    "",
    "Jeśli chcesz dostosować wygląd raportu i działanie programu, kliknij menu Narzędzia-Opcje.",
    "",
    "Szablony raportów",
    "=================",
    "",
    "Szablony raportów są dostępne w menu Narzędzia->Opcje na karcie \"Szablon raportu\".",
    "Dzięki szablonom, możemy dostosować wygląd raportu do własnych potrzeb, wpisując n.p. dane "
    "firmy, dane obserwatora itp.",
    "Raport powstaje poprzez uzupełnienie szablonu odpowiednimi informacjami, dzięki "
    "zastosowaniu odpowiednich słów kluczowych:",
    "$RAPORT - treść raportu GNSS",
    "$WYKAZ_WSP - wykaz współrzędnych wszystkich pomierzonych punktów",
    "$EUPOS_INFO - informacja o typie i strumieniu poprawek systemu ASG-EUPOS",
    "$DATAR - data wykonania raportu",
    "$DATAP - data modyfikacji pliku RAW (zwykle zgodna z datą pomiaru)",
    "",
    "Dołączanie pliku z katalogowymi współrzędnymi punktów",
    "=====================================================",
    "",
    "Program Kelvano domyślnie generuje porównanie współrzędnych katalogowych z wynikowymi "
    "współrzędnymi pomierzonych pikiet (zobacz Opcje - Pomiar kontrolny).",
    "Współrzędne katalogowe są pobierane z pliku RAW/RW5. Jeśli w pliku RAW/RW5 brak jest "
    "współrzędnych katalogowych, można wczytać zewnętrzny plik ze współrzędnymi. Do tego celu "
    "służy opcja Plik - Dołącz plik współrzędnych katalogowych...",
    "",
    "Vistrel",
    "=======",
    "",
    "Dzięki oprogramowaniu Vistrel, możemy wyświetlić wykaz i szkic pomierzonych punktów oraz "
    "zapisać wynikowe współrzędne do pliku tekstowego. Vistrel jest również potrzebny, jeśli "
    "chcemy skorzystać z możliwości dołączania plików ze wspórzędnymi katalogowymi.",
    "Do tych celów wystarczy bezpłatna wersja programu Vistrel, udostępniona na naszej stronie www",
    "",
    "Dodatkowe informacje dla użytkowników SurvCE",
    "============================================",
    "",
    "Użytkownicy SurvCE powinni otwierać pliki RW5 wprost z folderu z całym projektem (w tym "
    "samym folderze powinny się znaleźć pliki INF, CRD, SYS i LOC).",
    "Dzięki temu w razie potrzeby zostanie wygenerowany raport z lokalizacji a wynikowe "
    "współrzędne będą pobierane z bazy programu SurvCE (plik CRD) zamiast z pliku RW5.",
    "",
    "Uwagi",
    "=====",
    "",
    "Większość producentów oprogramowania stosuje własne modyfikacje standardu RAW/RW5.",
    "Jeżeli wygenerowany raport nie zawiera wszystkich potrzebnych informacji,",
    "prosimy o kontakt z nami.",
    "",
    "Kelvano",
    "Kelvano 2026",
};

// The order of the entries is a contract: ExportCoordinates receives the 1-based position of the
// chosen one, so "X Y H Mp Mh" without a code arrives as 3. The pattern is *.txt throughout, so
// the extension cannot tell the layouts apart. The labels must also stay distinct, because the
// choice is looked up by its text: if both file type texts were translated alike, entries 4 and 5
// would be equal and the lookup would give 4.
QString CoordinateFilter() {
  const std::string nr = Tr("msgNr", "Nr");
  const std::string code = Tr("msgCode", "Kod");
  const std::string text = Tr("msgTextFiles", "Pliki tekstowe");
  const std::string tabs = Tr("msgTextFilesWtab", "Pliki tekstowe z tabulacją");
  return Q(text + " " + nr + " X Y H (*.txt)|*.txt|" +
           text + " " + nr + " X Y H " + code + " (*.txt)|*.txt|" +
           text + " " + nr + " X Y H Mp Mh (*.txt)|*.txt|" +
           text + " " + nr + " X Y H Mp Mh " + code + " (*.txt)|*.txt|" +
           tabs + " " + nr + " X Y H Mp Mh " + code + " (*.txt)|*.txt|");
}

}  // namespace

// Returns the chosen path, or an empty string on cancel. With rememberType the dialog starts on
// the type in FSaveDialog1FilterIndex and writes changes back to it; without it the member stays
// untouched, so other saves cannot disturb the coordinate layout.
QString TGpsRawOpFrm::ExecSaveDialog(const QStringList& filters, const QString& defaultSuffix,
                                     bool rememberType) {
  QFileDialog dialog(this);
  dialog.setObjectName("SaveDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(defaultSuffix);
  if (!FRawFilePath.empty()) dialog.setDirectory(QFileInfo(Q(FRawFilePath)).absolutePath());
  if (rememberType) {
    // The coordinate layout is the type last chosen in this dialog; the report save's own two
    // types never select a layout.
    if (FSaveDialog1FilterIndex >= 1 && FSaveDialog1FilterIndex <= filters.size())
      dialog.selectNameFilter(filters[FSaveDialog1FilterIndex - 1]);
    // The index is 1-based, and a text that is not in the list gives -1 + 1 = 0, which the range
    // check above ignores next time. The type is stored when it is picked, not when the dialog is
    // accepted. Capturing filters by reference works because the connection ends with the local
    // dialog.
    connect(&dialog, &QFileDialog::filterSelected, this, [this, &filters](const QString& chosen) {
      FSaveDialog1FilterIndex = static_cast<int>(filters.indexOf(chosen)) + 1;
    });
  }
  // The hook comes after the whole setup, so it sees the same filters, folder and signal
  // connection as a user would, and its answer is returned unchecked.
  if (FileDialogHook) return FileDialogHook(dialog);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    return dialog.selectedFiles().first();
  return {};
}

// Counterpart of ExecSaveDialog for reading: ExistingFile lets the user accept only a file that is
// there. The result is again empty on cancel.
QString TGpsRawOpFrm::ExecOpenDialog(const QStringList& filters, const QString& title) {
  QFileDialog dialog(this, title);
  dialog.setObjectName("OpenDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (!FRawFilePath.empty()) dialog.setDirectory(QFileInfo(Q(FRawFilePath)).absolutePath());
  if (FileDialogHook) return FileDialogHook(dialog);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    return dialog.selectedFiles().first();
  return {};
}

void TGpsRawOpFrm::SaveReport(bool fromButton) {
  if (FCGeoPluginMode && fromButton) return;  // the points go to C-GEO with the hand-off service
  // Cleared before anything can return, so that after a cancelled save ShowSavedReport has nothing
  // to open, rather than the file of an earlier save.
  FSavedReportPath.clear();
  const bool html = HtmlViewActive();
  // With this setting no dialog appears: the report goes beside the raw file under the same name,
  // so p1.rw5 gives p1.html in the HTML view and p1.txt in the text view. Without a raw file there
  // is no name to derive, and nothing is saved.
  if (FSetup->CurrentSettings().BoolValue("RadioButtonTxtSaveDef")) {
    if (FRawFilePath.empty()) return;
    FSavedReportPath = PathNoExt(FRawFilePath) + (html ? ".html" : ".txt");
  } else {
    const QStringList filters =
        html ? NameFilters(Tr("msgSaveHtmlFilter", "Pliki HTML|*.html|Wszystkie pliki (*.*)|*.*"))
             : NameFilters(Tr("msgSaveTxtFilter",
                              "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"));
    FSavedReportPath = S(ExecSaveDialog(filters, html ? "html" : "txt", false));
  }
  if (FSavedReportPath.empty()) return;
  // The text is read from the memo in both views, and the memo may still be filling. The fill has
  // to end before toPlainText, or the file could hold just the part loaded so far.
  FMemo2->FinishFill();
  try {
    WriteReportFile(FSavedReportPath, LinesOfText(FMemo2->toPlainText()), html);
  } catch (const std::exception& e) {
    Message(Q(e.what()), true);
    return;
  }
  // Reached only after a successful write; a cancel or an error leaves the button as it was.
  FSpeedButton3->setEnabled(true);
}

// Looks at the disk again, because the file may have been moved or deleted since the save. In that
// case, as with an empty path, nothing happens and no message is shown.
void TGpsRawOpFrm::ShowSavedReport(bool fromButton) {
  if (FCGeoPluginMode && fromButton) return;  // the report goes to C-GEO with the hand-off service
  if (!FSavedReportPath.empty() && QFileInfo(Q(FSavedReportPath)).isFile())
    RunProgram(Q(FSavedReportPath));
}

// FCatalogFilePath is the whole state: empty means detached, and the menu text must change
// together with it. Detaching asks nothing, and a cancelled dialog leaves the entry detached. The
// report already shown is not rebuilt here.
void TGpsRawOpFrm::ToggleCatalogFile() {
  QAction* entry = Action("Doczplikwsprzdnych1");
  if (!FCatalogFilePath.empty()) {
    FCatalogFilePath.clear();
    entry->setText(QTr("msgAttachCP", "Dołącz plik współrzędnych..."));
    return;
  }
  const QString path = ExecOpenDialog(
      NameFilters(Tr("msgTextFiles", "Pliki tekstowe") + " (*.txt)|*.txt|" +
                  Tr("All files", "Wszystkie pliki") + " (*.*)|*.*"),
      entry->text());
  if (path.isEmpty()) return;
  FCatalogFilePath = S(path);
  entry->setText(QTr("msgDetachCP", "Odłącz plik współrzędnych") + " (" + QFileInfo(path).fileName() + ")");
}

void TGpsRawOpFrm::FindClick() {
  if (HtmlViewActive()) {
    FFindDialog1->show();
    FFindDialog1->raise();
    return;
  }
  // Opening the dialog restarts the text search from the top. The HTML branch skips this because
  // the browser keeps its own place.
  FFindPos = 0;
  FFindDialog1->show();
  FFindDialog1->raise();
  FFindDialog1->activateWindow();
}

void TGpsRawOpFrm::FindRequest(const QString& text, bool matchCase) {
  if (text.isEmpty()) return;
  if (HtmlViewActive()) {
    // The browser's own search: onwards from the selection, round to the top at the end.
    QPointer<TGpsRawOpFrm> window(this);
    // The answer comes through a callback that may outlive the window, hence the guarded pointer
    // and the copied text. As the search wraps round, zero matches means the text is nowhere on
    // the page.
    FWebBrowser1->Find(text, matchCase, false, [window, text](int matches, int) {
      if (window && matches == 0)
        window->Message(QTr("msgTextNotFound", "Nie znaleziono tekstu") + " \"" + text + "\"", false);
    });
    return;
  }
  FMemo2->FinishFill();  // a find dialog left open searches the whole report
  const bool next = FFindPos != 0;
  const QString whole = FMemo2->toPlainText();
  // FFindPos is the 1-based start of the last hit, 0 for none, and the search goes on behind that
  // hit. Looking for "bc" in "abcabc": the first request has offset 0 and p 1, so FFindPos becomes
  // 2; the next has offset 2 - 1 + 2 = 3 and p 1, so FFindPos becomes 5; the third starts at 6,
  // finds nothing and resets it.
  const int offset = next ? FFindPos - 1 + static_cast<int>(text.size()) : 0;
  const QString part = whole.mid(offset);
  const int p = matchCase ? part.indexOf(text) : part.toUpper().indexOf(text.toUpper());
  if (p < 0) {
    // The reset makes the following request start from the top again. The local next still holds
    // the earlier state, which decides between "not found" and "no more found".
    FFindPos = 0;
    // The blank goes here: language files lose blanks at the end of a value.
    const QString message = next ? QTr("msgTextNotFoundAgain", "Nie znaleziono więcej wystąpień tekstu")
                                 : QTr("msgTextNotFound", "Nie znaleziono tekstu");
    Message(message + " \"" + text + "\"", false);
    return;
  }
  FFindPos = offset + p + 1;
  QTextCursor cursor = FMemo2->textCursor();
  // The first call drops the old selection and sets the anchor at the hit; the second moves only
  // the cursor end, so exactly the hit is selected. Offsets in the plain text serve as document
  // positions because a line break counts as one character in both.
  cursor.setPosition(offset + p);
  cursor.setPosition(offset + p + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
  FMemo2->setTextCursor(cursor);
  FMemo2->setFocus();
}

// Cut, paste and delete change text, so they do nothing in the HTML view; copy and select all work
// in both views.
void TGpsRawOpFrm::EditCut() {
  if (!HtmlViewActive()) FMemo2->cut();
}
void TGpsRawOpFrm::EditCopy() {
  if (HtmlViewActive()) FWebBrowser1->CopySelection();
  else FMemo2->copy();
}
void TGpsRawOpFrm::EditPaste() {
  if (!HtmlViewActive()) FMemo2->paste();
}
void TGpsRawOpFrm::EditDelete() {
  // textCursor returns a copy, but removing through it still edits the document. Without a
  // selection nothing is removed.
  if (!HtmlViewActive()) FMemo2->textCursor().removeSelectedText();
}
void TGpsRawOpFrm::EditSelectAll() {
  if (HtmlViewActive()) {
    FWebBrowser1->SelectAllText();
  } else {
    FMemo2->setFocus();
    FMemo2->selectAll();
  }
}

void TGpsRawOpFrm::PrintClick() {
  if (!HtmlViewActive()) {
    ShowPrintPreview();
    return;
  }
  // Shared ownership, because the browser goes on printing after this method has returned and the
  // printer must live until then.
  auto printer = std::make_shared<QPrinter>();
  const std::string name = FileNameNoExt(FRawFilePath);
  printer->setDocName(name.empty() ? QTr("msgKvPrint", "Kelvano - wydruk") : Q(name));
  QPrintDialog dialog(printer.get(), this);
  dialog.setObjectName("PrintDialog1");
  if (dialog.exec() != QDialog::Accepted) return;
  // The browser engine prints the page as it shows it, in the background.
  if (HtmlViewActive()) FWebBrowser1->Print(printer);
  else FMemo2->document()->print(printer.get());
}

void TGpsRawOpFrm::ExportCoordinatesClick() {
  if (!FDocument) return;
  const QStringList filters = NameFilters(S(CoordinateFilter()));
  const QString path = ExecSaveDialog(filters, "txt", true);
  if (path.isEmpty()) return;
  // The index is read after the dialog has closed, since the dialog may have just changed it.
  const TExportResult result = FDocument->ExportCoordinates(S(path), FSaveDialog1FilterIndex);
  if (!result.success()) Message(Q(result.text()), true);
}

// Shared body of the base station and vector exports, which differ only in the ReportDocument
// method passed in. That method must be const, take the path and return a TExportResult.
void TGpsRawOpFrm::ExportLinesClick(
    TExportResult (ReportDocument::*write)(const std::string&) const) {
  if (!FDocument) return;
  const QString path = ExecSaveDialog(
      NameFilters(Tr("msgSaveTxtFilter", "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*")),
      "txt", false);
  if (path.isEmpty()) return;
  const TExportResult result = (FDocument.get()->*write)(S(path));
  if (!result.success()) Message(Q(result.text()), true);
}

void TGpsRawOpFrm::ExportBaseStationsClick() { ExportLinesClick(&ReportDocument::ExportBaseStations); }

void TGpsRawOpFrm::ExportVectorsClick() { ExportLinesClick(&ReportDocument::ExportVectors); }

void TGpsRawOpFrm::HelpClick() {
  const std::string& help = HelpFilePath();
  if (!help.empty() && QFileInfo(Q(help)).isFile()) {
    RunProgram(Q(help));
    return;
  }
  TtxtreportF manual(this);
  manual.BtnSave()->hide();
  manual.BtnEdit()->hide();
  TranslateWindow(manual);
  // Set after TranslateWindow, so that this title is the one that stays.
  manual.setWindowTitle(QTr("msgKvManual", "Instrukcja Kelvano"));
  // The manual is one message, its lines joined by "#13", so that a language file can give
  // it whole.
  std::string polish;
  for (size_t i = 0; i < std::size(kManualLines); ++i) {
    if (i > 0) polish += "#13";
    polish += kManualLines[i];
  }
  QString text = QTr("msgKvManualText", polish);
  // Lines are split at carriage returns alone, so a text with CR LF breaks would otherwise keep a
  // line feed at the start of its lines: "a\r\nb" becomes "a\rb" and then two lines. Empty parts
  // are kept by split, which preserves the manual's blank lines.
  text.remove('\n');
  manual.SetLines(text.split('\r'));
  manual.exec();
}

void TGpsRawOpFrm::AboutClick() {
  QDialog about(this);
  about.setObjectName("AboutBox");
  about.setWindowTitle(QTr("About...", "O programie..."));
  // The labels and buttons are owned by the dialog through their parent and are destroyed with it
  // when the method returns.
  auto* name = new QLabel("<h2>Kelvano</h2>", &about);
  name->setObjectName("ProductName");
  auto* version = new QLabel(QApplication::applicationVersion(), &about);
  version->setObjectName("Version");
  auto* comments = new QLabel("Raporty z pomiarów GNSS (RTK/RTN) dla ośrodków dokumentacji geodezyjnej.", &about);
  comments->setObjectName("Comments");
  comments->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
  buttons->setObjectName("OKButton");
  connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
  auto* layout = new QVBoxLayout(&about);
  for (QWidget* w : std::initializer_list<QWidget*>{name, version, comments, buttons}) layout->addWidget(w);
  // The size hint is raised to at least 360 by 160, each side on its own: a hint of 400 by 120
  // gives 400 by 160.
  about.setFixedSize(about.sizeHint().expandedTo(QSize(360, 160)));
  TranslateWindow(about);
  about.exec();
}

}  // namespace kelvano::shell
