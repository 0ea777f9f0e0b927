#include "infra/language.h"

#include <filesystem>
#include <system_error>
#include <tuple>

#include "infra/app_settings.h"
#include "infra/ini_file.h"
#include "infra/special_folders.h"

namespace kelvano {

namespace fs = std::filesystem;

namespace {

// Put into the result before a look-up. If it is still there afterwards the key is absent, whereas
// an empty string means the key exists without a text; AddMissingKey is called for the absent case
// alone.
constexpr const char* kSentinel = "!@#@!@#@";
constexpr const char* kMessages = "Messages";
constexpr const char* kTranslations = "Translations";

std::string LineBreaks(const std::string& text) {
  // "a#13#10b" becomes a, CR, LF, b. A text without "#" skips both replacement passes.
  if (text.find('#') == std::string::npos) return text;
  return ReplaceAll(ReplaceAll(text, "#13", "\r"), "#10", "\n");
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// A name from "Languages.ini" names a file of the program's folders, never a path: no folder
// separator, drive colon or control character, and not a folder of its own ("." or "..").
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) return false;
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

std::string& LanguageNameValue() {
  static std::string name = "Polski";
  return name;
}

std::string& HelpFilePathValue() {
  static std::string path;
  return path;
}

std::string& DialogCode() {
  static std::string code = "EN";
  return code;
}

}  // namespace

TLanguage::TLanguage() = default;

TLanguage::TLanguage(const std::string& separator) { SetSeparator(separator); }

void TLanguage::SetLanguageFile(const std::string& path) {
  const std::lock_guard<std::mutex> hold(FLock);
  // Path and cache change under one lock, so a look-up in another thread never pairs the new path
  // with the old messages.
  FIniFile = path;
  FCache = Cache();
}

void TLanguage::SetSeparator(const std::string& separator) {
  // Trimming serves the test alone: " ; " is stored with its spaces. The stored separator is never
  // empty, which the loop in SplitListValue relies on to move forward.
  FSeparator = Trim(separator).empty() ? std::string(",") : separator;
}

void TLanguage::Translate() {
  if (OnBeforeTranslation) OnBeforeTranslation(*this);
  if (!FUseProperties) {
    FProperties.clear();
    if (!FIniFile.empty()) TIniFile(FIniFile).ReadSection(kTranslations, FProperties);
  }
  if (!FIniFile.empty()) {
    // The section read once: a look-up of each key in the file would take time in the square
    // of the number of keys. Keys match without regard to letter case, the first line wins.
    StringList lines;
    TIniFile(FIniFile).ReadSectionValues(kTranslations, lines);
    std::map<std::string, std::string> values;
    for (const std::string& line : lines) {
      const size_t eq = line.find('=');
      values.emplace(UpperCaseAscii(line.substr(0, eq)), line.substr(eq + 1));
    }
    for (const std::string& rawKey : FProperties) {
      std::string key = Trim(rawKey);
      if (key.empty()) continue;
      try {
        const auto found = values.find(UpperCaseAscii(key));
        if (found == values.end()) continue;
        std::string value = ReplaceAll(found->second, "#13", "\r");
        if (!value.empty() && ApplyProperty) ApplyProperty(key, value);
      } catch (...) {
        // One key that cannot be applied does not stop the others.
      }
    }
  }
  if (OnAfterTranslation) OnAfterTranslation(*this);
}

namespace {

// What tells a changed language file: its write time and size (-2 when unreadable).
std::pair<long long, long long> FileStamp(const std::string& path) {
  // The error-code overloads do not throw: a missing file gives (-2, -2). That differs from the -1
  // of a fresh cache and stays equal between calls, so an absent file is not read again until it
  // appears.
  std::error_code ec;
  long long stamp =
      static_cast<long long>(fs::last_write_time(path, ec).time_since_epoch().count());
  if (ec) stamp = -2;
  long long size = static_cast<long long>(fs::file_size(path, ec));
  if (ec) size = -2;
  return {stamp, size};
}

}  // namespace

// The caller must hold FLock. When the key is missing, value is left untouched, which lets the
// callers' sentinel survive.
bool TLanguage::LookUp(const std::string& key, std::string& value) {
  // The stamp is taken before the file is read. A change that lands during the read then shows up
  // as a different stamp at the next call, and the cache is rebuilt.
  const auto [stamp, size] = FileStamp(FIniFile);
  if (FCache.path != FIniFile || FCache.stamp != stamp || FCache.size != size) {
    FCache = Cache();
    FCache.path = FIniFile;
    FCache.stamp = stamp;
    FCache.size = size;
    StringList lines;
    TIniFile(FIniFile).ReadSectionValues(kMessages, lines);
    for (const std::string& line : lines) {
      size_t eq = line.find('=');
      // Upper case makes look-ups ignore letter case. emplace keeps the first of two equal keys,
      // so "MsgA=1" followed by "MSGA=2" yields "1".
      FCache.messages.emplace(UpperCaseAscii(line.substr(0, eq)), line.substr(eq + 1));
    }
  }
  auto it = FCache.messages.find(UpperCaseAscii(Trim(key)));
  if (it == FCache.messages.end()) return false;
  value = it->second;
  return true;
}

void TLanguage::AddMissingKey(const std::string& key, const std::string& value) {
  // The existence test keeps a look-up from creating a language file that is not there.
  if (!FCreateEmptyMessagesKeys || !FileExists(FIniFile)) return;
  try {
    TIniFile(FIniFile).WriteString(kMessages, key, value);
  } catch (...) {
    // A language file that cannot be written only misses the new key.
    return;
  }
  // The cache takes the key as the file now holds it, so the file is not read again.
  if (FCache.path == FIniFile) {
    FCache.messages.emplace(UpperCaseAscii(Trim(key)), value);
    std::tie(FCache.stamp, FCache.size) = FileStamp(FIniFile);
  }
}

std::string TLanguage::TranslateUserMessage(const std::string& sMessage) {
  const std::lock_guard<std::mutex> hold(FLock);
  if (FIniFile.empty()) return sMessage;
  std::string result = kSentinel;
  LookUp(sMessage, result);
  if (result == kSentinel) {
    result.clear();
    AddMissingKey(sMessage, "");
  }
  // An entry that is present but empty also returns the message itself, but it is not written
  // again.
  return result.empty() ? sMessage : result;
}

std::string TLanguage::TranslateUserMessage2(const std::string& sMessageKey,
                                             const std::string& sDefaultMessage) {
  const std::lock_guard<std::mutex> hold(FLock);
  std::string result = kSentinel;
  if (!FIniFile.empty()) LookUp(sMessageKey, result);
  if (result == kSentinel) {
    result = sDefaultMessage;
    if (!FIniFile.empty()) AddMissingKey(sMessageKey, sDefaultMessage);
  }
  if (result.empty()) result = sDefaultMessage;
  // Line-break codes are replaced last, so they work in the default text too, even when no
  // language file is set.
  return LineBreaks(result);
}

StringList TLanguage::SplitListValue(const std::string& value) const {
  StringList lines;
  std::string_view rest = value;
  for (;;) {
    // With ";" the value "a; b;;c;" gives "a", "b", "" and "c": empty parts in the middle keep
    // their place, the one at the end is dropped.
    size_t p = rest.find(FSeparator);
    if (p == std::string_view::npos) {
      std::string last = Trim(rest);
      if (!last.empty()) lines.push_back(last);
      return lines;
    }
    lines.push_back(Trim(rest.substr(0, p)));
    rest.remove_prefix(p + FSeparator.size());
  }
}

TLanguage& GlobalLanguage() {
  static TLanguage language(";");
  return language;
}

std::string Tr(const std::string& key, const std::string& defaultText) {
  std::string result = GlobalLanguage().TranslateUserMessage2(key, defaultText);
  if (result.empty()) {
    // Reached when both the entry and the default are empty: "msgNotAppl" then shows as "NotAppl".
    result = key.compare(0, 3, "msg") == 0 ? key.substr(3) : key;
  }
  return result;
}

std::vector<std::string> LanguageFolders() {
  std::vector<std::string> folders;
  // The user's settings folder comes first, so that a user can choose the language without
  // writing to the program's folders.
  std::string user = fs::path(GetAppIniFileName()).parent_path().string();
  if (!user.empty()) folders.push_back(user);
  std::string program = ProgramFolder();
  if (!program.empty() && program != user) folders.push_back(program);
  std::string data = GetSpecialFolder(SpecialFolder::CommonAppData);
  if (!data.empty() && data != program && data != user) folders.push_back(data);
  return folders;
}

void SetupLanguage(const std::string& defaultHelpFile) {
  SetupLanguage(defaultHelpFile, LanguageFolders());
}

void SetupLanguage(const std::string& defaultHelpFile, const std::vector<std::string>& folders) {
  auto findFile = [&](const std::string& name) -> std::string {
    if (name.empty()) return {};
    for (const std::string& folder : folders) {
      std::string path = (fs::path(folder) / name).string();
      if (FileExists(path)) return path;
    }
    return {};
  };

  const std::string selection = findFile("Languages.ini");
  TIniFile languages(selection);
  LanguageNameValue() =
      selection.empty() ? std::string("Polski") : languages.ReadString("Language", "Name", "Polski");
  // A name that is a path ("../outside/Evil") is no language of the program's.
  if (!IsPlainFileName(LanguageNameValue())) LanguageNameValue() = "Polski";

  if (!defaultHelpFile.empty()) {
    std::string help = selection.empty() ? defaultHelpFile
                                         : languages.ReadString("Language", "HelpFile", defaultHelpFile);
    if (!IsPlainFileName(help)) help = defaultHelpFile;
    HelpFilePathValue() = findFile(help);
  }

  TLanguage& language = GlobalLanguage();
  const std::string languageFile = findFile(LanguageNameValue() + ".lng");
  language.SetLanguageFile(languageFile);
  if (!languageFile.empty()) language.Translate();

  LocalizeDialogTexts(InterfaceLanguageCode());
}

std::string InterfaceLanguageCode() {
  return LanguageNameValue() == "Polski" ? std::string("PL")
                                         : UpperCaseAscii(Trim(Tr("ISO_639_1_LanguageCode", "EN")));
}

const std::string& LanguageName() { return LanguageNameValue(); }

const std::string& HelpFilePath() { return HelpFilePathValue(); }

namespace {

struct DialogText {
  const char* platform;
  const char* pl;
  const char* it;
  const char* fr;
  const char* de;
};

const DialogText kDialogTexts[] = {
    {"Warning", "Ostrzeżenie", "Avviso", "Avertissement", "Warnung"},
    {"Error", "Błąd", "Errore", "Erreur", "Fehler"},
    {"Information", "Informacja", "Informazione", "Information", "Information"},
    {"Confirm", "Pytanie", "Conferma", "Confirmer", "Bestätigen"},
    {"&Yes", "&Tak", "&Si", "&Oui", "&Ja"},
    {"&No", "&Nie", "&No", "&Non", "&Nein"},
    {"OK", "&OK", "&OK", "&OK", "&OK"},
    {"Cancel", "&Anuluj", "&Cancela", "&Annuler", "&Annulieren"},
    {"&Help", "&Pomoc", "&Aiuto", "&Aide", "&Hilfe"},
    {"No help available", "Pomoc niedostępna", "Aiuto non disponibile", "Aide indisponible",
     "Hilfe nicht verfügbar"},
    {"Help", "Pomoc", "Aiuto", "Aide", "Hilfe"},
    {"&Abort", "Pr&zerwij", "Interrompi", "Abandonner", "Abbrechen"},
    {"&Retry", "Powtó&rz", "Riprova", "Réessayer", "&Wiederholen"},
    {"&Ignore", "&Ignoruj", "&Ignora", "&Ignorer", "&Ignorieren"},
    {"&All", "&Wszystko", "&Tutti", "&Tous", "&Alle"},
    {"N&o to All", "N&ie wszyst.", "No a tutti", "Non pour tous", "Nein für Alle"},
    {"Yes to &All", "&Tak wszyst.", "&Sì a tutti", "&Oui pour tous", "&Ja für Alle"},
};

}  // namespace

void LocalizeDialogTexts(const std::string& code) { DialogCode() = UpperCaseAscii(Trim(code)); }

std::string LocalizedDialogText(const std::string& platformText) {
  const std::string& code = DialogCode();
  for (const DialogText& t : kDialogTexts) {
    // The match is exact, including "&" and letter case, so "&Help" and "Help" are separate rows.
    // Under "PL", "Cancel" gives "&Anuluj"; a text without a row comes back unchanged.
    if (platformText != t.platform) continue;
    if (code == "PL") return t.pl;
    if (code == "IT") return t.it;
    if (code == "FR") return t.fr;
    if (code == "DE") return t.de;
    break;
  }
  return platformText;
}

}  // namespace kelvano
