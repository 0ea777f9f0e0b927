// Helper for tests that run the `kelvano` program and look at what it prints.
#pragma once

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelvano::test {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

inline std::string ReadWholeFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs kelvano with args; stdin comes from stdinText when given.
inline CliResult RunCli(const std::vector<std::string>& args, const std::string& stdinText = "") {
  namespace fs = std::filesystem;
  static int counter = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("kelvano_cli_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::create_directories(dir);
  fs::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
  { std::ofstream(in, std::ios::binary) << stdinText; }
  std::string cmd = ShellQuote(KELVANO_CLI_PATH);
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " <" + ShellQuote(in.string()) + " >" + ShellQuote(out.string()) + " 2>" +
         ShellQuote(err.string());
  // Keep the user's own settings out of every test run, and the machine's time zone out of
  // the local times it reports.
  std::string env = "XDG_CONFIG_HOME=" + ShellQuote((dir / "config").string()) +
                    " XDG_DATA_HOME=" + ShellQuote((dir / "data").string()) + " TZ=UTC0 ";
  int status = std::system((env + cmd).c_str());
  CliResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadWholeFile(out);
  r.err = ReadWholeFile(err);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace kelvano::test
