// Reading "init.dat" into the catalogue tables.
#include "scenario_io/catalogue_file.h"

#include <string>

#include "model/message_catalogue.h"
#include "scenario_io/ini_file.h"

namespace brindle {
namespace {

// Stands in for an entry that is not there. It holds no '*', so it splits into one field and fails
// the count wherever two or more are expected.
constexpr const char* kMissing = "Error";

// Fills the catalogue in place, table by table. A malformed entry sets failed_ and reading goes
// on, so after a failure the tables hold a mixture of read rows and rows left as they were.
// failed_ is never reset: one reader serves one Read.
class CatalogueReader {
 public:
  CatalogueReader(const IniFile& ini, Catalogue& c) : ini_(ini), c_(c) {}

  bool Read() {
    ReadPairs("JaNein", c_.YesNoTable);
    ReadTutorial();
    for (size_t k = 0; k < c_.ParamKindLabels.size(); ++k) {
      // Labels are taken whole, without splitting, so a missing one becomes the text "Error" and
      // does not fail the load.
      c_.ParamKindLabels[k] = ini_.ReadText("Parameter", std::to_string(k), kMissing);
    }
    ReadPairs("Music", c_.MusicTable);
    ReadPairs("Spieler", c_.HouseTable);
    ReadPairs("Speech", c_.SpeechTable);
    ReadPairs("SoundEffects", c_.SoundTable);
    ReadPairs("CarryOverM", c_.CarryOverTable);
    ReadGraphics();
    // Needs the rows that ReadGraphics has just stored.
    CheckGraphics();
    ReadTeamActions();
    ReadLevels();
    ReadEvents();
    ReadActions();
    ReadPairs("Terrain", c_.TerrainTable);
    ReadPairs("UCommands", c_.CommandTable);
    ReadVideos();
    ReadSpecial();
    ReadObjectTypes();
    ReadBasic();
    return !failed_;
  }

 private:
  // The fields of key k when there are exactly `count`; otherwise marks the failure.
  std::optional<std::vector<std::string>> Fields(const char* section, size_t key, size_t count) {
    // The keys of a table are plain numbers, so key 7 is looked up as "7". Too many fields fail
    // just as too few do, which means a '*' cannot be part of a text.
    auto fields = SplitFields(ini_.ReadText(section, std::to_string(key), kMissing), '*');
    if (fields.size() != count) {
      failed_ = true;
      return std::nullopt;
    }
    return fields;
  }

  // Text that is no number fails the whole load; callers only have to skip the row.
  std::optional<int32_t> Integer(const std::string& field) {
    auto value = ParseInteger(field);
    if (!value) failed_ = true;
    return value;
  }

  // A parameter kind field: a number that names no kind is malformed like text that is no number.
  std::optional<ParamKind> Kind(const std::string& field) {
    // Stays empty both when the text is no number and when the number names no kind, so one test
    // below covers the two cases.
    std::optional<ParamKind> kind;
    if (auto number = Integer(field)) kind = ParamKindFromNumber(*number);
    if (!kind) failed_ = true;
    return kind;
  }

  template <size_t N>
  void ReadPairs(const char* section, std::array<NamePair, N>& table) {
    // The array's size decides how many keys are read, 0 to N - 1; further keys in the section are
    // not looked at.
    for (size_t k = 0; k < N; ++k) {
      if (auto f = Fields(section, k, 2)) table[k] = {(*f)[0], (*f)[1]};
    }
  }

  void ReadTutorial() {
    std::vector<std::string> keys = ini_.KeyList("Tutorial");
    // Tutorial texts are checked by the number of keys in the section, not one by one: a missing
    // number among the right count of keys gives an empty text and no failure.
    if (keys.size() != c_.TutorialTexts.size()) {
      failed_ = true;
      return;
    }
    for (size_t k = 0; k < c_.TutorialTexts.size(); ++k) {
      // These keys count from 1, so the text of key "1" lands at index 0.
      c_.TutorialTexts[k] = ini_.ReadText("Tutorial", std::to_string(k + 1), "");
    }
  }

  void ReadGraphics() {
    for (size_t k = 0; k < c_.GraphicsTable.size(); ++k) {
      auto f = Fields("Graphics", k, 2);
      if (!f) continue;
      if (auto number = Integer((*f)[0])) {
        c_.GraphicsTable[k] = {static_cast<uint16_t>(*number), (*f)[1]};
      }
    }
  }

  // A table that gives every template the same number would draw any map as one template.
  void CheckGraphics() {
    // Comparing each entry with the first is enough: a single different number clears allEqual.
    const uint16_t first = c_.GraphicsTable.front().TemplateNumber;
    bool allEqual = true;
    for (const GraphicsEntry& entry : c_.GraphicsTable) {
      allEqual = allEqual && entry.TemplateNumber == first;
    }
    if (allEqual) failed_ = true;
  }

