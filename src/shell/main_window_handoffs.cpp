// The main window's commands that reach outside programs and services: the viewer, Google
// Earth, C-GEO in plug-in mode, the cloud and the update check. Network work runs on a worker
// thread, so the window stays responsive; its messages come back to the window's thread.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "infra/language.h"
#include "infra/system_utils.h"
#include "infra/temp_file_register.h"
#include "services/cgeo_messages.h"
#include "services/cloud_account_key.h"
#include "services/cloud_exchange.h"
#include "services/http_client.h"
#include "services/kml_handoff.h"
#include "services/update_checker.h"
#include "services/viewer_handoff.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/qt_text.h"
#include "shell/window_user_interaction.h"

namespace kelvano::shell {

namespace {

// How long closing waits for the background update check before the program ends without it.
constexpr auto kClosingCheckWait = std::chrono::milliseconds(900);

QMessageBox::Icon IconOf(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning: return QMessageBox::Warning;
    case TMessageKind::Error: return QMessageBox::Critical;
    default: return QMessageBox::Information;
  }
}

QMessageBox::StandardButton ButtonOf(TAnswer answer) {
  switch (answer) {
    case TAnswer::Yes: return QMessageBox::Yes;
    case TAnswer::No: return QMessageBox::No;
    case TAnswer::Ignore: return QMessageBox::Ignore;
    case TAnswer::Help: return QMessageBox::Help;
    default: return QMessageBox::Ok;
  }
}

}  // namespace

// One piece of service work on its own thread. The thread is never waited for: when the
// window goes first, the work's calls to the window do nothing and the thread ends by itself.
struct TGpsRawOpFrm::ServiceWork {
  std::atomic<bool> running{true};
};

void TGpsRawOpFrm::StartServiceWork(const char* actionName,
                                    std::function<void(TUserInteraction&)> work) {
  auto state = std::make_shared<ServiceWork>();
  FServiceWork.push_back(state);
  QAction* action = actionName ? Action(actionName) : nullptr;
  if (action) action->setEnabled(false);
  std::shared_ptr<WindowUserInteraction> user = FServices;
  const QString name = actionName ? QString(actionName) : QString();
  std::thread([state, user, work = std::move(work), name] {
    try {
      work(*user);
    } catch (const std::exception& e) {
      // A network or HTTP failure reaches the user as an error message.
      user->ShowMessage(TMessageKind::Error, e.what());
    }
    state->running = false;
    user->PostToWindow([name](TGpsRawOpFrm& window) {
      if (!name.isEmpty()) window.Action(name)->setEnabled(true);
      window.ForgetFinishedServiceWork();
    });
  }).detach();
}

void TGpsRawOpFrm::ForgetFinishedServiceWork() {
  std::erase_if(FServiceWork, [](const std::shared_ptr<ServiceWork>& w) { return !w->running; });
}

bool TGpsRawOpFrm::ServiceWorkRunning() const {
  for (const auto& work : FServiceWork)
    if (work->running) return true;
  return false;
}

void TGpsRawOpFrm::ServiceMessage(TMessageKind kind, const QString& text) {
  if (MessageHook) {
    MessageHook(text);
    return;
  }
  switch (kind) {
    case TMessageKind::Warning: ShowWarning(this, text); break;
    case TMessageKind::Error: ShowError(this, text); break;
    default: ShowInformation(this, text);
  }
}

TAnswer TGpsRawOpFrm::ServiceQuestion(TMessageKind kind, const QString& text,
                                      const std::vector<TAnswer>& buttons) {
  if (QuestionHook) return QuestionHook(text);
  QMessageBox box(IconOf(kind), QString(), text, QMessageBox::NoButton, this);
  box.setObjectName("MessageBox");
  for (TAnswer answer : buttons) box.addButton(ButtonOf(answer));
  LocalizeMessageBox(box);
  const int chosen = box.exec();
  for (TAnswer answer : buttons)
    if (chosen == ButtonOf(answer)) return answer;
  return TAnswer::No;
}

void TGpsRawOpFrm::OpenWithDesktop(const QString& pathOrUrl) {
  if (OpenDocumentHook) {
    OpenDocumentHook(pathOrUrl);
    return;
  }
  const QUrl url = pathOrUrl.startsWith("http://", Qt::CaseInsensitive) ||
                           pathOrUrl.startsWith("https://", Qt::CaseInsensitive)
                       ? QUrl(pathOrUrl)
                       : QUrl::fromLocalFile(pathOrUrl);
  QDesktopServices::openUrl(url);
}

void TGpsRawOpFrm::ShowPointsInVistrelClick() {
  if (!FDocument) return;
  try {
    ShowPointsInVistrel(FDocument->ReportedPoints(), FDocument->PrecXY(), FDocument->PrecH(),
                        *FServices);
  } catch (const std::exception& e) {
    Message(Q(e.what()), true);
  }
}

