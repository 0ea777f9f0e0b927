// The main window: shows the current report as editable text or as HTML and carries every
// command (open, save, show, find, edit, print, exports, options, help).
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/user_interaction.h"
#include "shell/report_browser.h"
#include "shell/report_document.h"
#include "shell/report_text_view.h"

class QAction;
class QFileDialog;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QTemporaryDir;
class QToolButton;

namespace kelvano {
class TTempFileRegister;
}

namespace kelvano::shell {

class TKelvanoSetupFrm;
class TQualityControlFrm;
class TAntHCorFrm;
class FindDialog;
class WindowUserInteraction;
class TPrintPreviewFrm;

class TGpsRawOpFrm : public QMainWindow {
  Q_OBJECT

 public:
  // `arguments` are the program's command-line arguments after the program itself;
  // `tempFiles` registers the temporary files (none in tests).
  TGpsRawOpFrm(const QStringList& arguments, TTempFileRegister* tempFiles,
               QWidget* parent = nullptr);
  ~TGpsRawOpFrm() override;

  // The first showing: language already set up; loads the options, restores the window size
  // and opens a file named on the command line.
  void FormShow();

  // Opens a raw file and shows its report; the work runs in the background with a busy
  // cursor, and a long report goes into the view in slices. A failure leaves the previous
  // raw file, its report and the caption, and names the file in a message.
  void OpenRawFile(const QString& path);
  // Reads the current raw file again when it still exists.
  void ReopenRawFile();
  // Makes the report of the raw file read last again without reading it, leaving out the
  // points that fail `exclusion` (for this one report only); nothing without a report.
  void RemakeReport(const TExclusionThresholds& exclusion);
  // A report is being made or put into the text view.
  bool IsBusy() const;
  // Files dropped on the window: the first one is opened, the others are ignored.
  void WMDropFiles(const QMimeData& data);

  // Writes the temporary HTML page from the text view and shows it with `anchor` ("#" + an
  // anchor name, e.g. "#qualityreport" or "#" + a point name, or empty). When the page on
  // screen was written from the same text, it only jumps to the anchor.
  void HtmlRepUpdate(const QString& anchor);
  void UpdateModeCaptions();
  // Recomputes the enabled state of every menu entry.
  void UpdateMenuStates();

  // Commands (menu entries and buttons).
  void SaveReport(bool fromButton);
  void ShowSavedReport(bool fromButton);
  void ToggleCatalogFile();
  // One find request of the find dialog: the next match, or the not-found message.
  void FindRequest(const QString& text, bool matchCase);
  void ExportCoordinatesClick();
  void ExportBaseStationsClick();
  void ExportVectorsClick();
  void HelpClick();
  void AboutClick();
  void PrintClick();
  // The hand-offs to outside programs and the services.
  void ShowPointsInVistrelClick();
  void ShowInGoogleEarthClick();
  void OpenRawFileFromCloudClick();
  void SendPointsToCloudClick();
  // Asks for the cloud account key and stores it as the command does (never in the settings
  // file); false when none was given.
  bool CloudAccountKeyClick();
  void CheckForUpdatesClick();
  // The two buttons of the C-GEO plug-in mode.
  void SendPointsToCGEO();
  void SendReportToCGEO();
  // Plug-in mode when the program lies in C-GEO's plug-in folder and has C-GEO's parameters.
  void DetectCGeoPluginMode(const QString& programPath, const QStringList& arguments);

  // What the services show, in the window's thread (see WindowUserInteraction).
  void ServiceMessage(TMessageKind kind, const QString& text);
  TAnswer ServiceQuestion(TMessageKind kind, const QString& text,
                          const std::vector<TAnswer>& buttons);
  void OpenWithDesktop(const QString& pathOrUrl);
  // Whether a download or an update check started by the window is still running; the program
  // does not wait for one when it ends.
  bool ServiceWorkRunning() const;
  // "Drukuj..." in the text view: the print preview of the text view's lines as shown.
  void ShowPrintPreview();
  // "Zapisz raport jako PDF...": the text view's lines on the preview's pages, or the HTML
  // view's page as that view prints it.
  void SaveReportAsPdfClick();
  // The print job's and the PDF's title: the raw file's name, or "Kelvano - wydruk".
  QString PrintTitle() const;
  // The page generator of the preview: the text view's lines on its paper.
  void GenerateReportPages(TPrintPreviewFrm& preview) const;
  TPrintPreviewFrm* PrintPreview() const { return FPrintPreview; }

  // State for the commands and tests.
  const std::string& RawFilePath() const { return FRawFilePath; }
  const std::string& SavedReportPath() const { return FSavedReportPath; }
  const std::string& CatalogFilePath() const { return FCatalogFilePath; }
  const std::string& LocFilePath() const { return FLocFilePath; }
  bool HtmlViewActive() const;
  bool CGeoPluginMode() const { return FCGeoPluginMode; }
  long long CGeoWindow() const { return FCGeoWindow; }
  int FindPos() const { return FFindPos; }
  // The page file of the HTML view: "KelvanoRaport.html" in a folder of this window's own
  // inside the user's private temporary folder (two windows never share a page).
  QString HtmlReportPath() const;
  const ReportDocument* Document() const { return FDocument.get(); }
  TKelvanoSetupFrm* SetupForm() const { return FSetup; }
  TQualityControlFrm* QualityControlForm() const { return FQualityControlFrm; }
  TAntHCorFrm* AntHCorForm() const { return FAntHCorFrm; }
  // The text view; a command that reads its whole text while it fills calls
  // ReportTextView::FinishFill first (the report commands stay disabled meanwhile).
  QPlainTextEdit* Memo2() const;
  ReportTextView* TextView() const { return FMemo2; }
  // The HTML view (anchors, find, copy, printing, PrintToPdf).
  ReportBrowser* WebBrowser1() const { return FWebBrowser1; }
  QAction* Action(const QString& name) const;

