/*
 * Changes the scenario's lists, keyed values and grids, and records each change in an EditStep as
 * a pair of functions, one to undo and one to redo. The change itself is made at once; the pair
 * runs only later. The small templates at the top do this for one record or one key, and the
 * public operations combine them, adding the fixes that a moved or renamed record needs elsewhere.
 * List positions in the pairs hold only for the state they were recorded in, so a step must be
 * undone last change first and redone first change first.
 */
#include "model/scenario_edits.h"

#include <memory>
#include <stdexcept>

#include "model/object_line.h"
#include "model/text_rules.h"
#include "model/trigger_edits.h"

namespace brindle {
namespace {

// A pointer to member instead of a reference to the list, so that the recorded functions work on
// whatever Scenario they are handed.
template <class T>
using ListMember = ObjectList<T> Scenario::*;

// Positions count from 0 and count itself is already outside, so with an empty list every position
// throws.
void CheckPosition(int position, int count, const char* what) {
  if (position < 0 || position >= count) throw std::out_of_range(what);
}

// Unlike the other record operations this one accepts position == Count(), which appends. The
// record is marked edited before it is captured, so a redo inserts it marked as well.
template <class T>
int InsertRecord(Scenario& s, EditStep& step, ListMember<T> list, int position, T record) {
  if (position < 0 || position > (s.*list).Count()) throw std::out_of_range("insert position");
  record.FileText.Edited = true;
  (s.*list).Insert(position, record);
  step.Add([list, position](Scenario& t) { (t.*list).Delete(position); },
           [list, position, record](Scenario& t) { (t.*list).Insert(position, record); });
  return position;
}

// markEdited false: the record's line as read still says the same (a reference by name whose
// list position moved).
template <class T>
void ReplaceRecord(Scenario& s, EditStep& step, ListMember<T> list, int position, T record,
                   bool markEdited = true) {
  CheckPosition(position, (s.*list).Count(), "record position");
  if (markEdited) record.FileText.Edited = true;
  // The whole old record is kept, with its Edited mark, so an undo also brings back the state in
  // which its line as read still counted.
  T old = (s.*list).Items(position);
  (s.*list).Items(position) = record;
  step.Add([list, position, old](Scenario& t) { (t.*list).Items(position) = old; },
           [list, position, record](Scenario& t) { (t.*list).Items(position) = record; });
}

// The deleted record is captured by value and goes back to the same position on undo. References
// to it or to later positions are not touched here; the caller has to fix them.
template <class T>
void DeleteRecord(Scenario& s, EditStep& step, ListMember<T> list, int position) {
  CheckPosition(position, (s.*list).Count(), "record position");
  T old = (s.*list).Items(position);
  (s.*list).Delete(position);
  step.Add([list, position, old](Scenario& t) { (t.*list).Insert(position, old); },
           [list, position](Scenario& t) { (t.*list).Delete(position); });
}

// What a reference to position becomes when that position is deleted: none for the deleted one,
// one less for those after it.
bool Renumber(int32_t& reference, int deleted) {
  // With 3 deleted, a reference 3 becomes -1, 5 becomes 4 and 1 stays. A reference that is already
  // -1 is below every valid position and stays too. The result tells whether the number changed.
  if (reference == deleted) {
    reference = -1;
    return true;
  }
  if (reference > deleted) {
    --reference;
    return true;
  }
  return false;
}

// How much of a record a fix touched: Position changes the stored number but leaves the Edited
// mark as it was, Text also sets the mark.
enum class Fixed { Nothing, Position, Text };

// fix changes a copy of each record and tells what it changed: a position the line as read
// still names by name, or the text the line must say (written in the writer's format then).
template <class T, class Fix>
void FixReferences(Scenario& s, EditStep& step, ListMember<T> list, Fix fix) {
  // Replacing keeps the list's length, so the positions hold throughout the loop. Each changed
  // record adds its own undo and redo pair to the step, and untouched records add none.
  for (int i = 0; i < (s.*list).Count(); ++i) {
    T record = (s.*list).Items(i);
    Fixed what = fix(record);
    if (what != Fixed::Nothing) {
      ReplaceRecord(s, step, list, i, std::move(record), what == Fixed::Text);
    }
  }
}

// For references whose line holds the number itself or must show a new name: any change means the
// line has to be written again.
Fixed TextIf(bool changed) { return changed ? Fixed::Text : Fixed::Nothing; }

// A reference by name to the trigger at deleted or after it.
template <class Field>
Fixed RenumberByName(Field& field, int deleted) {
  // Must be read before the field is overwritten. With trigger 2 deleted, a field 2 becomes -1 and
  // its line must say so, while a field 4 becomes 3 and its line still names the right trigger.
  bool wasDeleted = field == deleted;
  // Renumber needs an int32_t to refer to, so the value takes a detour through one whatever the
  // field's own type is.
  int32_t value = field;
  if (!Renumber(value, deleted)) return Fixed::Nothing;
  field = static_cast<Field>(value);
  return wasDeleted ? Fixed::Text : Fixed::Position;
}

// Renumbers those parameters for which names answers true, given event or action, the type and the
// parameter number from 1. An event has two parameters to ask about, an action three. With an
// empty names function nothing is known about the parameters, so they all stay as they are.
bool RenumberParams(Trigger& t, int deleted, const std::function<bool(bool, int, int)>& names) {
  if (!names) return false;
  bool changed = false;
  auto event = [&](TriggerEvent& e) {
    // The |= does not short-circuit, so each parameter is renumbered even when an earlier one has
    // already changed.
    if (names(true, e.Type, 1)) changed |= Renumber(e.Param1, deleted);
    if (names(true, e.Type, 2)) changed |= Renumber(e.Param2, deleted);
  };
  auto action = [&](TriggerAction& a) {
    if (names(false, a.Type, 1)) changed |= Renumber(a.Param1, deleted);
    if (names(false, a.Type, 2)) changed |= Renumber(a.Param2, deleted);
    if (names(false, a.Type, 3)) changed |= Renumber(a.Param3, deleted);
  };
  event(t.Event1);
  event(t.Event2);
  action(t.Action1);
  action(t.Action2);
  return changed;
}

bool RenameKeptTrigger(KeptEntry& entry, std::string_view section, std::string_view from,
                       std::string_view to) {
  // The entry is replaced only when its trigger field named from; otherwise its text stays exactly
  // as it was, comment included.
  std::optional<std::string> renamed = RenameObjectLineTrigger(entry.Line, section, from, to);
  if (!renamed) return false;
  entry.Line = std::move(*renamed);
  return true;
}

// Applies rename to every kept object entry as one change of the step.
void RenameKeptTriggers(Scenario& s, EditStep& step, std::string_view from, std::string_view to) {
  // An empty name or "None" stands for no trigger. Going on with either would give the new name to
  // entries that have no trigger at all.
  if (from.empty() || EqualsNoCase(from, "None")) return;
  for (const std::string& section : KeptObjectSections()) {
    auto it = s.FileSections.find(section);
    if (it == s.FileSections.end()) continue;
    // The renaming is done on a copy, and the section is written only if an entry changed. Undo
    // and redo then swap in the whole list, so no positions need to be remembered.
    std::vector<KeptEntry> before = it->second.KeptEntries;
    std::vector<KeptEntry> after = before;
    bool changed = false;
    for (KeptEntry& e : after) changed |= RenameKeptTrigger(e, section, from, to);
    if (!changed) continue;
    it->second.KeptEntries = after;
    step.Add([section, before](Scenario& t) { t.FileSections[section].KeptEntries = before; },
             [section, after](Scenario& t) { t.FileSections[section].KeptEntries = after; });
  }
}

// Marks no key as edited, so it suits only values whose keys the caller marks in another way.
template <class Value>
void SetValue(Scenario& s, EditStep& step, Value Scenario::*member, Value value) {
  Value old = s.*member;
  s.*member = value;
  step.Add([member, old](Scenario& t) { t.*member = old; },
           [member, value](Scenario& t) { t.*member = value; });
}

// Sets the value through apply and marks the section's key edited, as one change.
void SetKeyed(Scenario& s, EditStep& step, const std::string& section, const std::string& key,
              std::function<void(Scenario&)> apply, std::function<void(Scenario&)> restore) {
  // Indexing makes the section and key when the file had none. An undo then puts back the blank
  // mark, but the entry itself stays.
  KeyLine& mark = s.FileSections[section].Keys[key];
  KeyLine oldMark = mark;
  mark.Edited = true;
  apply(s);
  // Both functions look the key up again by name, so neither depends on a reference into the
  // sections that later edits could invalidate.
  step.Add(
      [section, key, oldMark, restore](Scenario& t) {
        restore(t);
        t.FileSections[section].Keys[key] = oldMark;
      },
      [section, key, apply](Scenario& t) {
        apply(t);
        t.FileSections[section].Keys[key].Edited = true;
      });
}

// The field argument finds the value in a given Scenario, so one accessor serves the change, the
// undo and the redo. Callers have to spell out the Field type, because it cannot be deduced from a
// lambda passed as std::function.
template <class Field>
void SetKeyedField(Scenario& s, EditStep& step, const std::string& section, const std::string& key,
                   std::function<Field&(Scenario&)> field, Field value) {
  Field old = field(s);
  SetKeyed(
      s, step, section, key, [field, value](Scenario& t) { field(t) = value; },
      [field, old](Scenario& t) { field(t) = old; });
}

// The [Base] count follows its entries: an edit that adds or removes one marks it.
void MarkBaseCount(Scenario& s, EditStep& step) {
  KeyLine& mark = s.FileSections["Base"].Keys["Count"];
  // Only the first such edit is recorded. That is why the undo can simply set false: a pair exists
  // only where the mark was false before.
  if (mark.Edited) return;
  mark.Edited = true;
  step.Add([](Scenario& t) { t.FileSections["Base"].Keys["Count"].Edited = false; },
           [](Scenario& t) { t.FileSections["Base"].Keys["Count"].Edited = true; });
}

// The flag alone is not enough: a unit of another kind with IsBase set does not count as a base
// entry.
bool InBase(const PlacedObject& u) { return u.Kind == kKindStructure && u.IsBase; }

}  // namespace

// The functions keep a reference to the catalogue, so it has to outlive the returned object.
ParamReferences ParamReferencesOf(const Catalogue& c) {
  ParamReferences refs;
  refs.NamesTrigger = [&c](bool isEvent, int type, int parameter) {
    return TriggerParamKind(c, isEvent, type, parameter) == ParamKind::Trigger;
  };
  refs.NamesTeam = [&c](bool isEvent, int type, int parameter) {
    return TriggerParamKind(c, isEvent, type, parameter) == ParamKind::TeamType;
  };
  return refs;
}

std::vector<std::string> KeptObjectSections() {
  return {"UNITS", "INFANTRY", "SHIPS", "STRUCTURES", "Base"};
}

int InsertUnit(Scenario& s, EditStep& step, int position, PlacedObject unit) {
  // Read now, because the unit is moved away in the next line.
  bool base = InBase(unit);
  InsertRecord(s, step, &Scenario::UnitList, position, std::move(unit));
  if (base) MarkBaseCount(s, step);
  return position;
}
void ReplaceUnit(Scenario& s, EditStep& step, int position, PlacedObject unit) {
  CheckPosition(position, s.UnitList.Count(), "unit position");
  // True when the unit enters or leaves the base. It compares with the record still in the list,
  // so it must come before the replacement. A base structure replaced by another leaves the count
  // unmarked.
  bool moves = InBase(unit) != InBase(s.UnitList.Items(position));
  ReplaceRecord(s, step, &Scenario::UnitList, position, std::move(unit));
  if (moves) MarkBaseCount(s, step);
}
void DeleteUnit(Scenario& s, EditStep& step, int position) {
  CheckPosition(position, s.UnitList.Count(), "unit position");
  // Has to be known before the record is gone.
  bool base = InBase(s.UnitList.Items(position));
  DeleteRecord(s, step, &Scenario::UnitList, position);
  if (base) MarkBaseCount(s, step);
}

int InsertCellTrigger(Scenario& s, EditStep& step, int position, CellTrigger cellTrigger) {
  return InsertRecord(s, step, &Scenario::CellTriggerList, position, std::move(cellTrigger));
}
void ReplaceCellTrigger(Scenario& s, EditStep& step, int position, CellTrigger cellTrigger) {
  ReplaceRecord(s, step, &Scenario::CellTriggerList, position, std::move(cellTrigger));
}
void DeleteCellTrigger(Scenario& s, EditStep& step, int position) {
  DeleteRecord(s, step, &Scenario::CellTriggerList, position);
}

int InsertTeam(Scenario& s, EditStep& step, int position, TeamType team) {
  return InsertRecord(s, step, &Scenario::TeamList, position, std::move(team));
}
void ReplaceTeam(Scenario& s, EditStep& step, int position, TeamType team) {
  ReplaceRecord(s, step, &Scenario::TeamList, position, std::move(team));
}
void DeleteTeam(Scenario& s, EditStep& step, int position, const ParamReferences& refs) {
  CheckPosition(position, s.TeamList.Count(), "team position");
  DeleteRecord(s, step, &Scenario::TeamList, position);
  // The parameters hold team numbers, so those after the deleted one change as well. With the
  // default empty refs no parameter is touched.
  FixReferences(s, step, &Scenario::TriggerList,
                [&](Trigger& t) { return TextIf(RenumberParams(t, position, refs.NamesTeam)); });
}

int InsertTrigger(Scenario& s, EditStep& step, int position, Trigger trigger) {
  return InsertRecord(s, step, &Scenario::TriggerList, position, std::move(trigger));
}

void ReplaceTrigger(Scenario& s, EditStep& step, int position, Trigger trigger) {
  CheckPosition(position, s.TriggerList.Count(), "trigger position");
  // Both names are copied first: the next call overwrites the old record and moves the new one
  // away.
  std::string oldName = s.TriggerList.Items(position).Name;
  std::string newName = trigger.Name;
  ReplaceRecord(s, step, &Scenario::TriggerList, position, std::move(trigger));
  // The comparison minds case, so a change from "abc" to "ABC" also has the lines written again.
  // Team types and trigger parameters need nothing here, since they hold the number, which stays
  // the same.
  if (oldName == newName) return;
  // Unedited lines name the trigger as read; written again, they name the new name.
  FixReferences(s, step, &Scenario::UnitList,
                [&](PlacedObject& u) { return TextIf(u.Trigger == position); });
  // The function changes no number, as the trigger keeps its position; answering Text is enough to
  // mark the record edited.
  FixReferences(s, step, &Scenario::CellTriggerList,
                [&](CellTrigger& c) { return TextIf(c.Trigger == position); });
  RenameKeptTriggers(s, step, oldName, newName);
}

void DeleteTrigger(Scenario& s, EditStep& step, int position, const ParamReferences& refs) {
  CheckPosition(position, s.TriggerList.Count(), "trigger position");
  // Kept for the last call, which needs the name after the record is gone.
  std::string name = s.TriggerList.Items(position).Name;
  // Comes before the fixes, so that the pass over TriggerList below meets only the remaining
  // triggers, already at their new positions.
  DeleteRecord(s, step, &Scenario::TriggerList, position);
  // Lines that name a later trigger by name stay right; only the deleted one's become none.
  FixReferences(s, step, &Scenario::UnitList,
                [&](PlacedObject& u) { return RenumberByName(u.Trigger, position); });
  // The cell trigger itself stays in its list, with -1 in place of the deleted trigger.
  FixReferences(s, step, &Scenario::CellTriggerList,
                [&](CellTrigger& c) { return RenumberByName(c.Trigger, position); });
  // Team types and trigger parameters store numbers, so every later one changes too.
  FixReferences(s, step, &Scenario::TeamList,
                [&](TeamType& t) { return TextIf(Renumber(t.Trigger, position)); });
  // With trigger 4 deleted, a parameter 4 becomes -1 and 6 becomes 5, also in triggers that stand
  // before the deleted one.
  FixReferences(s, step, &Scenario::TriggerList,
                [&](Trigger& t) { return TextIf(RenumberParams(t, position, refs.NamesTrigger)); });
  // Kept entries are plain text that names its trigger, so later triggers need no change here.
  RenameKeptTriggers(s, step, name, "None");
}

void DeleteKeptEntry(Scenario& s, EditStep& step, const std::string& section, int position) {
  auto it = s.FileSections.find(section);
  // A missing section counts as having no entries, so the check throws before the iterator is
  // used.
  int count = it == s.FileSections.end() ? 0 : static_cast<int>(it->second.KeptEntries.size());
  CheckPosition(position, count, "kept entry position");
  // The section is known to exist by now, so the indexing inside adds none and the iterator stays
  // valid.
  if (section == "Base") MarkBaseCount(s, step);
  auto& entries = it->second.KeptEntries;
  KeptEntry old = entries[static_cast<size_t>(position)];
  entries.erase(entries.begin() + position);
  step.Add(
      [section, position, old](Scenario& t) {
        auto& e = t.FileSections[section].KeptEntries;
        e.insert(e.begin() + position, old);
      },
      [section, position](Scenario& t) {
        auto& e = t.FileSections[section].KeptEntries;
        e.erase(e.begin() + position);
      });
}

void DeleteAllUnitsEdit(Scenario& s, EditStep& step) {
  // From the last to the first, so a deletion never shifts the ones still to come. On undo the
  // records return from position 0 upward, each to a position that exists by then.
  for (int i = s.UnitList.Count() - 1; i >= 0; --i) DeleteUnit(s, step, i);
  for (const std::string& section : KeptObjectSections()) {
    auto it = s.FileSections.find(section);
    if (it == s.FileSections.end()) continue;
    for (int i = static_cast<int>(it->second.KeptEntries.size()) - 1; i >= 0; --i) {
      DeleteKeptEntry(s, step, section, i);
    }
  }
}

void DeleteAllCellTriggersEdit(Scenario& s, EditStep& step) {
  for (int i = s.CellTriggerList.Count() - 1; i >= 0; --i) DeleteCellTrigger(s, step, i);
}

void DeleteAllTeamsEdit(Scenario& s, EditStep& step, const ParamReferences& refs) {
  // Going down from the end, no team stands after the deleted one, so each pass only clears the
  // parameters that name it and has none to move down.
  for (int i = s.TeamList.Count() - 1; i >= 0; --i) DeleteTeam(s, step, i, refs);
}

void DeleteAllTriggersEdit(Scenario& s, EditStep& step, const ParamReferences& refs) {
  // The same order as for the teams. The references are cleared trigger by trigger, and the kept
  // entries that name one end up with "None".
  for (int i = s.TriggerList.Count() - 1; i >= 0; --i) DeleteTrigger(s, step, i, refs);
}

void DeleteAllWaypointsEdit(Scenario& s, EditStep& step) {
  for (int n = 0; n < kWaypointCount; ++n) {
    // Waypoints already at -1 are passed over, because SetWaypoint would mark their keys edited
    // even without a change.
    if (s.Waypoints[static_cast<size_t>(n)] >= 0) SetWaypoint(s, step, n, -1);
  }
}

void SetWaypoint(Scenario& s, EditStep& step, int number, int16_t cell) {
  CheckPosition(number, kWaypointCount, "waypoint number");
  SetKeyedField<int16_t>(
      s, step, "Waypoints", std::to_string(number),
      [number](Scenario& t) -> int16_t& { return t.Waypoints[static_cast<size_t>(number)]; }, cell);
}

void SetCountryValue(Scenario& s, EditStep& step, const Catalogue& c, int country,
                     CountryField field, const CountryValues& values) {
  CheckPosition(country, kCountryCount, "country");
  auto i = static_cast<size_t>(country);
  // The whole country is kept although one field changes. Undone in order, its other fields hold
  // the same values at that point, so putting all of them back does no harm.
  CountryValues old = s.Countries[i];
  SetKeyed(
      s, step, c.HouseTable[i].Ident, std::string(KeyOf(field)),
      [i, field, values](Scenario& t) { CopyField(field, t.Countries[i], values); },
      [i, old](Scenario& t) { t.Countries[i] = old; });
}

void SetMapValue(Scenario& s, EditStep& step, MapField field, const MapSettings& info) {
  const MapKey& key = KeyOf(field);
  MapSettings old = s.MapInfo;
  PixelOrigin oldOrigin = s.MapOrigin;
  SetKeyed(
      s, step, std::string(key.Section), std::string(key.Key),
      [field, info](Scenario& t) {
        CopyField(field, t.MapInfo, info);
        // The origin follows from the rectangle and must be worked out after the field is copied:
        // X 10 and Y 4 give 10 and 4 times kCellPixels. This happens for every field, so the old
        // origin is kept separately for the undo.
        t.MapOrigin = {t.MapInfo.X * kCellPixels, t.MapInfo.Y * kCellPixels};
      },
      [old, oldOrigin](Scenario& t) {
        t.MapInfo = old;
        t.MapOrigin = oldOrigin;
      });
}

void SetBasicValue(Scenario& s, EditStep& step, const Catalogue& c, int index, std::string value) {
  CheckPosition(index, kBasicValueCount, "basic value");
  const std::string& key = c.BasicTable[static_cast<size_t>(index)].Key;
  // A value without a key name in the catalogue goes under its index, so index 12 gets the key
  // "12".
  SetKeyedField<std::string>(
      s, step, "Basic", key.empty() ? std::to_string(index) : key,
      [index](Scenario& t) -> std::string& { return t.BasicValues[static_cast<size_t>(index)]; },
      std::move(value));
}

void SetBriefing(Scenario& s, EditStep& step, int number, std::string text) {
  // Numbers start at 1 and include kBriefingCount. The number is both the key and the index into
  // Briefings, so element 0 is never set here.
  if (number < 1 || number > kBriefingCount) throw std::out_of_range("briefing number");
  SetKeyedField<std::string>(
      s, step, "Briefing", std::to_string(number),
      [number](Scenario& t) -> std::string& { return t.Briefings[static_cast<size_t>(number)]; },
      std::move(text));
}

void SetCustomBriefings(Scenario& s, EditStep& step, const std::vector<std::string>& texts) {
  if (texts.size() > static_cast<size_t>(kCustomBriefingMax)) {
    throw std::out_of_range("custom briefing count");
  }
  // The count has no key marked for it; the loop below marks the text keys instead.
  SetValue(s, step, &Scenario::CustomBriefingCount, static_cast<int32_t>(texts.size()));
  // Runs over all possible texts, not just the given ones, so that old texts past the new end are
  // emptied. With two texts, keys 1 and 2 take texts[0] and texts[1], and key 3 onward becomes
  // empty.
  for (int k = 1; k <= kCustomBriefingMax; ++k) {
    std::string text = k <= static_cast<int>(texts.size()) ? texts[static_cast<size_t>(k - 1)] : "";
    SetKeyedField<std::string>(
        s, step, "SelfBriefings", std::to_string(k),
        [k](Scenario& t) -> std::string& { return t.CustomBriefings[static_cast<size_t>(k)]; },
        std::move(text));
  }
}

void SetBaseOwner(Scenario& s, EditStep& step, uint16_t house) {
  SetKeyedField<uint16_t>(
      s, step, "Base", "Player", [](Scenario& t) -> uint16_t& { return t.BaseOwner; }, house);
}

void SetCells(Scenario& s, EditStep& step, const std::vector<CellChange>& changes) {
  std::vector<CellChange> before;
  before.reserve(changes.size());
  for (const CellChange& c : changes) {
    CheckPosition(c.Cell, kGridCells - 1, "cell");
    auto i = static_cast<size_t>(c.Cell);
    // The old contents are collected before anything is written. If a cell is listed twice, both
    // entries hold its original contents, so the undo restores it in any order, while on apply the
    // later entry wins.
    before.push_back({c.Cell, s.CellGrid[i], s.OverlayGrid[i]});
  }
  // Kept so that an undo back to unedited grids also makes them count as unedited again.
  bool oldCells = s.CellGridEdited;
  bool oldOverlays = s.OverlayGridEdited;
  auto apply = [](Scenario& t, const std::vector<CellChange>& list) {
    for (const CellChange& c : list) {
      auto i = static_cast<size_t>(c.Cell);
      t.CellGrid[i] = c.Value;
      t.OverlayGrid[i] = c.Overlay;
    }
  };
  apply(s, changes);
  s.CellGridEdited = s.OverlayGridEdited = true;
  step.Add(
      [apply, before, oldCells, oldOverlays](Scenario& t) {
        apply(t, before);
        t.CellGridEdited = oldCells;
        t.OverlayGridEdited = oldOverlays;
      },
      [apply, changes](Scenario& t) {
        apply(t, changes);
        t.CellGridEdited = t.OverlayGridEdited = true;
      });
}

void ImportPackedMap(Scenario& s, EditStep& step, ImportedMap map) {
  // The grids trade places together with their packed lines and the values beside them, so the two
  // sides never mix data of different maps.
  auto swap = [](Scenario& t, ImportedMap& m) {
    std::swap(t.CellGrid, m.CellGrid);
    std::swap(t.OverlayGrid, m.OverlayGrid);
    std::swap(t.ImportedMapPack, m.MapPack);
    std::swap(t.ImportedOverlayPack, m.OverlayPack);
    std::swap(t.MapPackBytes, m.MapPackBytes);
    std::swap(t.OverlayPackBytes, m.OverlayPackBytes);
    std::swap(t.MapPackUndecoded, m.MapPackUndecoded);
    std::swap(t.OverlayPackUndecoded, m.OverlayPackUndecoded);
  };
  // One shared copy holds whichever state is not in the scenario.
  auto other = std::make_shared<ImportedMap>(std::move(map));
  // The old grids go back as they were; keep whether they were edited as well.
  bool oldCells = s.CellGridEdited;
  bool oldOverlays = s.OverlayGridEdited;
  swap(s, *other);
  // The packed lines came in along with the grids, so the next save can write them as they are; an
  // edited grid would be encoded anew.
  s.CellGridEdited = s.OverlayGridEdited = false;
  step.Add(
      [swap, other, oldCells, oldOverlays](Scenario& t) {
        swap(t, *other);
        t.CellGridEdited = oldCells;
        t.OverlayGridEdited = oldOverlays;
      },
      [swap, other](Scenario& t) {
        swap(t, *other);
        t.CellGridEdited = t.OverlayGridEdited = false;
      });
}

}  // namespace brindle