  void ReadTeamActions() {
    for (size_t k = 0; k < c_.TeamActionTable.size(); ++k) {
      auto f = Fields("TeamTypeActions", k, 2);
      if (!f) continue;
      if (auto kind = Kind((*f)[1])) c_.TeamActionTable[k] = {(*f)[0], *kind};
    }
  }

  void ReadLevels() {
    for (size_t k = 0; k < c_.LevelTable.size(); ++k) {
      auto f = Fields("LEVELS", k, 3);
      if (!f) continue;
      // Only the middle field is a number; the outer two are kept as text.
      if (auto group = Integer((*f)[1])) {
        c_.LevelTable[k] = {(*f)[0], static_cast<uint8_t>(*group), (*f)[2]};
      }
    }
  }

  void ReadEvents() {
    for (size_t k = 0; k < c_.EventTypeTable.size(); ++k) {
      auto f = Fields("TriggerEvents", k, 3);
      if (!f) continue;
      auto p1 = Kind((*f)[1]);
      auto p2 = Kind((*f)[2]);
      // The row is stored only when both kinds are valid, so it is either complete or untouched.
      // ReadActions does the same with three.
      if (p1 && p2) c_.EventTypeTable[k] = {(*f)[0], *p1, *p2};
    }
  }

  void ReadActions() {
    for (size_t k = 0; k < c_.ActionTypeTable.size(); ++k) {
      auto f = Fields("TriggerActions", k, 4);
      if (!f) continue;
      auto p1 = Kind((*f)[1]);
      auto p2 = Kind((*f)[2]);
      auto p3 = Kind((*f)[3]);
      if (p1 && p2 && p3) c_.ActionTypeTable[k] = {(*f)[0], *p1, *p2, *p3};
    }
  }

  // Videos keep field 1 as both texts; fields 2 and 3 must be present all the same.
  void ReadVideos() {
    for (size_t k = 0; k < c_.VideoTable.size(); ++k) {
      if (auto f = Fields("Videos", k, 3)) c_.VideoTable[k] = {(*f)[0], (*f)[0]};
    }
  }

  void ReadSpecial() {
    for (size_t k = 0; k < c_.SpecialTable.size(); ++k) {
      // A single field is expected, so the text is refused only if it contains a '*'.
      if (auto f = Fields("SpecialW", k, 1)) c_.SpecialTable[k] = (*f)[0];
    }
  }

  // Short or missing object entries are skipped in silence: their slot stays empty.
  void ReadObjectTypes() {
    // Indexed by the kind number, so the order must follow that of the kinds from kKindVehicle to
    // kKindAircraft.
    static constexpr std::array<const char*, 6> kSections{"",      "VEHICLE",    "INFANTRY",
                                                          "SHIPS", "STRUCTURES", "AIRCRAFT"};
    for (int kind = kKindVehicle; kind <= kKindAircraft; ++kind) {
      // Without its section a whole kind of object would vanish from every scenario.
      if (!ini_.HasSection(kSections[static_cast<size_t>(kind)])) failed_ = true;
      for (int n = 0; n < kKindCount[static_cast<size_t>(kind)]; ++n) {
        auto f = SplitFields(
            ini_.ReadText(kSections[static_cast<size_t>(kind)], std::to_string(n), kMissing), '*');
        if (f.size() < 4) continue;
        // All kinds share one table, each in its own stretch: entry n of a kind sits at the kind's
        // offset plus n, while Number below keeps n itself.
        ObjectType& t = c_.ObjectTypeTable[static_cast<size_t>(kKindOffset[kind] + n)];
        t.Kind = static_cast<uint16_t>(kind);
        t.Ident = f[0];
        t.Display = f[1];
        // A picture number that cannot be parsed becomes 0 and the entry is kept, unlike the power
        // below, which fails the load.
        t.ImageList = static_cast<uint16_t>(ParseNumber(f[2], 0));
        t.ImageIndex = static_cast<uint16_t>(ParseNumber(f[3], 0));
        t.Number = static_cast<uint16_t>(n);
        t.Power = 0;
        // The fifth field is optional: an entry of four fields has power 0.
        if (f.size() >= 5) {
          if (auto power = Integer(f[4])) t.Power = static_cast<int16_t>(*power);
        }
      }
    }
  }

