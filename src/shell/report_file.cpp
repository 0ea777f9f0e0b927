/*
 * Joins the report lines into one string, converts it to the target code page in memory, writes it
 * to a temporary file beside the target and renames that onto the target. Both overloads run the
 * same template, so either line container is written the same way. A failed write or rename
 * removes the temporary file and throws with the path.
 */
#include "shell/report_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "infra/owned_temp_files.h"
#include "infra/text_file.h"

namespace kelvano::shell {

namespace {

template <class Lines>
void WriteLinesToReportFile(const std::string& path, const Lines& lines, bool html) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  const std::string bytes =
      html ? Utf8ToAnsi(text, kHtmlReportCodePage) : Utf8ToAnsi(text, AnsiCodePage());
  // A name a later run recognises, should this one be killed while writing.
  const std::filesystem::path target(path);
  // A bare file name has no parent path; "." then keeps the temporary file in the same folder as
  // its target.
  const std::filesystem::path folder =
      target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  RemoveStaleTempFiles(folder.string());
  const std::string temp = (folder / OwnedTempFileName(target.filename().string())).string();
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand so that an error of the last flush shows in the stream state tested next; the
    // destructor would swallow it.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      throw std::runtime_error(path + ": cannot write the file");
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw std::runtime_error(path + ": cannot write the file");
  }
}

}  // namespace

void WriteReportFile(const std::string& path, const StringList& lines, bool html) {
  WriteLinesToReportFile(path, lines, html);
}

void WriteReportFile(const std::string& path, const TReportLines& lines, bool html) {
  WriteLinesToReportFile(path, lines, html);
}

}  // namespace kelvano::shell
