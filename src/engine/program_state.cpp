/*
 * Gives the shared values their one definition and starting state: empty paths, cleared source
 * flags and default precisions.
 */
#include "engine/program_state.h"

namespace kelvano {

std::string RawFilePath;
std::string SavedReportPath;

bool SourceIsCsv = false;
bool SourceIsDat = false;
bool SourceIsJxl = false;
bool SourceIsXml = false;
bool SourceIsXpadJob = false;
bool SourceConverted = false;

int PrecXY = kDefaultPrecXY;
int PrecH = kDefaultPrecH;
int PrecBL = kDefaultPrecBL;

}  // namespace kelvano
