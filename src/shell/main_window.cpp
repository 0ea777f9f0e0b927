/*
 * Builds the program's main window and turns a raw survey file into a report on screen without
 * blocking the interface. OpenRawFile and RemakeReport collect the settings and user choices on
 * the window's thread, then StartReportRun makes the document, its text and its HTML page on a
 * worker. The result comes back through ReportReady and ShowReport, and the run ends only when the
 * text view, and in HTML style the browser, have reported back. FWorker, FAwaitingFill and
 * FAwaitingPage track that progress, while FPendingRun holds a request that arrived too early.
 * FDocument and FRawFilePath change only after a successful run, so menu states and exports keep
 * working on the last good report.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

#include "infra/app_settings.h"
#include "infra/system_utils.h"
#include "infra/temp_file_register.h"
#include "shell/antenna_height_window.h"
#include "shell/desktop_actions.h"
#include "shell/file_dialog_filter.h"
#include "shell/find_dialog.h"
#include "shell/message_boxes.h"
#include "shell/qt_text.h"
#include "shell/quality_control_window.h"
#include "shell/report_browser.h"
#include "shell/report_file.h"
#include "shell/report_text_view.h"
#include "shell/setup_window.h"
#include "shell/window_user_interaction.h"

namespace kelvano::shell {

namespace {

constexpr int kDesignedWidth = 900;
constexpr int kDesignedHeight = 620;
constexpr const char* kHtmlReportName = "KelvanoRaport.html";

QToolButton* FlatButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

}  // namespace

// Carries a run's outcome from the worker to the window. The worker fills it and the window reads
// it only after the thread has finished, so it needs no lock. A null document means the run failed
// and `error` holds the reason.
struct TGpsRawOpFrm::OpenResult {
  std::shared_ptr<ReportDocument> document;
  std::string error;
  // The report's lines as the text view takes them, and (HTML style) whether the page file
  // was written from them, both done off the window's thread.
  QString text;
  bool pageWritten = false;
};

TGpsRawOpFrm::TGpsRawOpFrm(const QStringList& arguments, TTempFileRegister* tempFiles,
                           QWidget* parent)
    : QMainWindow(parent),
      FArguments(arguments),
      FTempFiles(tempFiles),
      FServices(std::make_shared<WindowUserInteraction>(this)) {
  setObjectName("GpsRawOpFrm");
  setWindowTitle(QApplication::applicationDisplayName());
  resize(kDesignedWidth, kDesignedHeight);
  setAcceptDrops(true);
  // The layout comes first because BuildMenus ends in SetReportCommandsEnabled, which already uses
  // FSpeedButton2. The plug-in check further down needs the buttons too, and UpdateModeCaptions
  // must follow that check so that it does not overwrite the plug-in captions.
  BuildLayout();
  BuildMenus();
  FSetup = new TKelvanoSetupFrm(this);
  connect(FSetup, &TKelvanoSetupFrm::RefreshRequested, this, [this] {
    std::error_code ec;
    // With the error_code overload a failed lookup counts as "not there" instead of throwing out
    // of a signal handler.
    if (!FRawFilePath.empty() && std::filesystem::exists(FRawFilePath, ec)) ReopenRawFile();
  });
  FQualityControlFrm = new TQualityControlFrm(*this);
  FAntHCorFrm = new TAntHCorFrm(this);
  connect(FAntHCorFrm, &TAntHCorFrm::RefreshRequested, this,
          qOverload<>(&TGpsRawOpFrm::ReopenRawFile));
  // The test is on the path, not on the signal's argument: after a failed open the previous raw
  // file is still current and can still be refreshed.
  connect(this, &TGpsRawOpFrm::ReportFinished, FAntHCorFrm,
          [this] { FAntHCorFrm->SetRefreshEnabled(!FRawFilePath.empty()); });
  DetectCGeoPluginMode(QCoreApplication::applicationFilePath(), arguments);
  UpdateModeCaptions();
}

// A worker still recorded here means that ReportReady has not run for it. The destructor therefore
// does that handler's cleanup itself: it waits for the thread, deletes it and takes back the wait
// cursor set by StartReportRun. Without the wait the QThread would be destroyed while running,
// which Qt treats as fatal.
TGpsRawOpFrm::~TGpsRawOpFrm() {
  FServices->Detach();
  if (FWorker) {
    FWorker->wait();
    delete FWorker.data();
    QApplication::restoreOverrideCursor();
  }
}

void TGpsRawOpFrm::BuildLayout() {
  auto* central = new QWidget(this);
  central->setObjectName("PanelClient");
  auto* top = new QWidget(central);
  top->setObjectName("Panel1");
  top->setFixedHeight(41);
  FButtonOpenFile = FlatButton("ButtonOpenFile", "Wczytaj plik RAW", top);
  FButtonOpenFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  FSpeedButton2 = FlatButton("SpeedButton2", "Zapisz raport TXT", top);
  FSpeedButton2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  FSpeedButton2->setEnabled(false);
  FSpeedButton3 = FlatButton("SpeedButton3", "Wyświetl raport TXT", top);
  FSpeedButton3->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  FSpeedButton3->setToolTip("Otwiera raport w systemowym edytorze plików tekstowych...");
  FSpeedButton3->setEnabled(false);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(4, 2, 4, 2);
  topLayout->addWidget(FButtonOpenFile);
  topLayout->addWidget(FSpeedButton2);
  topLayout->addWidget(FSpeedButton3);
  topLayout->addStretch();

  FMemo2 = new ReportTextView(central);
  FMemo2->setObjectName("Memo2");
  QFont mono("Courier New");
  mono.setStyleHint(QFont::Monospace);
  // The second family is the system's own fixed-width font, for machines without Courier New.
  // Together with the unwrapped lines below it keeps the report's columns aligned.
  mono.setFamilies({"Courier New", QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
  FMemo2->setFont(mono);
  FMemo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Leaves a file dropped over the text to the window, whose dropEvent opens it, instead of
  // letting the editor insert its address.
  FMemo2->setAcceptDrops(false);
  FWebBrowser1 = new ReportBrowser(central);
  FWebBrowser1->setObjectName("WebBrowser1");
  FWebBrowser1->hide();
  connect(FMemo2, &ReportTextView::Filled, this, [this] {
    // Ignores a fill that no run is waiting for, so that a run's end is not reported twice.
    if (!FAwaitingFill) return;
    FAwaitingFill = false;
    // The commands work on the text; the page may still be on its way.
    FHasReport = true;
    SetReportCommandsEnabled(true);
    FinishRunWhenShown();
  });
  connect(FMemo2->document(), &QTextDocument::contentsChanged, this, [this] {
    // Text arriving from a fill is the report itself, but any other change is an edit that the
    // page file lacks. Clearing the flag makes the next HtmlRepUpdate write the page again instead
    // of just jumping to an anchor.
    if (!FMemo2->IsFilling()) FHtmlPageCurrent = false;
  });
  connect(FWebBrowser1, &ReportBrowser::PageShown, this, [this](bool ok) {
    if (!ok) {
      FHtmlPageCurrent = false;
      Message(QTr("msgHtmlViewFailed",
                  "Widok HTML nie zdołał wyświetlić raportu (strona może być zbyt duża). Raport "
                  "można zapisać i wyświetlić w przeglądarce albo wyświetlić w stylu tekstowym."),
              true);
    }
    // PageShown also arrives for pages opened by HtmlRepUpdate, outside a run. Within a run a
    // failed page ends the wait just as a shown one does; otherwise ReportFinished would never be
    // emitted and a pending request would stay queued.
    if (!FAwaitingPage) return;
    FAwaitingPage = false;
    FinishRunWhenShown();
  });

  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(FMemo2, 1);
  layout->addWidget(FWebBrowser1, 1);
  setCentralWidget(central);

  FFindDialog1 = new FindDialog(this);
  connect(FFindDialog1, &FindDialog::Find, this, &TGpsRawOpFrm::FindRequest);

  // The action is looked up at the click, not here, because BuildMenus fills FActions only after
  // this method has returned.
  connect(FButtonOpenFile, &QToolButton::clicked, this, [this] { Action("OtwrzplikRAW1")->trigger(); });
  connect(FSpeedButton2, &QToolButton::clicked, this, [this] {
    if (FCGeoPluginMode) SendPointsToCGEO();
    else SaveReport(true);
  });
  connect(FSpeedButton3, &QToolButton::clicked, this, [this] {
    if (FCGeoPluginMode) SendReportToCGEO();
    else ShowSavedReport(true);
  });
}

QAction* TGpsRawOpFrm::AddAction(QMenu* menu, const char* name, const QString& caption) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  menu->addAction(action);
  FActions.insert(name, action);
  return action;
}

// An unknown name gives null, and callers use the result unchecked, so a name passed here must
// match one given to AddAction in BuildMenus exactly.
QAction* TGpsRawOpFrm::Action(const QString& name) const { return FActions.value(name); }

void TGpsRawOpFrm::BuildMenus() {
  auto addMenu = [this](const char* name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    FMenus.insert(name, menu);
    // Entry states are worked out when a menu opens, so code that changes the document or the file
    // need not refresh them itself.
    connect(menu, &QMenu::aboutToShow, this, &TGpsRawOpFrm::UpdateMenuStates);
    return menu;
  };

  QMenu* file = addMenu("Plik1", "&Plik");
  connect(AddAction(file, "OtwrzplikRAW1", "Wczytaj plik RAW..."), &QAction::triggered, this, [this] {
    const QString path = ExecOpenDialog(
        NameFilters(Tr("Supported formats", "Obsługiwane formaty") +
                    " (*.raw;*.rw5;*.jxl;*.xml;*.dat;*.csv;*.txt)|*.raw;*.rw5;*.jxl;*.xml;*.dat;"
                    "*.csv;*.txt|TDS RAW (*.raw;*.rw5)|*.raw;*.rw5|Job XML (*.jxl)|*.jxl|Land XML "
                    "(*.xml)|*.xml|EGStar (*.dat)|*.dat|Landstar, SurvX (*.csv;*.txt)|*.csv;*.txt|" +
                    Tr("All files", "Wszystkie pliki") + " (*.*)|*.*"),
        QString());
    if (!path.isEmpty()) OpenRawFile(path);
  });
  connect(AddAction(file, "MenuItemOpenRawFileFromCloud", "Wczytaj plik RAW z Ardentis Cloud"),
          &QAction::triggered, this, &TGpsRawOpFrm::OpenRawFileFromCloudClick);
  connect(AddAction(file, "MenuItemCloudAccountKey", "Klucz konta Ardentis Cloud..."),
          &QAction::triggered, this, &TGpsRawOpFrm::CloudAccountKeyClick);
  connect(AddAction(file, "WczytajponownieplikRAW1", "Odśwież plik RAW"), &QAction::triggered, this,
          qOverload<>(&TGpsRawOpFrm::ReopenRawFile));
  connect(AddAction(file, "MenuItemOpenFileLocation", "Otwórz lokalizację pliku RAW"),
          &QAction::triggered, this, [this] { ShowInFileManager(Q(FRawFilePath)); });
  file->addSeparator();
  connect(AddAction(file, "ZapiszplikTXT1", "Zapisz raport TXT"), &QAction::triggered, this,
          [this] { SaveReport(false); });
  connect(AddAction(file, "MenuItemSaveReportPdf", "Zapisz raport jako PDF..."),
          &QAction::triggered, this, &TGpsRawOpFrm::SaveReportAsPdfClick);
  connect(AddAction(file, "WywietlplikTXT1", "Wyświetl raport TXT"), &QAction::triggered, this,
          [this] { ShowSavedReport(false); });
  file->addSeparator();
  connect(AddAction(file, "Doczplikwsprzdnych1", "Dołącz plik współrzędnych katalogowych..."),
          &QAction::triggered, this, &TGpsRawOpFrm::ToggleCatalogFile);
  file->addSeparator();
  connect(AddAction(file, "Drukuj1", "Drukuj..."), &QAction::triggered, this,
          &TGpsRawOpFrm::PrintClick);
  file->addSeparator();
  connect(AddAction(file, "Zamknij1", "Zamknij"), &QAction::triggered, this, &QWidget::close);

  QMenu* edit = addMenu("Edycja1", "&Edycja");
  QAction* cut = AddAction(edit, "Wytnij1", "Wytnij");
  cut->setShortcut(QKeySequence("Ctrl+X"));
  connect(cut, &QAction::triggered, this, &TGpsRawOpFrm::EditCut);
  QAction* copy = AddAction(edit, "Kopiuj1", "Kopiuj");
  copy->setShortcut(QKeySequence("Ctrl+C"));
  connect(copy, &QAction::triggered, this, &TGpsRawOpFrm::EditCopy);
  QAction* paste = AddAction(edit, "Wklej1", "Wklej");
  paste->setShortcut(QKeySequence("Ctrl+V"));
  connect(paste, &QAction::triggered, this, &TGpsRawOpFrm::EditPaste);
  connect(AddAction(edit, "Usu1", "Usuń"), &QAction::triggered, this, &TGpsRawOpFrm::EditDelete);
  QAction* all = AddAction(edit, "Zaznaczwszystko1", "Zaznacz wszystko");
  all->setShortcut(QKeySequence("Ctrl+A"));
  connect(all, &QAction::triggered, this, &TGpsRawOpFrm::EditSelectAll);
  edit->addSeparator();
  QAction* find = AddAction(edit, "Znajd1", "Znajdź...");
  find->setShortcut(QKeySequence("Ctrl+F"));
  connect(find, &QAction::triggered, this, &TGpsRawOpFrm::FindClick);
  // The text view handles its own editing keys while it has the focus.
  for (QAction* a : {cut, copy, paste, all}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

  QMenu* tools = addMenu("Narzdzia1", "&Narzędzia");
  connect(AddAction(tools, "Eksportujwsprzdnepomierzonychpunktw1",
                    "Eksportuj współrzędne pomierzonych punktów..."),
          &QAction::triggered, this, &TGpsRawOpFrm::ExportCoordinatesClick);
  connect(AddAction(tools, "Eksportujstacjebazowe1", "Eksportuj stacje bazowe..."),
          &QAction::triggered, this, &TGpsRawOpFrm::ExportBaseStationsClick);
  connect(AddAction(tools, "EksportujwektorydlaWinkalk1", "Eksportuj wektory dla Winkalk..."),
          &QAction::triggered, this, &TGpsRawOpFrm::ExportVectorsClick);
  tools->addSeparator();
  // Shows a tool window without blocking the main one. If it is already open behind other windows,
  // raising and activating it brings it back to the front.
  auto showTool = [](QDialog* window) {
    window->show();
    window->raise();
    window->activateWindow();
  };
  connect(AddAction(tools, "Kontrolajakoci1", "Kontrola jakości..."), &QAction::triggered, this,
          [this, showTool] {
            // The entry's enabled state dates from the last UpdateMenuStates, so the document is
            // checked again at the moment of the click.
            if (FDocument && FDocument->HasQualityLines()) showTool(FQualityControlFrm);
          });
  connect(AddAction(tools, "Korektawysokocianteny1", "Korekta wysokości anteny..."),
          &QAction::triggered, this, [this, showTool] { showTool(FAntHCorFrm); });
  tools->addSeparator();
  connect(AddAction(tools, "WywietlpomierzonepunktywVistrel1",
                    "Wyświetl pomierzone punkty w Vistrel"),
          &QAction::triggered, this, &TGpsRawOpFrm::ShowPointsInVistrelClick);
  connect(AddAction(tools, "WywietlwszystkowGoogleEarth1", "Wyświetl wszystko w Google Earth"),
          &QAction::triggered, this, &TGpsRawOpFrm::ShowInGoogleEarthClick);
  QAction* sendToCloud =
      AddAction(tools, "MenuItemSendPointsToCloud", "Wyślij pomierzone punkty do Ardentis Cloud");
  // UpdateMenuStates changes only whether this entry is enabled, so enabling it there does not
  // make it visible.
  sendToCloud->setVisible(false);
  connect(sendToCloud, &QAction::triggered, this, &TGpsRawOpFrm::SendPointsToCloudClick);
  tools->addSeparator();
  connect(AddAction(tools, "Opcje1", "Opcje..."), &QAction::triggered, this, [this] {
    FSetup->exec();
  });

  QMenu* help = addMenu("Pomoc1", "P&omoc");
  connect(AddAction(help, "Pomoc2", "Pomoc"), &QAction::triggered, this, &TGpsRawOpFrm::HelpClick);
  help->addSeparator();
  connect(AddAction(help, "Sprawdaktualizacje1", "Sprawdź aktualizacje..."), &QAction::triggered,
          this, &TGpsRawOpFrm::CheckForUpdatesClick);
  connect(AddAction(help, "Oprogramie1", "O programie..."), &QAction::triggered, this,
          &TGpsRawOpFrm::AboutClick);

  SetReportCommandsEnabled(false);
}

void TGpsRawOpFrm::SetReportCommandsEnabled(bool enabled) {
  for (const char* name : {"ZapiszplikTXT1", "MenuItemSaveReportPdf", "Drukuj1"})
    Action(name)->setEnabled(enabled);
  FMenus.value("Edycja1")->setEnabled(enabled);
  // In plug-in mode this button sends points to C-GEO instead of saving, so it stays enabled even
  // while the report commands are off.
  FSpeedButton2->setEnabled(enabled || FCGeoPluginMode);
}

void TGpsRawOpFrm::UpdateMenuStates() {
  const bool busy = IsBusy();
  const bool hasFile = !FRawFilePath.empty();
  const bool textView = !HtmlViewActive();
  const ReportDocument* doc = FDocument.get();
  // Commands that read the document's data are off during a run, as the document may be replaced
  // at its end.
  const bool points = doc && doc->HasPoints() && !busy;
  Action("WczytajponownieplikRAW1")->setEnabled(hasFile);
  Action("MenuItemOpenFileLocation")->setEnabled(hasFile);
  Action("ZapiszplikTXT1")->setEnabled(FHasReport);
  Action("WywietlplikTXT1")->setEnabled(!FSavedReportPath.empty());
  Action("Drukuj1")->setEnabled(FHasReport);
  Action("MenuItemSaveReportPdf")->setEnabled(FHasReport);
  for (const char* name : {"Wytnij1", "Wklej1", "Usu1"}) Action(name)->setEnabled(textView);
  Action("WywietlpomierzonepunktywVistrel1")->setEnabled(points);
  Action("Eksportujwsprzdnepomierzonychpunktw1")->setEnabled(points);
  Action("MenuItemSendPointsToCloud")->setEnabled(points);
  Action("Eksportujstacjebazowe1")->setEnabled(doc && doc->HasBaseLines() && !busy);
  Action("EksportujwektorydlaWinkalk1")->setEnabled(doc && doc->HasVectorLines() && !busy);
  Action("Kontrolajakoci1")->setEnabled(doc && doc->HasQualityLines() && !busy);
  // Needs something to draw as well as a recognised coordinate system: a document with base
  // stations but no points qualifies, while one with points in an unrecognised system does not.
  Action("WywietlwszystkowGoogleEarth1")
      ->setEnabled(doc && !busy && (doc->HasPoints() || doc->HasBaseLines()) &&
                   doc->RecognizedSystem().Recognised());
}

// Tests the path in upper case, so the spelling of the folder names does not matter. For example,
// "c:/c-geo/wtyczki/kelvano-gui" with two arguments turns the mode on with window handle 0, and
// with a fourth argument "1234" the handle is 1234. A fourth argument that is not a decimal number
// also gives 0. FormShow opens a file only for exactly one argument, so the two uses of the
// command line cannot meet.
void TGpsRawOpFrm::DetectCGeoPluginMode(const QString& programPath, const QStringList& arguments) {
  FCGeoPluginMode = false;
  const QString program = programPath.toUpper();
  if (arguments.size() >= 2 && (program.contains("C-GEO") || program.contains("CGEO")) &&
      program.contains("WTYCZKI")) {
    FCGeoPluginMode = true;
    // Without the handle on the command line the window is found by the hand-off service.
    FCGeoWindow = arguments.size() >= 4 ? arguments[3].toLongLong() : 0;
    FSpeedButton2->setText("Współrzędne do tabeli");
    FSpeedButton3->setText("Zapisz raport");
    FSpeedButton3->setToolTip(QString());
    FSpeedButton2->setEnabled(true);
    FSpeedButton3->setEnabled(true);
  }
}

// Asks for the explicit hidden state rather than isVisible, which would be false for both views
// until the window itself is shown, and the constructor already depends on the answer.
bool TGpsRawOpFrm::HtmlViewActive() const { return !FWebBrowser1->isHidden(); }

// Covers the worker and then the filling of the text view, but not a page still loading in the
// browser: once the text is in, a new run may start.
bool TGpsRawOpFrm::IsBusy() const { return FWorker != nullptr || FMemo2->IsFilling(); }

QPlainTextEdit* TGpsRawOpFrm::Memo2() const { return FMemo2; }

// The views are switched before the button texts are set, because the tooltip is chosen by
// HtmlViewActive, which looks at which view is hidden. The buttons copy the menu captions except
// in plug-in mode, where they keep their own.
void TGpsRawOpFrm::UpdateModeCaptions() {
  QAction* save = Action("ZapiszplikTXT1");
  QAction* show = Action("WywietlplikTXT1");
  if (FHtmlMode) {
    save->setText(QTr("msgSaveHtmlRep", "Zapisz raport HTML"));
    show->setText(QTr("msgShowHtmlRep", "Wyświetl raport HTML"));
    FMemo2->hide();
    FWebBrowser1->show();
  } else {
    save->setText(QTr("msgSaveTxtRep", "Zapisz raport TXT"));
    FMemo2->show();
    FWebBrowser1->hide();
    show->setText(QTr("msgShowTxtRep", "Wyświetl raport TXT"));
  }
  if (!FCGeoPluginMode) {
    FSpeedButton2->setText(save->text());
    FSpeedButton3->setText(show->text());
    FSpeedButton3->setToolTip(
        HtmlViewActive()
            ? QTr("msgShowHtmlRepHint", "Otwiera raport w domyślnej przeglądarce internetowej...")
            : QTr("msgShowTxtRepHint", "Otwiera raport w systemowym edytorze plików tekstowych..."));
  }
}

void TGpsRawOpFrm::FormShow() {
  // The options must be loaded before anything reads CurrentSettings, including the file opened at
  // the end of this method.
  FSetup->LoadConfig();
  FHtmlMode = FSetup->CurrentSettings().HtmlStyle();
  UpdateModeCaptions();
  const int width = ReadAppInteger("Setup", "FormWidth", 0);
  const int height = ReadAppInteger("Setup", "FormHeight", 0);
  // A missing entry reads as 0 and leaves the designed 900 x 620. Both values must exceed 100: a
  // stored 101 x 600 is applied, while 100 x 600 is ignored as a whole.
  if (width > 100 && height > 100) resize(width, height);
  // A missing or unreadable file gets the message of the open command.
  if (FArguments.size() == 1) OpenRawFile(FArguments[0]);
}

void TGpsRawOpFrm::closeEvent(QCloseEvent* event) {
  // The size of a maximised, minimised or full-screen window is not stored, as it would come back
  // as the normal size at the next start.
  if (!isMaximized() && !isMinimized() && !isFullScreen()) {
    try {
      WriteAppString("Setup", "FormWidth", std::to_string(width()));
      WriteAppString("Setup", "FormHeight", std::to_string(height()));
    } catch (const std::exception&) {
      // A settings file that cannot be written only loses the window size.
    }
  }
  event->accept();
  // Hidden before the check starts, so the window is gone from the screen however long the check
  // takes.
  hide();
  RunClosingUpdateCheck();
}

void TGpsRawOpFrm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TGpsRawOpFrm::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  WMDropFiles(*event->mimeData());
}

void TGpsRawOpFrm::WMDropFiles(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  // Only the first address counts: if it is a web link nothing opens, even when a local file
  // follows it.
  if (!urls.isEmpty() && urls.first().isLocalFile()) OpenRawFile(urls.first().toLocalFile());
}

std::string TGpsRawOpFrm::LocFileFor(const std::string& file, const ReportSettings& settings) {
  // Asked here, as the run works in the background; once per raw file unless none was chosen.
  if (file != FLocFileRawPath) {
    // Only the latest raw file's choice is remembered. Opening another file clears it, so
    // returning to the first one starts without a choice again.
    FLocFileRawPath = file;
    FLocFilePath.clear();
  }
  if (ReportDocument::LocFileQuestionNeeded(file, settings, FLocFilePath))
    FLocFilePath = S(ExecOpenDialog(NameFilters(ReportDocument::LocFileFilter()), QString()));
  return FLocFilePath;
}

void TGpsRawOpFrm::OpenRawFile(const QString& path) {
  if (IsBusy()) {
    // Holds one request, and a later one replaces it: if B and then C are asked for while A is
    // being read, B is dropped and C starts after A.
    FPendingRun = [this, path] { OpenRawFile(path); };
    return;
  }
  // The absolute path keeps the file reachable if the working directory changes, and LocFileFor
  // compares this string to tell whether the file is still the same one.
  const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
  const ReportSettings settings = FSetup->CurrentSettings();
  const std::string catalog = FCatalogFilePath;
  const std::string loc = LocFileFor(file, settings);
  // The run reads its own copy: the user may go on typing in the table meanwhile.
  auto antennaHeights = std::make_shared<const TAntennaHeightRows>(FAntHCorFrm->AntennaHeights());
  // The lambda captures copies and no `this`, so the worker never touches the window or its
  // widgets, which belong to the window's thread.
  StartReportRun(file, [file, settings, catalog, loc, antennaHeights] {
    return ReportDocument::Open(file, settings, catalog, loc, antennaHeights.get());
  });
}

void TGpsRawOpFrm::ReopenRawFile() {
  if (FRawFilePath.empty() || !QFileInfo(Q(FRawFilePath)).isFile()) return;
  OpenRawFile(Q(FRawFilePath));
}

void TGpsRawOpFrm::RemakeReport(const TExclusionThresholds& exclusion) {
  // Checked before FDocument: during the very first run there is no document yet, and the request
  // must wait for it rather than be dropped. If that run fails, the repeated call finds no
  // document and does nothing.
  if (IsBusy()) {
    FPendingRun = [this, exclusion] { RemakeReport(exclusion); };
    return;
  }
  if (!FDocument) return;
  // The document the run reads stays alive with it, whatever the window shows meanwhile.
  std::shared_ptr<const ReportDocument> previous = FDocument;
  const std::string file = previous->RawFilePath();
  const ReportSettings settings = FSetup->CurrentSettings();
  const std::string catalog = FCatalogFilePath;
  const std::string loc = LocFileFor(file, settings);
  auto antennaHeights = std::make_shared<const TAntennaHeightRows>(FAntHCorFrm->AntennaHeights());
  StartReportRun(file, [previous, settings, catalog, loc, antennaHeights, exclusion] {
    return previous->Remake(settings, catalog, loc, antennaHeights.get(), exclusion);
  });
}

void TGpsRawOpFrm::StartReportRun(const std::string& path,
                                  std::function<std::unique_ptr<ReportDocument>()> make) {
  // The page file of an HTML report is written with it, off the window's thread.
  const std::string page = S(HtmlReportPath());
  auto result = std::make_shared<OpenResult>();
  QThread* worker = QThread::create([result, make = std::move(make), page] {
    // An exception must not leave the thread's function, as that would end the program. It becomes
    // a message text, and the document stays null.
    try {
      result->document = make();
    } catch (const std::exception& e) {
      result->error = e.what();
      return;
    }
    const TReportLines& lines = result->document->ReportLines();
    result->text = TextOfLines(lines);
    if (result->document->Html() && !page.empty()) {
      try {
        WriteReportFile(page, lines, true);
        result->pageWritten = true;
      } catch (const std::exception&) {
        // Tried again on the window's thread, which names the file when it fails.
      }
    }
  });
  FWorker = worker;
  // Having `this` as context makes the handler run on the window's thread and drops it if the
  // window is gone. FWorker must be null before ReportReady: a failed run starts the pending
  // request from there, and with IsBusy still true that request would only queue itself again.
  connect(worker, &QThread::finished, this, [this, worker, path, result] {
    worker->wait();
    worker->deleteLater();
    FWorker = nullptr;
    ReportReady(path, result);
  });
  // Override cursors stack up, so this one is matched by exactly one restore, in ReportReady or in
  // the destructor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  worker->start();
}

void TGpsRawOpFrm::ReportReady(const std::string& path, const std::shared_ptr<OpenResult>& result) {
  QApplication::restoreOverrideCursor();
  if (!result->document) {
    FinishRun(false, Q(result->error));
    return;
  }
  FDocument = result->document;
  FRawFilePath = path;
  // The saved file belonged to the previous report; with the path empty, the entry that shows it
  // is disabled until the new one is saved.
  FSavedReportPath.clear();
  setWindowTitle(QFileInfo(Q(path)).fileName() + " - " + QApplication::applicationDisplayName());
  ShowReport(*FDocument, std::move(result->text), result->pageWritten);
}

void TGpsRawOpFrm::ShowReport(const ReportDocument& document, QString text, bool pageWritten) {
  FHtmlMode = document.Html();
  UpdateModeCaptions();
  // The commands wait for the whole text.
  SetReportCommandsEnabled(false);
  // Set before the page and the text are started, so that a signal finds the right state however
  // early it comes. A page that loads first cannot end the run while the text is still awaited.
  FAwaitingFill = true;
  FAwaitingPage = false;
  // A second attempt after the worker's failed one, this time with a message. If it fails too, no
  // page is awaited and the run ends with the text alone.
  if (FHtmlMode && !pageWritten) pageWritten = WriteHtmlPage(document.ReportLines());
  if (FHtmlMode && pageWritten) {
    FAwaitingPage = true;
    FWebBrowser1->ShowPage(HtmlReportPath(), QString());
  }
  // FHtmlPageCurrent is set after this call, so a change signalled while the fill starts cannot
  // leave it cleared.
  FMemo2->Fill(std::move(text));
  // The page holds the text the view is taking (read-only until it is all in).
  FHtmlPageCurrent = FHtmlMode && pageWritten;
}

void TGpsRawOpFrm::FinishRunWhenShown() {
  // Both signal handlers call this, and whichever comes second passes. If the page is ready first,
  // FAwaitingFill is still true and nothing happens until the text is in.
  if (FAwaitingFill || FAwaitingPage) return;
  FinishRun(true, QString());
}

void TGpsRawOpFrm::FinishRun(bool shown, const QString& error) {
  // The exchange empties FPendingRun before the call, so a request that has to queue itself again
  // is not wiped out afterwards. It starts ahead of the message box, so the new run does not wait
  // for the user to close it.
  if (FPendingRun) std::exchange(FPendingRun, nullptr)();
  emit ReportFinished(shown);
  if (!shown) Message(error, true);
  else if (!FDocument->ImportWarning().empty()) Message(Q(FDocument->ImportWarning()), true);
}

// The folder is made at the first call and then kept, so the path stays the same for the window's
// lifetime. A failure returns an empty path and is not remembered, so the next call tries again.
// QTemporaryDir replaces the X's with unique characters and removes the folder when it is
// destroyed.
QString TGpsRawOpFrm::HtmlReportPath() const {
  if (!FHtmlPageFolder) {
    try {
      auto folder = std::make_unique<QTemporaryDir>(Q(PrivateTempFolder() + "page-XXXXXX"));
      if (!folder->isValid()) return {};
      FHtmlPageFolder = std::move(folder);
    } catch (const std::exception&) {
      return {};
    }
  }
  return FHtmlPageFolder->filePath(kHtmlReportName);
}

bool TGpsRawOpFrm::WriteHtmlPage(const TReportLines& lines) {
  const QString path = HtmlReportPath();
  try {
    // Thrown inside the try so that a missing folder takes the same message and false result as a
    // failed write.
    if (path.isEmpty()) throw std::runtime_error(GetTempFolder() + kHtmlReportName + ": no private folder");
    WriteReportFile(S(path), lines, true);
  } catch (const std::exception& e) {
    Message(Q(e.what()), true);
    return false;
  }
  // Once is enough, since later writes go to the same path.
  if (FTempFiles && !FHtmlPageRegistered) {
    FTempFiles->RegisterTempFile(S(path), TTempFileKind::New);
    FHtmlPageRegistered = true;
  }
  return true;
}

void TGpsRawOpFrm::HtmlRepUpdate(const QString& anchor) {
  if (!FHtmlMode) return;
  // The rest of the text must be in before it is read below, or the page would be cut short.
  FMemo2->FinishFill();
  const QString path = HtmlReportPath();
  // The fragment is removed before comparing, so a page shown at "#P12" still counts as this file.
  const bool pageOnScreen =
      FWebBrowser1->IsLoading() ||
      FWebBrowser1->ShownUrl().adjusted(QUrl::RemoveFragment) == QUrl::fromLocalFile(path);
  // For "#qualityreport" on an up-to-date page the browser just jumps to "qualityreport". An empty
  // anchor, an edited text or another page on screen leads to writing the file again and reloading
  // it.
  if (FHtmlPageCurrent && pageOnScreen && anchor.startsWith('#')) {
    // The page shown holds the text: no need to read it again to reach the anchor.
    FWebBrowser1->JumpToAnchor(anchor.mid(1));
    return;
  }
  if (!WriteHtmlPage(TReportLines(LinesOfText(FMemo2->toPlainText())))) return;
  FHtmlPageCurrent = true;
  FWebBrowser1->ShowPage(path, anchor);
}

void TGpsRawOpFrm::Message(const QString& text, bool warning) {
  if (MessageHook) {
    MessageHook(text);
    return;
  }
  if (warning) ShowWarning(this, text);
  else ShowInformation(this, text);
}

}  // namespace kelvano::shell
