// Shows one state of the desktop program for tools/screenshot.sh:
//   kelvano-gui-tour options|template   the options window on its first or second tab
//   kelvano-gui-tour quality FILE       FILE's report with the quality window beside it, the
//                                       thresholds tightened to 0,010 / 0,015 and the second
//                                       failing point shown in the report
//   kelvano-gui-tour antenna FILE       FILE's report made with a correction range of 1,800 m
//                                       from its first to its third GNSS point, the antenna
//                                       window beside it
//   kelvano-gui-tour preview FILE       the print preview of FILE's text report, a whole page
//                                       in view (prints the numbers of pages upright and
//                                       on its side)
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstring>

#include "infra/app_settings.h"
#include "infra/special_folders.h"
#include "shell/antenna_height_window.h"
#include "shell/main_window.h"
#include "shell/print_preview.h"
#include "shell/program_start.h"
#include "shell/qr_grid.h"
#include "shell/quality_control_window.h"
#include "shell/report_browser.h"
#include "shell/setup_window.h"
#include "shell/val_edit.h"

namespace {

using kelvano::shell::TGpsRawOpFrm;

int Usage() {
  std::fprintf(stderr, "usage: kelvano-gui-tour options|template\n"
                       "       kelvano-gui-tour quality|antenna|preview FILE\n");
  return 2;
}

// The main window on the left of the screen, a tool window to its right.
void SideBySide(TGpsRawOpFrm& window, QWidget& tool) {
  window.move(0, 0);
  window.resize(860, 760);
  tool.move(870, 0);
}

void ShowQualityControl(TGpsRawOpFrm& window) {
  kelvano::shell::TQualityControlFrm& quality = *window.QualityControlForm();
  quality.ValEditRMS2D()->setText("0,010");
  quality.ValEditRMS1D()->setText("0,015");
  window.Action("Kontrolajakoci1")->trigger();
  SideBySide(window, quality);
  quality.ButtonShowPoint()->click();
  quality.ButtonShowPoint()->click();
}

void ShowAntennaCorrection(TGpsRawOpFrm& window, bool& rangeTyped) {
  kelvano::shell::TAntHCorFrm& antenna = *window.AntHCorForm();
  window.Action("Korektawysokocianteny1")->trigger();
  SideBySide(window, antenna);
  if (rangeTyped) {
    // The corrected report: the view on the corrected height's line.
    QPlainTextEdit* report = window.Memo2();
    report->moveCursor(QTextCursor::Start);
    if (report->find(QString::fromUtf8("Wysokość anteny: 1.800"))) report->centerCursor();
    return;
  }
  if (!window.Document()) return;
  const kelvano::TQualityList points = window.Document()->QualityList();
  if (points.rows.size() < 3) return;
  kelvano::shell::TQrGrid& grid = *antenna.GridCorAH();
  grid.SetCells(1, 1, "1,800");
  grid.SetCells(2, 1, QString::fromStdString(points.rows[0].name));
  grid.SetCells(3, 1, QString::fromStdString(points.rows[2].name));
  rangeTyped = true;
  antenna.Button1()->click();
}

void ShowPrintPreview(TGpsRawOpFrm& window) {
  QTimer::singleShot(500, &window, [&window] {
    if (kelvano::shell::TPrintPreviewFrm* preview = window.PrintPreview()) {
      preview->resize(900, 900);
      preview->SetZoomMode(kelvano::shell::TPrintPreviewFrm::ZoomState::ToFit);
      // The page counts upright and on its side, to hold against the command's PDFs.
      const int upright = preview->PageCount();
      preview->SetLandscape(true);
      preview->RegeneratePages();
      const int turned = preview->PageCount();
      preview->SetLandscape(false);
      preview->RegeneratePages();
      std::printf("print preview: %d pages upright, %d on its side\n", upright, turned);
      std::fflush(stdout);
    }
  });
  // Modal: runs until the program is ended.
  window.ShowPrintPreview();
}

}  // namespace

int main(int argc, char* argv[]) {
  kelvano::shell::PrepareBrowserEngine();
  QApplication app(argc, argv);
  const bool windowState = argc == 2 && (std::strcmp(argv[1], "options") == 0 ||
                                         std::strcmp(argv[1], "template") == 0);
  const bool toolState = argc == 3 && (std::strcmp(argv[1], "quality") == 0 ||
                                       std::strcmp(argv[1], "antenna") == 0 ||
                                       std::strcmp(argv[1], "preview") == 0);
  if (!windowState && !toolState) return Usage();
  kelvano::SetAppIniFileName(kelvano::AppIniFileNameFor(kelvano::ProgramFolder() + "/kelvano"));
  auto window = kelvano::shell::StartProgram(app, {}, nullptr);
  if (windowState) {
    window->FormShow();
    kelvano::shell::TKelvanoSetupFrm* setup = window->SetupForm();
    setup->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(std::strcmp(argv[1], "template") == 0);
    setup->setParent(nullptr, Qt::Window);
    setup->show();
    return app.exec();
  }
  window->show();
  window->FormShow();
  const bool quality = std::strcmp(argv[1], "quality") == 0;
  const bool preview = std::strcmp(argv[1], "preview") == 0;
  bool rangeTyped = false;
  QObject::connect(window.get(), &TGpsRawOpFrm::ReportFinished, window.get(), [&](bool shown) {
    if (!shown) return;
    if (quality) ShowQualityControl(*window);
    else if (preview) QTimer::singleShot(0, window.get(), [&] { ShowPrintPreview(*window); });
    else ShowAntennaCorrection(*window, rangeTyped);
  });
  window->OpenRawFile(QString::fromLocal8Bit(argv[2]));
  return app.exec();
}
