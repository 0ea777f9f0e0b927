/*
 * Locates the projection database, keeps its entries in memory and answers lookups by name, EPSG
 * code or projected position. Requests for the file go through Reader, which finds the database on
 * first use and points the reader at the current path. ProjectionsList is the editable copy:
 * changes to it reach the disk only through WriteDatabase, and ProjectionsDataCache holds entries
 * already found by name. PersonalizeProjections moves the work from the installed database to a
 * copy in the user's folder. The class takes no lock itself; the free functions at the end share
 * one manager under ProgramProjectionsLock.
 */
#include "geodesy/projections_manager.h"

#include <mutex>

#include <algorithm>
#include <filesystem>
#include <set>

#include "infra/csv_string_list.h"
#include "infra/language.h"
#include "infra/special_folders.h"

namespace kelvano {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseMissingKey = "ProjectionsMsg2";
constexpr const char* kDatabaseMissingText =
    "Nie znaleziono definicji układów współrzędnych. Prawdopodobnie aplikacja nie została "
    "prawidłowo zainstalowana.";
constexpr const char* kGoogleProj4 =
    "+proj=merc +a=6378137 +b=6378137 +lat_ts=0.0 +lon_0=0.0 +x_0=0.0 +y_0=0.0 +k=1.0 "
    "+units=m +nadgrids=@null +wktext +no_defs";

// The shared data folder is the program's own on Linux, the common one of every maker on
// Windows.
#ifdef _WIN32
constexpr const char* kCommonPrefix = "Ardentis/";
#else
constexpr const char* kCommonPrefix = "";
#endif

// The error_code overload makes an unreadable path count as missing instead of throwing.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// Joins a base folder and a relative part; empty when the base is unknown.
std::string Below(const std::string& base, const std::string& rest) {
  if (base.empty()) return {};
  return (fs::path(base) / rest).string();
}

}  // namespace

ProjectionFolders DefaultProjectionFolders() {
  return {GetSpecialFolder(SpecialFolder::RoamingAppData),
          GetSpecialFolder(SpecialFolder::CommonAppData)};
}

TProjectionsManager::TProjectionsManager() : FFolders(DefaultProjectionFolders()) {}

TProjectionsManager::TProjectionsManager(ProjectionFolders folders)
    : FFolders(std::move(folders)) {}

std::string TProjectionsManager::UserDatabaseFolder() const {
  return Below(FFolders.roamingAppData, "Ardentis/Projections");
}
std::string TProjectionsManager::UserDatabasePath() const {
  return Below(FFolders.roamingAppData, "Ardentis/Projections/Projections.csv");
}
std::string TProjectionsManager::OlderUserDatabasePath() const {
  return Below(FFolders.roamingAppData, "Qorin/Common/Transf/proj.txt");
}
std::string TProjectionsManager::InstalledDatabasePath() const {
  return Below(FFolders.commonAppData, std::string(kCommonPrefix) + "Projections/Projections.csv");
}
std::string TProjectionsManager::CountriesListPath() const {
  return Below(FFolders.commonAppData, std::string(kCommonPrefix) + "Countries/countries.csv");
}

// Without a ShowError callback the message is dropped.
void TProjectionsManager::Error(const std::string& key, const std::string& text) const {
  if (ShowError) ShowError(key, Tr(key, text));
}

// A folder that is already set is only checked, not searched for again. On failure both folder and
// file name are cleared, so the next call starts a full search.
bool TProjectionsManager::CheckProjectionFiles(bool showWarnings) {
  bool found = false;
  if (!ProjectionsFilesPath.empty()) {
    found = !Projfile.empty() && FileExists((fs::path(ProjectionsFilesPath) / Projfile).string());
  } else {
    // The order matters: a user's own database wins over the older user file, and both win over
    // the installed one.
    for (const std::string& candidate :
         {UserDatabasePath(), OlderUserDatabasePath(), InstalledDatabasePath()}) {
      if (FileExists(candidate)) {
        ProjectionsFilesPath = fs::path(candidate).parent_path().string();
        Projfile = fs::path(candidate).filename().string();
        found = true;
        break;
      }
    }
  }
  if (!found) {
    ProjectionsFilesPath.clear();
    Projfile.clear();
    if (showWarnings) Error(kDatabaseMissingKey, kDatabaseMissingText);
  }
  return found;
}

// Returns a pointer the manager owns, or nullptr when no database is known. The files are checked
// only until the reader exists.
TProjectionsReaderWriter* TProjectionsManager::Reader() {
  if (!ReaderWriter) {
    if (!CheckProjectionFiles(false)) return nullptr;
    ReaderWriter = std::make_unique<TProjectionsReaderWriter>();
  }
  if (ProjectionsFilesPath.empty() || Projfile.empty()) return nullptr;
  // Set on each call so that the reader follows a change of folder, such as the one
  // PersonalizeProjections makes.
  ReaderWriter->SetProjectionsDatabasePath((fs::path(ProjectionsFilesPath) / Projfile).string());
  return ReaderWriter.get();
}

