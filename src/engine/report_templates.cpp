/*
 * Keeps numbered report templates in the settings file and sets up the options with their current
 * template. Loading runs from the stored single-line value through decoding and splitting into
 * options.templateLines, and saving goes the opposite way. LoadConfig ties this together: it reads
 * the options, fills the store if no template number is set yet, and then loads the template that
 * number names. The number must therefore be settled before LoadTemplate is called.
 */
#include "engine/report_templates.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "infra/app_settings.h"
#include "infra/ini_file.h"
#include "infra/language.h"

namespace kelvano {

namespace {

// Holds the shared settings object open and releases it when this scope opened it.
class AppIniHold {
 public:
  AppIniHold() : opened_(OpenAppIni()) {}
  ~AppIniHold() { Release(); }
  AppIniHold(const AppIniHold&) = delete;
  AppIniHold& operator=(const AppIniHold&) = delete;
  // Clears the flag after closing, so an early call followed by the destructor closes the settings
  // just once.
  void Release() {
    if (opened_) CloseAppIni();
    opened_ = false;
  }

 private:
  bool opened_;
};

}  // namespace

// The lines "A" and "B" joined by CR LF become "A#13#10B", which fits the one line an ini value
// has.
std::string EncodeTemplateText(const std::string& text) {
  return ReplaceAll(ReplaceAll(text, "\n", "#10"), "\r", "#13");
}

std::string DecodeTemplateText(const std::string& stored) {
  return ReplaceAll(ReplaceAll(stored, "#10", "\n"), "#13", "\r");
}

std::string TemplateLinesToText(const StringList& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// An empty line in the middle survives: "a", two CR LF pairs and "b" give the three lines "a", ""
// and "b".
StringList TemplateTextToLines(const std::string& text) {
  StringList lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise count as a second break and add an
    // empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Keeps a last line without a break, such as the "$WYKAZ_WSP" that ends two of the built-in
  // templates. After a final break `start` equals the size and nothing is added.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The texts carry their breaks as "#13#10" already, so they are written to the store directly;
// passing them to TemplateTextToLines needs DecodeTemplateText first.
const std::array<std::string, 3>& BuiltInReportTemplates() {
  static const std::array<std::string, 3> templates = {
      "Data: $DATAR#13#10"
      "Firma:#13#10"
      "#13#10"
      "#13#10"
      "#13#10"
      "RAPORT Z POMIARÓW GNSS#13#10"
      "======================#13#10"
      "#13#10"
      "$RAPORT#13#10",
      "Data: $DATAR#13#10"
      "Firma:#13#10"
      "#13#10"
      "#13#10"
      "#13#10"
      "RAPORT Z POMIARÓW GNSS#13#10"
      "======================#13#10"
      "#13#10"
      "$RAPORT#13#10"
      "#13#10"
      "Wykaz współrzędnych punktów pomierzonych#13#10"
      "========================================#13#10"
      "$WYKAZ_WSP",
      "Data: $DATAR#13#10"
      "Firma:#13#10"
      "#13#10"
      "#13#10"
      "#13#10"
      "DZIENNIK OBSERWACYJNY Z POMIARÓW $RT?#13#10"
      "====================================#13#10"
      "#13#10"
      "Wykorzystania sieć poprawek: #13#10"
      "Nazwa użytkownika dostępowego do systemu: #13#10"
      "Zapis surowych obserwacji: NIE#13#10"
      "$EUPOS_INFO#13#10"
      "#13#10"
      "$RAPORT#13#10"
      "#13#10"
      "LEGENDA:#13#10"
      "k – punkt kontrolny pomierzony za pomocą pomiarów GNSS#13#10"
      "k$PRZYR_PKT_KONTR – punkt kontrolny k pomierzony za pomocą pomiarów GNSS przy ponownej inicjalizacji odbiornika#13#10"
      "Czas – czas lokalny rozpoczęcia pomiaru punktu#13#10"
      "Tryb – typ rozwiązania nieoznaczoności (Fix - tryb precyzyjny RTK)#13#10"
      "dX, dY, dZ – przyrosty współrzędnych kartezjańskich w układzie WGS84#13#10"
      "x, y – współrzędne w lokalnym układzie współrzędnych#13#10"
      "h – wysokość normalna#13#10"
      "E - liczba obserwacji#13#10"
      "Sat - liczba śledzonych satelitów, na podstawie których została wyznaczona pozycja#13#10"
      "PDOP - parametr rozmieszczenia geometrycznego satelitów#13#10"
      "Rms2D – (Root Mean Square) odchylenie standardowe średniej dla współrzędnych płaskich (poziom ufności 68%)#13#10"
      "Rms1D – (Root Mean Square) odchylenie standardowe średniej dla wysokości (poziom ufności 68%)#13#10"
      "Kod - informacja o pomierzonej pikiecie #13#10"
      "#13#10"
      "#13#10"
      "Wykaz współrzędnych punktów pomierzonych#13#10"
      "========================================#13#10"
      "$WYKAZ_WSP",
  };
  return templates;
}

std::string ReadStoredTemplate(int number) {
  TIniFile32 ini(GetAppIniFileName());
  return ini.ReadString(kReportTemplatesSection, std::to_string(number), "");
}

void WriteStoredTemplate(int number, const std::string& stored) {
  TIniFile32 ini(GetAppIniFileName());
  ini.WriteString(kReportTemplatesSection, std::to_string(number), stored);
}

void LoadTemplate(TReportOptions& options, int number) {
  options.templateLines.clear();
  const std::string stored = ReadStoredTemplate(number);
  if (!stored.empty()) options.templateLines = TemplateTextToLines(DecodeTemplateText(stored));
  // Covers a missing or empty value. A stored lone "#13#10" decodes to one empty line, which
  // counts as a template and stays.
  if (options.templateLines.empty()) options.templateLines.push_back("$RAPORT");
}

void SaveTemplate(const TReportOptions& options) {
  const std::string text = TemplateLinesToText(options.templateLines);
  // Empty here means no lines at all: a single empty line gives CR LF and is stored.
  if (text.empty()) return;
  WriteStoredTemplate(options.templateNumber, EncodeTemplateText(text));
}

StringList ReadOldTemplateStore() {
  // The section is read once: a look-up per key would read the whole file again each time.
  StringList entries;
  TIniFile(GetAppIniFileName()).ReadSectionValues(kOldReportTemplateSection, entries);
  std::unordered_map<std::string, std::string> byKey;
  for (const std::string& entry : entries) {
    const std::size_t eq = entry.find('=');
    byKey.emplace(entry.substr(0, eq), entry.substr(eq + 1));  // the first of a key counts
  }
  StringList lines;
  // Walks the numbers upwards, so the lines come out in key order whatever their order in the
  // file. A gap ends the template: with keys 0, 1 and 3, two lines are returned.
  for (int i = 0;; ++i) {
    const auto found = byKey.find(std::to_string(i));
    if (found == byKey.end()) break;
    lines.push_back(found->second);
  }
  return lines;
}

namespace {

// The first start with these settings, stored as one write under the settings file's lock:
// template number 1, a template kept by an older version as template 1 and, under the Polish
// interface, the built-in templates after it. When another process did it first (the file is
// read afresh under the lock) nothing is written. Returns the template number stored now.
int StoreFirstStartSettings(const std::string& languageName) {
  TIniFileUpdate update(GetAppIniFileName());
  // The file's reads see what the update began with: nobody else writes it meanwhile.
  const int stored = std::clamp(
      TIniFile(GetAppIniFileName()).ReadInteger("TSpinEdit", "EditReportTemplate", 0), 0, 100);
  // A negative stored number was clamped to 0 and so counts as a first start, while one above 100
  // comes back as 100. Leaving here skips Commit.
  if (stored != 0) return stored;
  update.WriteProfileString("TSpinEdit", "EditReportTemplate", "1");
  // The number the built-in templates start from: they take 1 to 3, or 2 to 4 when an older
  // template has taken 1. Either way template 1 becomes current, so a user's older template stays
  // in use.
  int firstFree = 1;
  const StringList olderTemplate = ReadOldTemplateStore();
  if (!olderTemplate.empty()) {
    update.Ini().WriteString(kReportTemplatesSection, "1",
                             EncodeTemplateText(TemplateLinesToText(olderTemplate)));
    firstFree = 2;
  }
  if (languageName == kPolishLanguageName) {
    for (size_t i = 0; i < BuiltInReportTemplates().size(); ++i)
      update.Ini().WriteString(kReportTemplatesSection,
                               std::to_string(firstFree + static_cast<int>(i)),
                               BuiltInReportTemplates()[i]);
  }
  // The number and the templates go out together, so a number is not stored ahead of the templates
  // it belongs to.
  update.Commit();
  return 1;
}

}  // namespace

// Without a settings file the options keep the values the caller passed in, so the first-start
// step then runs only if templateNumber comes in as 0.
void LoadConfig(TReportOptions& options, const std::string& languageName) {
  std::error_code ec;
  // With the error code given, a failed look-up does not throw but counts as no file.
  const bool exists = std::filesystem::exists(GetAppIniFileName(), ec);
  AppIniHold hold;
  if (exists) LoadReportOptions(options);
  // Let go early, because the steps below open the settings file on their own.
  hold.Release();
  // First start with these settings: template 1 is current from now on.
  if (options.templateNumber == 0) options.templateNumber = StoreFirstStartSettings(languageName);

  // From here on the number is 1..100.
  if (options.templateNumber < 1) options.templateNumber = 1;
  // Last, since the number may have been set or raised to 1 just above.
  LoadTemplate(options, options.templateNumber);
}

// The language matters on a first start alone, where it decides whether the built-in templates are
// stored.
void LoadConfig(TReportOptions& options) { LoadConfig(options, LanguageName()); }

}  // namespace kelvano