void TGpsRawOpFrm::ShowInGoogleEarthClick() {
  if (!FDocument) return;
  const std::shared_ptr<ReportDocument> document = FDocument;
  try {
    // The file has a name of its own in the private temporary folder and is removed at the
    // end of the run, as the page of the HTML view.
    const std::string path = NewKmlHandOffPath(PrivateTempFolder());
    const TExportResult kml = document->ExportKml(path);
    if (HasDiagnostic(kml.diagnostics, diagnostic_key::kNothingToExport)) {
      Message(QTr("msgNoCoordinateSystemForKml",
                  "Raport nie ma układu współrzędnych, w którym można pokazać punkty."),
              true);
      return;
    }
    if (!kml.success()) {
      Message(Q(kml.text()), true);
      return;
    }
    if (FTempFiles) FTempFiles->RegisterTempFile(path, TTempFileKind::New);
    FServices->OpenDocument(path);
  } catch (const std::exception& e) {
    Message(Q(e.what()), true);
  }
}

void TGpsRawOpFrm::SendPointsToCGEO() {
  if (!FDocument) return;
  const std::string socket = FindCGEO();
  if (socket.empty()) return;  // no C-GEO to hear it: nothing is shown
  TCGeoSocketChannel channel(socket);
  kelvano::SendPointsToCGEO(channel, FDocument->ReportedPoints());
}

void TGpsRawOpFrm::SendReportToCGEO() {
  if (!FHasReport) return;
  const std::string socket = FindCGEO();
  if (socket.empty()) return;
  TCGeoSocketChannel channel(socket);
  const StringList lines = LinesOfText(FMemo2->toPlainText());
  std::string html;
  if (HtmlViewActive()) html = TextOfLines(lines).toStdString();
  kelvano::SendReportToCGEO(channel, lines, HtmlViewActive(), html);
}

bool TGpsRawOpFrm::EnsureCloudAccountKey() {
  if (!ReadCloudAccountKey().empty()) return true;
  return CloudAccountKeyClick();
}

bool TGpsRawOpFrm::CloudAccountKeyClick() {
  const QString prompt = QTr("msgCloudAccountKeyPrompt", "Klucz konta Ardentis Cloud:");
  QString key;
  if (TextInputHook) {
    key = TextInputHook(prompt);
  } else {
    QInputDialog dialog(this);
    dialog.setObjectName("CloudAccountKeyDialog");
    dialog.setWindowTitle(QTr("msgCloudAccountKeyTitle", "Ardentis Cloud"));
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(DialogText("OK"));
    dialog.setCancelButtonText(DialogText("Cancel"));
    if (dialog.exec() != QDialog::Accepted) return false;
    key = dialog.textValue();
  }
  key = key.trimmed();
  if (key.isEmpty()) return false;
  try {
    // The key goes where the command keeps it, never to the settings file.
    StoreCloudAccountKey(key.toStdString());
  } catch (const std::exception& e) {
    Message(Q(e.what()), true);
    return false;
  }
  return true;
}

void TGpsRawOpFrm::OpenRawFileFromCloudClick() {
  if (!EnsureCloudAccountKey()) return;
  StartServiceWork("MenuItemOpenRawFileFromCloud", [](TUserInteraction& user) {
    auto& window = static_cast<WindowUserInteraction&>(user);
    const TCloudSettings settings = ReadCloudSettings();
    TCloudExchange exchange(settings);
    const TCloudOpenResult result = OpenSharedRawFile(exchange, settings.baseUrl);
    if (result.status == TCloudOpenStatus::Downloaded) {
      const QString path = Q(result.path);
      window.PostToWindow([path](TGpsRawOpFrm& w) { w.OpenRawFile(path); });
      return;
    }
    const std::string message = CloudOpenMessage(result.status);
    if (!message.empty()) user.ShowMessage(TMessageKind::Information, message);
  });
}

void TGpsRawOpFrm::SendPointsToCloudClick() {
  if (!FDocument || !EnsureCloudAccountKey()) return;
  const std::shared_ptr<ReportDocument> document = FDocument;
  StartServiceWork("MenuItemSendPointsToCloud", [document](TUserInteraction& user) {
    TCloudExchange exchange(ReadCloudSettings());
    const bool sent = document->SendPointsToCloud(exchange);
    user.ShowMessage(TMessageKind::Information, CloudSendMessage(sent));
  });
}

void TGpsRawOpFrm::CheckForUpdatesClick() {
  const std::string language = LanguageName();
  StartServiceWork("Sprawdaktualizacje1", [language](TUserInteraction& user) {
    TUpdatesChecker(user, language).CheckForUpdates();
  });
}

void TGpsRawOpFrm::RunClosingUpdateCheck() {
  const std::string language = LanguageName();
  StartServiceWork(nullptr, [language](TUserInteraction& user) {
    TUpdatesChecker(user, language).CheckForUpdatesInBackground();
  });
  const std::shared_ptr<ServiceWork> check = FServiceWork.back();
  // The window waits a moment, no longer: a server that does not answer never keeps the
  // program from ending. A question the check puts on the screen is waited for.
  QEventLoop loop;
  QTimer poll;
  const auto deadline = std::chrono::steady_clock::now() + kClosingCheckWait;
  connect(&poll, &QTimer::timeout, &loop, [&] {
    const auto now = std::chrono::steady_clock::now();
    if (!check->running) loop.quit();
    else if (!FServices->QuestionOpen() && now >= deadline &&
             now >= FServices->LastAnswerTime() + kClosingCheckWait)
      loop.quit();
  });
  poll.start(20);
  loop.exec();
}

}  // namespace kelvano::shell
