#pragma once
// Reads a scenario file into the model. The loader never rejects a file: missing values take
// defaults, and whatever the model cannot hold is kept (Scenario::FileSections, the records'
// FileText) so that the writer can give it back unchanged.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/packed_map.h"

namespace brindle {

struct LoadResult {
  bool FileRead = false;  // false: the file could not be read and the model holds defaults
  int PackedMap = 0;      // result code of decoding the packed map
  std::string Error;      // why the file could not be read
};

// Fills the model from the file, reporting stages and progress through feedback; failures are
// returned, not shown (ShowLoadFailures shows them as the editor does). The file's text stays in
// the scenario (Scenario::LoadedText) for the writer: nothing is written to disk, so two
// scenarios, in one process or in two, share no file. Expects ClearScenario to have run. A file
// over limit bytes is not read.
LoadResult LoadScenario(Scenario& s, const Catalogue& c, const std::filesystem::path& path,
                        Feedback& feedback, uintmax_t limit = kScenarioSizeLimit);

// The editor's boxes for a load's failures: message 9 for a missing folder, the decoding
// failure, then "Error while loading" when the file could not be read.
void ShowLoadFailures(const LoadResult& result, const std::filesystem::path& path,
                      Feedback& feedback);

// Sets the scenario's marks of packed sections the file holds (in any letter case) that the
// decode with that result did not read.
void MarkUndecodedSections(Scenario& s, const IniFile& ini, int decodeResult);

// Position of the first trigger whose name equals name without regard to case, or -1.
int TriggerIndexOf(const Scenario& s, std::string_view name);

// The whole file; false with the codec's error code (2 not found, 3 no such folder, 5 access
// denied, ...) and a readable reason when it cannot be read.
bool ReadScenarioFile(const std::filesystem::path& path, std::string& text, int& code,
                      std::string& error, uintmax_t limit = kScenarioSizeLimit);

enum CopyMode { kCopyReplace = 1, kCopyAppend = 2 };
// Copies a text file line by line with CR LF line ends. On failure shows the "Error while
// loading" box and returns false.
bool CopyTextFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                  int mode, Feedback& feedback);

}  // namespace brindle
