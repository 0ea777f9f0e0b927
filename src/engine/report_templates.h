// The numbered store of report templates and the start-up loading of the options.
//
// Section "ReportTemplates" of the settings file: key = template number ("1".."100"), value =
// the whole template on one line with every carriage return written as "#13" and every line
// feed as "#10". It is accessed through TIniFile32, one short-lived instance per operation.
// Older settings files may hold one template in section "MemoReportTemplate" (keys "0", "1",
// ..., one quoted line each); it is migrated once, on the first start, and never written.
#pragma once

#include <array>
#include <string>

#include "engine/report_options.h"
#include "infra/text_utils.h"

namespace kelvano {

inline constexpr const char* kReportTemplatesSection = "ReportTemplates";
inline constexpr const char* kOldReportTemplateSection = "MemoReportTemplate";
// The interface language under which the first start writes the built-in templates.
inline constexpr const char* kPolishLanguageName = "Polski";

// Stored form <-> text. Encoding writes LF as "#10", then CR as "#13"; decoding turns "#10"
// into LF, then "#13" into CR (so "#13" typed by the user comes back as a line break).
std::string EncodeTemplateText(const std::string& text);
std::string DecodeTemplateText(const std::string& stored);

// A memo's text: every line followed by CR LF. And back: lines split at CR, LF or CR LF, a
// final line break adding no empty line.
std::string TemplateLinesToText(const StringList& lines);
StringList TemplateTextToLines(const std::string& text);

// The three built-in templates, in stored form.
const std::array<std::string, 3>& BuiltInReportTemplates();

// The stored value of template `number` ("" when missing).
std::string ReadStoredTemplate(int number);
// Writes a stored value under `number`; throws std::runtime_error naming the file when the
// settings file cannot be written.
void WriteStoredTemplate(int number, const std::string& stored);

// Fills options.templateLines with template `number`; a missing or empty template gives
// the single line "$RAPORT".
void LoadTemplate(TReportOptions& options, int number);
// Stores options.templateLines under options.templateNumber. An empty template
// writes nothing (the stored text of that number stays). Throws on a write failure.
void SaveTemplate(const TReportOptions& options);

// The lines of the older single-template store: keys "0", "1", ... until the first missing
// one, each with its enclosing quotes removed.
StringList ReadOldTemplateStore();

// Loads the options and the template as the program does at start-up and on Cancel: reads
// the 44 stored controls; when no template number is stored (a first start) stores number 1,
// migrates the older single-template store into template 1, and under the interface language
// "Polski" writes the built-in templates under the next three free numbers; finally loads
// the current template into templateLines. The template number ends within 1..100.
// Throws std::runtime_error naming the settings file when a first start cannot write it.
void LoadConfig(TReportOptions& options, const std::string& languageName);
// The same under the interface language in force (LanguageName(), "Polski" until set up).
void LoadConfig(TReportOptions& options);

}  // namespace kelvano