  // Replace the modal parts in tests: a file dialog hook returns the chosen path (empty for
  // Cancel) instead of showing the dialog; a message hook receives the text of every message
  // box instead of showing it.
  std::function<QString(QFileDialog& dialog)> FileDialogHook;
  std::function<void(const QString& text)> MessageHook;
  // Likewise for questions (returns the answer), for documents and addresses handed to the
  // desktop, and for the text asked of the user (empty for Cancel).
  std::function<TAnswer(const QString& text)> QuestionHook;
  std::function<void(const QString& pathOrUrl)> OpenDocumentHook;
  std::function<QString(const QString& prompt)> TextInputHook;

 signals:
  // A report run ended: shown (true: the text view filled and, in HTML style, the page on
  // screen) or failed (false).
  void ReportFinished(bool shown);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct OpenResult;
  void BuildLayout();
  void BuildMenus();
  QAction* AddAction(QMenu* menu, const char* name, const QString& caption);
  struct ServiceWork;
  void StartServiceWork(const char* actionName, std::function<void(TUserInteraction&)> work);
  void ForgetFinishedServiceWork();
  void RunClosingUpdateCheck();
  bool EnsureCloudAccountKey();
  // Runs `make` on a worker thread and shows the document it returns as the report of `path`.
  void StartReportRun(const std::string& path,
                      std::function<std::unique_ptr<ReportDocument>()> make);
  // The ".loc" file of the localisation report of `file`, asked for when it is needed.
  std::string LocFileFor(const std::string& file, const ReportSettings& settings);
  void ReportReady(const std::string& path, const std::shared_ptr<OpenResult>& result);
  void ShowReport(const ReportDocument& document, QString text, bool pageWritten);
  // The end of a report run once the text view is filled and the page shown.
  void FinishRunWhenShown();
  void FinishRun(bool shown, const QString& error);
  // Writes the temporary HTML page; false (after a message naming the file) when it cannot.
  bool WriteHtmlPage(const TReportLines& lines);
  QString ExecSaveDialog(const QStringList& filters, const QString& defaultSuffix,
                         bool rememberType);
  QString ExecOpenDialog(const QStringList& filters, const QString& title);
  void Message(const QString& text, bool warning);
  // A list export through the save dialog with the text file types.
  void ExportLinesClick(TExportResult (ReportDocument::*write)(const std::string&) const);
  void SetReportCommandsEnabled(bool enabled);
  void EditCut();
  void EditCopy();
  void EditPaste();
  void EditDelete();
  void EditSelectAll();
  void FindClick();

  QStringList FArguments;
  TTempFileRegister* FTempFiles;
  TKelvanoSetupFrm* FSetup;
  TQualityControlFrm* FQualityControlFrm;
  TAntHCorFrm* FAntHCorFrm;
  std::shared_ptr<ReportDocument> FDocument;
  QPointer<QThread> FWorker;
  // The open or remake asked for while a run was busy (the last one asked), started after it.
  std::function<void()> FPendingRun;

  std::string FRawFilePath;
  std::string FSavedReportPath;
  std::string FCatalogFilePath;
  // The SurvCE ".loc" file chosen for the localisation report of FLocFileRawPath, so that
  // the user is asked once per raw file.
  std::string FLocFilePath;
  std::string FLocFileRawPath;
  bool FHtmlMode = false;
  bool FHasReport = false;
  bool FCGeoPluginMode = false;
  long long FCGeoWindow = 0;
  bool FHtmlPageRegistered = false;
  mutable std::unique_ptr<QTemporaryDir> FHtmlPageFolder;
  // The page file holds the text view's text as it is, and the browser shows it.
  bool FHtmlPageCurrent = false;
  // A shown run waits for these before it reports its end.
  bool FAwaitingFill = false;
  bool FAwaitingPage = false;
  int FFindPos = 0;  // 1-based position of the last match in the report text; 0 = none
  int FSaveDialog1FilterIndex = 0;  // coordinate layout last chosen (1..5); 0 = never

  QToolButton* FButtonOpenFile;
  QToolButton* FSpeedButton2;
  QToolButton* FSpeedButton3;
  ReportTextView* FMemo2;
  ReportBrowser* FWebBrowser1;
  FindDialog* FFindDialog1;
  std::shared_ptr<WindowUserInteraction> FServices;
  std::vector<std::shared_ptr<ServiceWork>> FServiceWork;
  QMap<QString, QAction*> FActions;
  QMap<QString, QMenu*> FMenus;
  TPrintPreviewFrm* FPrintPreview = nullptr;  // made at the first text print, then kept
};

}  // namespace kelvano::shell
