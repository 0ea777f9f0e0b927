// The projection database of the program: where the file is, the list read from it, look-ups
// by name and EPSG code, recognition of a system from projected coordinates, and the user's
// personal copy in which projections are enabled per country.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "geodesy/projection.h"
#include "geodesy/projections_reader_writer.h"
#include "infra/text_utils.h"

namespace kelvano {

// Base folders of the database files. Tests point these at temporary folders.
struct ProjectionFolders {
  std::string roamingAppData;  // the user's folders live below this
  std::string commonAppData;   // the program's data folder (installed database, countries)
};

// The folders of the running program (special folders of the platform).
ProjectionFolders DefaultProjectionFolders();

inline constexpr const char* kGoogleProjectionName = "Google Projection";

class TProjectionsManager {
 public:
  TProjectionsManager();
  explicit TProjectionsManager(ProjectionFolders folders);

  // Finds the database: the user's, the older user's, then the installed one. Once found the
  // folder and file stay fixed until the file disappears.
  bool CheckProjectionFiles(bool showWarnings = false);

  // Recognition: scans the file anew on every call, first enabled box match in file order.
  std::string GetProjectionNameByProjectedNE(double n, double e);
  TProjectionData GetProjectionDataByProjectedNE(double n, double e);
  // Cache, list, then file; "Google Projection" is built in when the database lacks it.
  TProjectionData GetProjectionDataByName(const std::string& projName);
  // List, then file; nothing is cached.
  TProjectionData GetProjectionDataByEPSG(int epsg);

  // Replaces the list by the file's projections; false when no database is available.
  bool ReadDatabase();
  // Rewrites the file from the list; false when there is no database or writing failed.
  bool WriteDatabase();
  int Count() const { return static_cast<int>(ProjectionsList.size()); }
  // An empty record for an index outside the list.
  TProjectionData GetItem(int index) const;
  void SetItem(int index, const TProjectionData& data);
  void AddProjection(const TProjectionData& data);
  void AddProjection(const TProjection& proj);

  // Copies the installed database into the user's folder (when the installed one is in use,
  // or always with overwrite) and enables the projections of the interface language's country.
  bool PersonalizeProjections(bool overwrite);
  bool HasPersonalizedProjections() const;
  std::string GetGridShiftFilesPath() const;

  StringList CreateEPSGList();
  StringList CreateNamesList(bool enabledOnly = false);
  StringList CreateCountriesList();
  bool HasCountries();
  bool HasEnabledProjections();
  // Enables every projection whose countries hold `country`; the others are disabled unless
  // saveOtherEnabledProjections. True when some projection is enabled afterwards by it.
  bool EnableProjectionsByCountry(const std::string& country, bool saveOtherEnabledProjections);
  bool HasEnabledProjectionsOutsideCountiesList(const StringList& countries) const;
  void DisableAll();

  // Country code of a language name from the countries list; empty when none.
  std::string CountryCodeForLanguage(const std::string& languageName) const;

  // Paths of the candidate files (empty when their base folder is unknown).
  std::string UserDatabasePath() const;
  std::string OlderUserDatabasePath() const;
  std::string InstalledDatabasePath() const;
  std::string CountriesListPath() const;
  std::string UserDatabaseFolder() const;

  std::unique_ptr<TProjectionsReaderWriter> ReaderWriter;  // created on first need
  std::vector<TProjectionData> ProjectionsDataCache;       // found by name
  std::vector<TProjection> ProjectionsList;                // filled by ReadDatabase
  std::string ProjectionsFilesPath;                        // folder of the database file
  std::string Projfile;                                    // its file name

  // Interface language name that picks the country when personalising; empty for the
  // program's own language.
  std::string LanguageName;
  // Shows an error message (message key, Polish default text); none by default.
  std::function<void(const std::string& key, const std::string& text)> ShowError;

 private:
  TProjectionsReaderWriter* Reader();
  void ReadWhenEmpty();
  void Error(const std::string& key, const std::string& text) const;

  ProjectionFolders FFolders;
};

// The one manager of the program, on the platform's folders. The commands that edit the
// database use it directly, from one thread; report runs reach it only through the two
// look-ups below, which hold ProgramProjectionsLock, so any number of runs may look up at
// the same time (the manager's caches and reader are written only under the lock).
TProjectionsManager& ProjectionsManager();
std::mutex& ProgramProjectionsLock();

// Name of the system whose box holds N, E; empty when none. Thread-safe.
std::string GetProjectionNameByNE(double n, double e);
// "" for an empty name, "900913" for "Google Projection", else the EPSG code of the name
// ("0" when the database does not hold it). Thread-safe.
std::string GetEPSGCodeText(const std::string& name);

}  // namespace kelvano