  void ReadBasic() {
    for (size_t k = 0; k < c_.BasicTable.size(); ++k) {
      // The keys of this section start at 1, the table at 0.
      auto f = Fields("BASIC", k + 1, 4);
      if (!f) continue;
      auto kind = Kind((*f)[1]);
      if (!kind) continue;
      BasicEntry& e = c_.BasicTable[k];
      e.Key = (*f)[0];
      e.Kind = *kind;
      e.Help = (*f)[2];
      e.Default = (*f)[3];
    }
  }

  // Both are references, so the file and the catalogue must outlive the reader; LoadCatalogue uses
  // it within one expression.
  const IniFile& ini_;
  Catalogue& c_;
  bool failed_ = false;
};

}  // namespace

// Checks the size before parsing, then reads straight into the caller's catalogue. On a malformed
// entry the catalogue is left partly filled and should not be used.
bool LoadCatalogue(Catalogue& catalogue, const std::filesystem::path& initDat, std::string* error) {
  // The program's own file is small; anything far larger is not it.
  constexpr uintmax_t kCatalogueSizeLimit = 1u << 20;
  auto fail = [&](const char* why) {
    // The caller may pass no error string; the result is then only the return value.
    if (error) *error = initDat.string() + ": " + why;
    return false;
  };
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(initDat, ec);
  // Must come before the size test: on an error file_size returns the largest uintmax_t, which
  // would be reported as too large.
  if (ec) return fail("cannot be read");
  if (size > kCatalogueSizeLimit) return fail("is too large to be the catalogue");
  std::optional<IniFile> ini = IniFile::Load(initDat, nullptr);
  if (!ini) return fail("cannot be read");
  if (!CatalogueReader(*ini, catalogue).Read()) return fail("holds a malformed entry");
  return true;
}

namespace {

// One section's lines as (number, fields); false with the reason for a malformed line.
bool ReadTypeLines(const IniFile& ini, const char* section, size_t fields, size_t shipped,
                   std::vector<std::pair<int, std::vector<ParamKind>>>& kinds,
                   std::vector<std::string>& names, std::string* error) {
  for (const std::string& key : ini.KeyList(section)) {
    const std::string where = std::string("[") + section + "] " + key + ": ";
    const std::optional<int32_t> number = ParseInteger(key);
    // With 38 shipped types the numbers 38 to 255 are accepted. shipped is the table's present
    // size, so a table that has already been extended would refuse the numbers added before.
    if (!number || *number < static_cast<int32_t>(shipped) || *number > kTriggerTypeMax) {
      *error = where + "the number must be from " + std::to_string(shipped) + " to " +
               std::to_string(kTriggerTypeMax) + " (the shipped types cannot be changed)";
      return false;
    }
    std::vector<std::string> f = SplitFields(ini.ReadText(section, key, ""), '*');
    // fields counts the name too: 3 for an event with two kinds, 4 for an action with three.
    // LoadTriggerTypeFile indexes the kinds without checking again and relies on this test.
    if (f.size() != fields || f[0].empty()) {
      *error = where + "expected a name and " + std::to_string(fields - 1) +
               " parameter kinds separated by *";
      return false;
    }
    std::vector<ParamKind> parameterKinds;
    for (size_t i = 1; i < f.size(); ++i) {
      const std::optional<int32_t> kindNumber = ParseInteger(f[i]);
      const std::optional<ParamKind> kind =
          kindNumber ? ParamKindFromNumber(*kindNumber) : std::nullopt;
      if (!kind) {
        *error = where + "\"" + f[i] + "\" is no parameter kind";
        return false;
      }
      parameterKinds.push_back(*kind);
    }
    // kinds and names grow together, so the same index in both belongs to one line.
    kinds.emplace_back(*number, std::move(parameterKinds));
    names.push_back(f[0]);
  }
  return true;
}

}  // namespace

bool LoadTriggerTypeFile(Catalogue& catalogue, const std::filesystem::path& file,
                         std::string* error) {
  std::string ignored;
  // From here on error can be written through without a test, here and in ReadTypeLines.
  if (error == nullptr) error = &ignored;
  constexpr uintmax_t kSizeLimit = 1u << 20;
  std::error_code ec;
  // A path that cannot be examined also ends here: is_regular_file gives false on an error, and
  // file_size gives the largest value, which is above the limit.
  if (!std::filesystem::is_regular_file(file, ec) ||
      std::filesystem::file_size(file, ec) > kSizeLimit) {
    *error = file.string() + ": not a readable file of at most 1 MB";
    return false;
  }
  std::optional<IniFile> ini = IniFile::Load(file, nullptr);
  if (!ini) {
    *error = file.string() + ": cannot be read";
    return false;
  }
  std::vector<std::pair<int, std::vector<ParamKind>>> events, actions;
  std::vector<std::string> eventNames, actionNames;
  // Both sections are parsed into local lists before any table is touched. That keeps the
  // catalogue unchanged when the second section turns out to be malformed.
  if (!ReadTypeLines(*ini, "TriggerEvents", 3, catalogue.EventTypeTable.size(), events, eventNames,
                     error) ||
      !ReadTypeLines(*ini, "TriggerActions", 4, catalogue.ActionTypeTable.size(), actions,
                     actionNames, error)) {
    *error = file.string() + ": " + *error;
    return false;
  }
  // Extends a table until number is a valid index. With 38 entries and number 40 it adds 38, 39
  // and 40; the caller then overwrites 40, and the other two remain as gaps unless the file names
  // them as well.
  auto grow = [](auto& table, int number) {
    using Entry = typename std::decay_t<decltype(table)>::value_type;
    while (static_cast<int>(table.size()) <= number) {
      Entry gap;
      // The size before the push is the index the new entry will get.
      gap.Name = "Unknown (" + std::to_string(table.size()) + ")";
      table.push_back(std::move(gap));
    }
  };
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& [number, kinds] = events[i];
    // Must precede the assignment, which indexes the table directly. A number already covered adds
    // nothing, so the lines may come in any order.
    grow(catalogue.EventTypeTable, number);
    catalogue.EventTypeTable[static_cast<size_t>(number)] = {eventNames[i], kinds[0], kinds[1]};
  }
  for (size_t i = 0; i < actions.size(); ++i) {
    const auto& [number, kinds] = actions[i];
    grow(catalogue.ActionTypeTable, number);
    catalogue.ActionTypeTable[static_cast<size_t>(number)] = {actionNames[i], kinds[0], kinds[1],
                                                              kinds[2]};
  }
  catalogue.ExtraTypesFile = file.string();
  catalogue.ExtraTypesRead = true;
  // These count the lines of the file, not the gaps filled in between.
  catalogue.ExtraEvents = static_cast<int>(events.size());
  catalogue.ExtraActions = static_cast<int>(actions.size());
  return true;
}

