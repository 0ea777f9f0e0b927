// Message look-up and language files.
//
// The program's texts are written in Polish at the call site: Tr("msgNotAppl", "n.d.").
// A language file ("<Name>.lng", ini syntax) chosen in "Languages.ini" may replace them: its
// section "Messages" maps message keys to texts, its section "Translations" gives new values
// for properties of windows (Form.Component.Property = value), which the desktop program
// applies through TLanguage::ApplyProperty. A missing file, key or empty entry always falls
// back to the Polish text. "#13" and "#10" in texts stand for line breaks.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "infra/text_utils.h"

namespace kelvano {

class TLanguage;

using TNotifyEvent = std::function<void(TLanguage& sender)>;
// Called for each property before it is set; the handler may change NewValue.
using TLanguageNotifyEvent =
    std::function<void(TLanguage& sender, void* component, const std::string& propertyName,
                       const std::string& oldValue, std::string& newValue)>;
// Sets one "Translations" entry on the live windows: key is the trimmed path
// Form.Component.Property, value has "#13" already turned into a carriage return.
using TApplyPropertyFn = std::function<void(const std::string& key, const std::string& value)>;

// The message look-ups (TranslateUserMessage, TranslateUserMessage2 and so Tr) may be called
// from several threads at once: the file is read once into a cache (again only when it
// changes on disk), and a missing key is recorded under the same lock without rereading.
// The other members are set up once, before any report runs.
class TLanguage {
 public:
  TLanguage();
  explicit TLanguage(const std::string& separator);
  TLanguage(const TLanguage&) = delete;
  TLanguage& operator=(const TLanguage&) = delete;

  const std::string& LanguageFile() const { return FIniFile; }
  void SetLanguageFile(const std::string& path);
  StringList& Properties() { return FProperties; }
  const std::string& Separator() const { return FSeparator; }
  // A separator that is empty after trimming becomes ",".
  void SetSeparator(const std::string& separator);
  bool UseProperties() const { return FUseProperties; }
  void SetUseProperties(bool value) { FUseProperties = value; }
  bool CreateEmptyMessagesKeys() const { return FCreateEmptyMessagesKeys; }
  void SetCreateEmptyMessagesKeys(bool value) { FCreateEmptyMessagesKeys = value; }

  TNotifyEvent OnBeforeTranslation;
  TNotifyEvent OnAfterTranslation;
  TLanguageNotifyEvent OnTranslate;
  TApplyPropertyFn ApplyProperty;

  // Reads the keys of "Translations" (unless UseProperties) and hands each non-empty key with
  // a non-empty value to ApplyProperty; an error while applying one key is swallowed and the
  // next one follows.
  void Translate();
  // The text of the key in "Messages", or the key itself. No line-break codes are replaced.
  std::string TranslateUserMessage(const std::string& sMessage);
  // The text of the key in "Messages", or the default; "#13"/"#10" become CR/LF.
  std::string TranslateUserMessage2(const std::string& sMessageKey,
                                    const std::string& sDefaultMessage);

  // A list property's value split at the separator into trimmed lines (an empty last part
  // is not added).
  StringList SplitListValue(const std::string& value) const;

 private:
  // The file's "Messages" read through a cache that is refreshed whenever the file changes.
  bool LookUp(const std::string& key, std::string& value);
  void AddMissingKey(const std::string& key, const std::string& value);

  std::string FIniFile;
  StringList FProperties;
  std::string FSeparator = ",";
  bool FUseProperties = false;
  bool FCreateEmptyMessagesKeys = false;

  std::mutex FLock;  // guards FIniFile and FCache during look-ups
  struct Cache {
    std::string path;
    long long stamp = -1;
    long long size = -1;
    std::map<std::string, std::string> messages;  // keys in upper case
  } FCache;
};

// The one instance for the whole program (separator ";").
TLanguage& GlobalLanguage();

// The message text for Key, with the Polish default; when that comes out empty, the key
// without a leading "msg".
std::string Tr(const std::string& key, const std::string& defaultText);

// Reads "Languages.ini" (section "Language": "Name", default "Polski"; "HelpFile"), loads
// "<Name>.lng" and translates; then sets the dialog texts' language. The files are looked for
// in the user's settings folder, the program's folder and then the program's data folder.
// Both names are file names: one that is a path (a folder separator, a drive, "..") gives
// the default instead.
void SetupLanguage(const std::string& defaultHelpFile);
// The same with the folders to search given.
void SetupLanguage(const std::string& defaultHelpFile, const std::vector<std::string>& folders);
std::vector<std::string> LanguageFolders();
// The two-letter code of the interface language ("PL" for Polish), as the dialog texts use it.
std::string InterfaceLanguageCode();

const std::string& LanguageName();
// Full path of the help file, or empty when it does not exist.
const std::string& HelpFilePath();

// The standard dialogs' captions and button labels ("Warning", "&Yes", ...) for a two-letter
// language code: "PL", "IT", "FR" and "DE" replace them, any other code keeps English.
void LocalizeDialogTexts(const std::string& code);
// The text to show for a platform dialog text under the code last set.
std::string LocalizedDialogText(const std::string& platformText);

}  // namespace kelvano
