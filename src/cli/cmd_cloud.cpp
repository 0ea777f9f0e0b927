// `kelvano cloud open|send|key`: the exchange with the maker's cloud service, as the desktop
// program's menu entries do it.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/report_run.h"
#include "infra/text_utils.h"
#include "services/cloud_account_key.h"
#include "services/cloud_exchange.h"
#include "services/report_exports.h"

namespace kelvano::cli {

namespace {

// Turns one action word into a cloud request and a process exit status. RunCloud strips the action
// from the arguments and passes the rest to one handler; open and send each read the cloud
// settings and build their own TCloudExchange, while key only stores a value. Open ends by running
// the registered report command, whereas send makes the report itself and uploads its points.
// Nothing here catches exceptions, so they pass to the caller.
const char* const kCloudHelp =
    "Usage: kelvano cloud open [report options]\n"
    "       kelvano cloud send FILE [report options]\n"
    "       kelvano cloud key\n"
    "\n"
    "  open   downloads the raw file shared to the cloud account for reporting (saved as\n"
    "         CloudData.raw in the temporary folder) and prints its report as\n"
    "         'kelvano report' does; the report options are those of 'kelvano report'\n"
    "  send   generates the report of FILE and uploads its measured points (name x y h\n"
    "         code, one a line); prints \"Wysłano!\" or \"Nie wysłano!\"\n"
    "  key    reads the cloud account key from standard input and stores it: in the\n"
    "         desktop's credential store when one answers, otherwise in a file that only\n"
    "         the user may read (never in the settings file). The environment variable\n"
    "         KELVANO_CLOUD_KEY, when set, is used instead of the stored key.\n"
    "\n"
    "The service's address is \"CloudBaseUrl\" in section [Cloud] of the settings file.\n"
    "\n"
    "Exit status: 0 on success; 1 when there is no connection, no account, nothing shared,\n"
    "the service refused the download or the upload, or a request failed (a message goes\n"
    "to stderr); 2 on wrong usage.\n";

// Returns the status as well as printing, so a handler can report wrong usage and leave in one
// statement.
int UsageError(const std::string& message) {
  std::cerr << "kelvano cloud: " << message << "\n\nTry 'kelvano cloud --help'.\n";
  return 2;
}

// Any status but Downloaded ends here with 1, before the report command is looked up.
int RunCloudOpen(const std::vector<std::string>& reportOptions) {
  const TCloudSettings settings = ReadCloudSettings();
  TCloudExchange exchange(settings);
  const TCloudOpenResult result = OpenSharedRawFile(exchange, settings.baseUrl);
  if (result.status != TCloudOpenStatus::Downloaded) {
    // CloudOpenMessage may give an empty text; the fallback keeps a failure from printing a blank
    // line.
    const std::string message = CloudOpenMessage(result.status);
    std::cerr << (message.empty() ? "the service did not send the shared raw file" : message)
              << "\n";
    return 1;
  }
  // The downloaded file is reported exactly as `kelvano report` reports any raw file.
  std::vector<std::string> reportArgs{result.path};
  // The path goes first and the user's options follow in their given order, as if typed after
  // 'kelvano report'.
  reportArgs.insert(reportArgs.end(), reportOptions.begin(), reportOptions.end());
  // Found by name, so renaming the report command breaks 'cloud open', which then returns 1.
  // Otherwise the report's own status becomes the status of this command.
  for (const Command& command : Commands()) {
    if (command.name == "report") return command.run(reportArgs);
  }
  std::cerr << "kelvano cloud: the report command is missing\n";
  return 1;
}

// ParseReportArgs returns a value when the run must end at once, and that value is the exit
// status; an empty optional means reportArgs is ready for use.
int RunCloudSend(const std::vector<std::string>& args) {
  TReportArgs reportArgs;
  if (std::optional<int> usage = ParseReportArgs(args, reportArgs, "cloud send")) return *usage;
  // Only the report's points are sent: its lines go as they are made.
  TDroppedReportLines unread;
  const TReportDocument report = MakeCommandReport(ReadCommandInput(reportArgs), &unread);
  TCloudExchange exchange(ReadCloudSettings());
  const bool sent = SendPointsToCloud(exchange, report);
  std::cout << CloudSendMessage(sent) << "\n";
  return sent ? 0 : 1;
}

// Only the first line of standard input is used, trimmed of surrounding blanks. End of input
// leaves the line empty, so it gives the same usage error as a blank line and nothing is stored.
int RunCloudKey(const std::vector<std::string>& args) {
  if (!args.empty()) return UsageError("'cloud key' takes no arguments (the key comes on stdin)");
  std::string line;
  std::getline(std::cin, line);
  const std::string key = Trim(line);
  if (key.empty()) return UsageError("expected the account key on standard input");
  const TSecretPlace place = StoreCloudAccountKey(key);
  // Tells the user where the key went, without echoing the key.
  std::cout << (place == TSecretPlace::CredentialStore
                    ? "The account key is stored in the desktop's credential store.\n"
                    : "The account key is stored in " + CloudAccountKeyFilePath() + "\n");
  return 0;
}

// For example, {"send", "job.rw5"} calls RunCloudSend with {"job.rw5"}. The empty check must come
// first, since args[0] and begin() + 1 need at least one element.
int RunCloud(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("expected open, send or key");
  const std::string what = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (what == "open") return RunCloudOpen(rest);
  if (what == "send") return RunCloudSend(rest);
  if (what == "key") return RunCloudKey(rest);
  return UsageError("unknown action '" + what + "' (expected open, send or key)");
}

// Constructed during static initialisation, so the command needs no explicit call to register it.
const CommandRegistrar kCloudCommand({
    "cloud",
    "open a raw file shared in the cloud, send measured points, store the account key",
    kCloudHelp,
    RunCloud,
});

}  // namespace

}  // namespace kelvano::cli