DisplayOptions ReadDisplayOptions(const std::filesystem::path& optionsFile) {
  DisplayOptions o;
  std::optional<IniFile> ini = IniFile::Load(optionsFile, nullptr);
  if (!ini) return o;
  auto colour = [&](const char* key, uint32_t fallback) {
    // The colour passes through a signed integer and back without losing bits: 0xFF000000 becomes
    // -16777216 and returns as 0xFF000000.
    return static_cast<uint32_t>(ini->ReadInteger("OPTIONS", key, static_cast<int32_t>(fallback)));
  };
  // A missing key counts as 1, so the option is on; any number other than 0 turns it on.
  o.OptionBackground = ini->ReadInteger("OPTIONS", "Hintergrund", 1) != 0;
  o.OptionUnits = ini->ReadInteger("OPTIONS", "Einheiten", 1) != 0;
  o.WaypointColour = colour("WaypointColor", o.WaypointColour);
  o.CellTriggerColour = colour("CellTriggerColor", o.CellTriggerColour);
  return o;
}

// Looks for init.dat in the working folder, then beside the executable, then in the installed data
// folder, and takes the first that has it.
std::filesystem::path ProgramDirFor(const std::filesystem::path& executable) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  if (!ec && fs::is_regular_file(current / "init.dat", ec)) return current / "";
  // argv[0] may be a bare name found on PATH; the kernel knows the real file.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Used where the link cannot be read, for example without /proc; a relative path is then
  // resolved against the working folder.
  if (ec || exe.empty()) exe = fs::weakly_canonical(fs::absolute(executable, ec), ec);
  const fs::path dir = exe.parent_path();
  // A build tree has init.dat beside the executable; an installed program has it in
  // PREFIX/share/brindlewood beside PREFIX/bin.
  if (!fs::is_regular_file(dir / "init.dat", ec)) {
    // An executable in /usr/local/bin leads to a folder under /usr/local/share.
    const fs::path installed = dir.parent_path() / "share" / "brindlewood";
    if (fs::is_regular_file(installed / "init.dat", ec)) return installed / "";
  }
  // Returned even when no init.dat was found, so the failure shows up when the file is loaded.
  return dir / "";  // trailing separator
}

// Compares the path's last two names only and does not look at the disk.
bool IsInstalledDataDir(const std::filesystem::path& dir) {
  std::filesystem::path d = dir.lexically_normal();
  // A path with a trailing separator, as ProgramDirFor returns it, has an empty filename; its
  // parent is the same folder without the separator.
  if (d.filename().empty()) d = d.parent_path();
  return d.filename() == "brindlewood" && d.parent_path().filename() == "share";
}

}  // namespace brindle