// Without a database the result is a default entry, recognisable by its empty Name.
TProjectionData TProjectionsManager::GetProjectionDataByProjectedNE(double n, double e) {
  TProjectionsReaderWriter* reader = Reader();
  if (!reader) return {};
  return reader->GetProjectionDataByProjectedNE(n, e);
}

std::string TProjectionsManager::GetProjectionNameByProjectedNE(double n, double e) {
  return GetProjectionDataByProjectedNE(n, e).Name;
}

// Searches the cache, then the list in memory, then the file. A cached entry hides a list entry of
// the same name until ReadDatabase or WriteDatabase empties the cache.
TProjectionData TProjectionsManager::GetProjectionDataByName(const std::string& projName) {
  if (projName.empty()) return {};
  for (const TProjectionData& d : ProjectionsDataCache) {
    if (d.Name == projName) return d;
  }
  for (const TProjection& p : ProjectionsList) {
    if (p.Data.Name == projName) return p.Data;
  }
  TProjectionData found;
  if (TProjectionsReaderWriter* reader = Reader()) found = reader->GetProjectionDataByName(projName);
  // The built-in definition is only a fallback, so an entry of that name in the database takes
  // precedence. Its EPSGcode stays 0.
  if (found.Name.empty() && projName == kGoogleProjectionName) {
    found.Name = projName;
    found.Proj4definition = kGoogleProj4;
  }
  // Misses are not cached, so an unknown name is looked up in the file again next time.
  if (!found.Name.empty()) ProjectionsDataCache.push_back(found);
  return found;
}

TProjectionData TProjectionsManager::GetProjectionDataByEPSG(int epsg) {
  // 0 marks entries without a code, so searching for it would return the first such entry.
  if (epsg == 0) return {};
  for (const TProjectionData& d : ProjectionsDataCache) {
    if (d.EPSGcode == epsg) return d;
  }
  for (const TProjection& p : ProjectionsList) {
    if (p.Data.EPSGcode == epsg) return p.Data;
  }
  TProjectionsReaderWriter* reader = Reader();
  return reader ? reader->GetProjectionDataByEPSG(epsg) : TProjectionData{};
}

bool TProjectionsManager::ReadDatabase() {
  // Both stores are emptied before the reader is asked for, so a failed read leaves an empty list
  // rather than old entries.
  ProjectionsDataCache.clear();
  ProjectionsList.clear();
  TProjectionsReaderWriter* reader = Reader();
  if (!reader) return false;
  reader->ReadDatabaase(ProjectionsList);
  return true;
}

bool TProjectionsManager::WriteDatabase() {
  // The list may have been edited since entries were cached; dropping them makes later lookups see
  // the edited values.
  ProjectionsDataCache.clear();
  TProjectionsReaderWriter* reader = Reader();
  // A file version of 0 blocks writing, even when the list in memory is filled.
  if (!reader || reader->DatabaseFileVersion() == 0) return false;
  try {
    reader->WriteDatabase(ProjectionsList);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

TProjectionData TProjectionsManager::GetItem(int index) const {
  if (index < 0 || index >= Count()) return {};
  return ProjectionsList[index].Data;
}

void TProjectionsManager::SetItem(int index, const TProjectionData& data) {
  if (index < 0 || index >= Count()) return;
  ProjectionsList[index].Data = data;
}

void TProjectionsManager::AddProjection(const TProjectionData& data) {
  ProjectionsList.emplace_back(data);
}

void TProjectionsManager::AddProjection(const TProjection& proj) {
  ProjectionsList.push_back(proj);
}

// Matches the third column against the language name and returns the second, both trimmed: a row
// "a,b,c" answers "b" for "c". Rows with fewer than three columns are skipped, and a missing or
// unreadable file gives an empty code.
std::string TProjectionsManager::CountryCodeForLanguage(const std::string& languageName) const {
  std::string path = CountriesListPath();
  if (!FileExists(path)) return {};
  TCsvStringList countries;
  try {
    countries.LoadFromUtf8File(path);
  } catch (const std::exception&) {
    return {};
  }
  if (!countries.DetectCsvFormating()) countries.Separator = ',';
  for (int row = 0; row < static_cast<int>(countries.size()); ++row) {
    StringList values = countries.GetValues(row);
    if (values.size() > 2 && Trim(values[2]) == languageName) return Trim(values[1]);
  }
  return {};
}

// Gives the user an own copy of the installed database and switches the manager to it. With
// overwrite an existing copy is replaced; without it, a user already on another database keeps
// that one and the call succeeds.
bool TProjectionsManager::PersonalizeProjections(bool overwrite) {
  const std::string installed = InstalledDatabasePath();
  if (overwrite && !FileExists(installed)) {
    Error(kDatabaseMissingKey, kDatabaseMissingText);
    return false;
  }
  if (!CheckProjectionFiles(false)) return false;
  std::error_code ec;
  // Compares file identity rather than path text, so different spellings of one path still match.
  // The call to equivalent has to come before the test of ec, which it sets.
  bool usingInstalled =
      FileExists(installed) &&
      fs::equivalent(fs::path(ProjectionsFilesPath) / Projfile, installed, ec) && !ec;
  if (!usingInstalled && !overwrite) return true;

  const std::string userFolder = UserDatabaseFolder();
  if (userFolder.empty()) return false;
  // copy_file creates no folders, so this has to come first. Creating "Grids" also creates the
  // user folder above it, and GetGridShiftFilesPath points there after the switch.
  fs::create_directories(fs::path(userFolder) / "Grids", ec);
  if (ec) return false;
  fs::copy_file(installed, UserDatabasePath(), fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  // Path and list change together: the emptied list makes EnableProjectionsByCountry reload from
  // the new copy before it sets the flags.
  Projfile = "Projections.csv";
  ProjectionsFilesPath = userFolder;
  ProjectionsList.clear();
  std::string code =
      CountryCodeForLanguage(LanguageName.empty() ? kelvano::LanguageName() : LanguageName);
  if (!code.empty()) {
    // Passing false switches off the entries of other countries. When no code is found for the
    // language, the copy keeps the flags it was installed with.
    EnableProjectionsByCountry(code, false);
    WriteDatabase();
  }
  return true;
}

// Asks whether the files exist, not which database is in use.
bool TProjectionsManager::HasPersonalizedProjections() const {
  return FileExists(UserDatabasePath()) || FileExists(OlderUserDatabasePath());
}

// Empty until a database has been located.
std::string TProjectionsManager::GetGridShiftFilesPath() const {
  return Below(ProjectionsFilesPath, "Grids");
}

// An empty list counts as not yet read, so a database without entries is read again on each call.
void TProjectionsManager::ReadWhenEmpty() {
  if (ProjectionsList.empty()) ReadDatabase();
}

StringList TProjectionsManager::CreateEPSGList() {
  ReadWhenEmpty();
  StringList list;
  for (const TProjection& p : ProjectionsList) {
    if (p.Data.EPSGcode > 0) list.push_back(std::to_string(p.Data.EPSGcode));
  }
  return list;
}

StringList TProjectionsManager::CreateNamesList(bool enabledOnly) {
  ReadWhenEmpty();
  StringList list;
  for (const TProjection& p : ProjectionsList) {
    if (!enabledOnly || p.Data.Enabled) list.push_back(p.Data.Name);
  }
  return list;
}

StringList TProjectionsManager::CreateCountriesList() {
  ReadWhenEmpty();
  // The set removes duplicates and sorts: entries "PL, DE" and "DE" give DE, PL.
  std::set<std::string> countries;
  for (const TProjection& p : ProjectionsList) {
    for (const std::string& c : SplitCsvLine(p.Data.Countries, ',')) {
      std::string code = Trim(c);
      if (!code.empty()) countries.insert(code);
    }
  }
  return StringList(countries.begin(), countries.end());
}

bool TProjectionsManager::HasCountries() { return !CreateCountriesList().empty(); }

bool TProjectionsManager::HasEnabledProjections() {
  ReadWhenEmpty();
  return std::any_of(ProjectionsList.begin(), ProjectionsList.end(),
                     [](const TProjection& p) { return p.Data.Enabled; });
}

// Searches for the code as text inside the list of countries, so "PL" is found in "DE,PL". Entries
// that don't match are disabled, or keep their flag when saveOtherEnabledProjections is true.
// Returns whether at least one matched; nothing is saved until WriteDatabase.
bool TProjectionsManager::EnableProjectionsByCountry(const std::string& country,
                                                     bool saveOtherEnabledProjections) {
  ReadWhenEmpty();
  bool any = false;
  for (TProjection& p : ProjectionsList) {
    // An empty code names no country.
    if (!country.empty() && p.Data.Countries.find(country) != std::string::npos) {
      p.Data.Enabled = true;
      any = true;
    } else if (!saveOtherEnabledProjections) {
      p.Data.Enabled = false;
    }
  }
  return any;
}

bool TProjectionsManager::HasEnabledProjectionsOutsideCountiesList(const StringList&) const {
  return true;
}

void TProjectionsManager::DisableAll() {
  for (TProjection& p : ProjectionsList) p.Data.Enabled = false;
}

// Built on the first call; use it while holding ProgramProjectionsLock, because even lookups
// change its cache and reader.
TProjectionsManager& ProjectionsManager() {
  static TProjectionsManager manager;
  return manager;
}

// The mutex is not recursive: code that already holds it must not call GetProjectionNameByNE or
// GetEPSGCodeText, which lock it themselves.
std::mutex& ProgramProjectionsLock() {
  static std::mutex lock;
  return lock;
}

std::string GetProjectionNameByNE(double n, double e) {
  const std::lock_guard<std::mutex> hold(ProgramProjectionsLock());
  return ProjectionsManager().GetProjectionNameByProjectedNE(n, e);
}

// An empty name gives an empty text, but an unknown one gives "0", the code of a default entry.
// The Google name is answered without the lock or the database.
std::string GetEPSGCodeText(const std::string& name) {
  if (name.empty()) return {};
  if (name == kGoogleProjectionName) return "900913";
  const std::lock_guard<std::mutex> hold(ProgramProjectionsLock());
  return std::to_string(ProjectionsManager().GetProjectionDataByName(name).EPSGcode);
}

}  // namespace kelvano
