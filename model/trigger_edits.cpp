/*
 * Counts what refers to a trigger or team, and deletes one while keeping the numbers in team
 * actions right. References are list positions held in records, event and action parameters and
 * team action values, plus trigger names inside kept lines. Whether a parameter or value is a
 * reference depends on its type, so every such number is first classified through the catalogue
 * tables. The single counts serve one position, while the vector versions fill the counts for a
 * whole list in shared passes.
 */
#include "model/trigger_edits.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/object_line.h"
#include "model/scenario_edits.h"
#include "model/text_rules.h"

namespace brindle {
namespace {

// Team action values name records by number, so every later one changes too.
void RenumberTeamActions(Scenario& s, EditStep& step, const Catalogue& c, ParamKind kind,
                         int deleted) {
  // Compares against the position the record had before deletion, so it must run exactly once for
  // each deletion. With 3 deleted, a value of 3 becomes -1, 5 becomes 4 and 2 stays.
  for (int i = 0; i < s.TeamList.Count(); ++i) {
    // Works on a copy, so that the change reaches the scenario through ReplaceTeam together with
    // the step, and only for teams that did change.
    TeamType team = s.TeamList.Items(i);
    bool changed = false;
    // Entries start at 1, and the second bound keeps a larger ActionCount from running past the
    // arrays.
    for (int j = 1; j <= team.ActionCount && j <= kTeamEntryMax; ++j) {
      auto at = static_cast<size_t>(j);
      // Values of other kinds are not positions in this list and must keep their number.
      if (TeamActionKind(c, team.ActionTypes[at]) != kind) continue;
      int32_t& value = team.ActionValues[at];
      if (value == deleted) {
        value = -1;
        changed = true;
      } else if (value > deleted) {
        --value;
        changed = true;
      }
    }
    if (changed) ReplaceTeam(s, step, i, std::move(team));
  }
}

// Counts entries, not teams: a team whose actions name the position twice adds two.
int TeamActionsNaming(const Scenario& s, const Catalogue& c, ParamKind kind, int position) {
  int count = 0;
  for (int i = 0; i < s.TeamList.Count(); ++i) {
    const TeamType& team = s.TeamList.Items(i);
    for (int j = 1; j <= team.ActionCount && j <= kTeamEntryMax; ++j) {
      auto at = static_cast<size_t>(j);
      if (TeamActionKind(c, team.ActionTypes[at]) == kind && team.ActionValues[at] == position) {
        ++count;
      }
    }
  }
  return count;
}

namespace {
// Calls visit(isEvent, type, parameter, value) for every parameter of every trigger's events
// and actions.
template <typename Visit>
void ForEachTriggerParam(const Scenario& s, Visit&& visit) {
  // Hands over unset and non-reference parameters too; the visitor decides by type and value what
  // counts.
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    const Trigger& t = s.TriggerList.Items(i);
    for (const TriggerEvent* e : {&t.Event1, &t.Event2}) {
      visit(true, e->Type, 1, e->Param1);
      visit(true, e->Type, 2, e->Param2);
    }
    for (const TriggerAction* a : {&t.Action1, &t.Action2}) {
      visit(false, a->Type, 1, a->Param1);
      visit(false, a->Type, 2, a->Param2);
      visit(false, a->Type, 3, a->Param3);
    }
  }
}
}  // namespace

int TriggerParamsNaming(const Scenario& s, const Catalogue& c, ParamKind kind, int position) {
  int count = 0;
  auto check = [&](bool isEvent, int type, int parameter, int32_t value) {
    // The same number can mean different things under different types, so a match needs both the
    // value and the kind.
    if (value == position && TriggerParamKind(c, isEvent, type, parameter) == kind) ++count;
  };
  ForEachTriggerParam(s, check);
  return count;
}

int KeptEntriesNaming(const Scenario& s, std::string_view name) {
  // Such a name identifies no trigger, so lines carrying it must not count as references.
  if (name.empty() || EqualsNoCase(name, "None")) return 0;
  int count = 0;
  for (const std::string& section : KeptObjectSections()) {
    auto it = s.FileSections.find(section);
    if (it == s.FileSections.end()) continue;
    // Kept entries hold the trigger as text, so they are matched by name and not by position.
    for (const KeptEntry& e : it->second.KeptEntries) {
      count += EqualsNoCase(ObjectLineTrigger(e.Line, section), name);
    }
  }
  return count;
}

// Adds one to counts[value] for every parameter of that kind naming a record in range.
void CountTriggerParams(const Scenario& s, const Catalogue& c, ParamKind kind,
                        std::vector<int>& counts) {
  auto check = [&](bool isEvent, int type, int parameter, int32_t value) {
    // The size of counts sets the valid range, so -1 and numbers past the end of the list are
    // skipped before they could index it.
    if (value < 0 || value >= static_cast<int32_t>(counts.size())) return;
    if (TriggerParamKind(c, isEvent, type, parameter) == kind) ++counts[static_cast<size_t>(value)];
  };
  ForEachTriggerParam(s, check);
}

void CountTeamActions(const Scenario& s, const Catalogue& c, ParamKind kind,
                      std::vector<int>& counts) {
  for (int i = 0; i < s.TeamList.Count(); ++i) {
    const TeamType& team = s.TeamList.Items(i);
    for (int j = 1; j <= team.ActionCount && j <= kTeamEntryMax; ++j) {
      auto at = static_cast<size_t>(j);
      const int32_t value = team.ActionValues[at];
      if (value < 0 || value >= static_cast<int32_t>(counts.size())) continue;
      if (TeamActionKind(c, team.ActionTypes[at]) == kind) ++counts[static_cast<size_t>(value)];
    }
  }
}

}  // namespace

// Gives for each position the same number as TriggerReferenceCount, but goes through the records
// once instead of once for each trigger.
std::vector<int> TriggerReferenceCounts(const Scenario& s, const Catalogue& c) {
  std::vector<int> counts(static_cast<size_t>(std::max(0, s.TriggerList.Count())), 0);
  auto add = [&counts](int value) {
    if (value >= 0 && value < static_cast<int>(counts.size())) ++counts[static_cast<size_t>(value)];
  };
  for (int i = 0; i < s.UnitList.Count(); ++i) add(s.UnitList.Items(i).Trigger);
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) add(s.CellTriggerList.Items(i).Trigger);
  for (int i = 0; i < s.TeamList.Count(); ++i) add(s.TeamList.Items(i).Trigger);
  CountTriggerParams(s, c, ParamKind::Trigger, counts);
  CountTeamActions(s, c, ParamKind::Trigger, counts);
  // Kept lines name triggers by name, without regard to case: each names every trigger so
  // spelled.
  std::unordered_map<std::string, std::vector<int>> byName;
  // Lowered names are the keys, and a key can hold several positions: with triggers named abc and
  // ABC, one kept line naming Abc adds one to both.
  for (int i = 0; i < s.TriggerList.Count(); ++i) {
    const std::string& name = s.TriggerList.Items(i).Name;
    if (name.empty() || EqualsNoCase(name, "None")) continue;
    byName[LowerAscii(name)].push_back(i);
  }
  // Without a usable name no kept line can match, so parsing them is skipped.
  if (byName.empty()) return counts;
  for (const std::string& section : KeptObjectSections()) {
    auto it = s.FileSections.find(section);
    if (it == s.FileSections.end()) continue;
    for (const KeptEntry& e : it->second.KeptEntries) {
      auto named = byName.find(LowerAscii(ObjectLineTrigger(e.Line, section)));
      if (named == byName.end()) continue;
      for (int position : named->second) ++counts[static_cast<size_t>(position)];
    }
  }
  return counts;
}

// No name pass is needed here, since only parameters and team actions are counted as naming teams.
std::vector<int> TeamReferenceCounts(const Scenario& s, const Catalogue& c) {
  std::vector<int> counts(static_cast<size_t>(std::max(0, s.TeamList.Count())), 0);
  CountTriggerParams(s, c, ParamKind::TeamType, counts);
  CountTeamActions(s, c, ParamKind::TeamType, counts);
  return counts;
}

// A type outside the table, or a parameter number the entry does not have, gives None, so callers
// may pass numbers straight from a loaded record. Events have two parameters and actions three.
ParamKind TriggerParamKind(const Catalogue& c, bool isEvent, int type, int parameter) {
  if (type < 0) return ParamKind::None;
  auto t = static_cast<size_t>(type);
  if (isEvent) {
    if (t >= c.EventTypeTable.size()) return ParamKind::None;
    const EventTypeEntry& e = c.EventTypeTable[t];
    return parameter == 1 ? e.Param1Kind : parameter == 2 ? e.Param2Kind : ParamKind::None;
  }
  if (t >= c.ActionTypeTable.size()) return ParamKind::None;
  const ActionTypeEntry& a = c.ActionTypeTable[t];
  switch (parameter) {
    case 1:
      return a.Param1Kind;
    case 2:
      return a.Param2Kind;
    case 3:
      return a.Param3Kind;
    default:
      return ParamKind::None;
  }
}

ParamKind TeamActionKind(const Catalogue& c, int type) {
  if (type < 0 || type >= static_cast<int>(c.TeamActionTable.size())) return ParamKind::None;
  return c.TeamActionTable[static_cast<size_t>(type)].Kind;
}

// Team action values are renumbered separately, after DeleteTrigger, and still by the old
// position. Both calls write into the same step, so they belong to one edit.
void DeleteTriggerEverywhere(Scenario& s, EditStep& step, const Catalogue& c, int position) {
  DeleteTrigger(s, step, position, ParamReferencesOf(c));
  RenumberTeamActions(s, step, c, ParamKind::Trigger, position);
}

void DeleteTeamEverywhere(Scenario& s, EditStep& step, const Catalogue& c, int position) {
  // The team list is walked after this call, so the positions passed to ReplaceTeam are those of
  // the list as DeleteTeam left it.
  DeleteTeam(s, step, position, ParamReferencesOf(c));
  RenumberTeamActions(s, step, c, ParamKind::TeamType, position);
}

int TriggerReferenceCount(const Scenario& s, const Catalogue& c, int position) {
  // Besides guarding the name lookup below, this keeps -1 from matching every record that has no
  // trigger.
  if (position < 0 || position >= s.TriggerList.Count()) return 0;
  int count = 0;
  for (int i = 0; i < s.UnitList.Count(); ++i) count += s.UnitList.Items(i).Trigger == position;
  for (int i = 0; i < s.CellTriggerList.Count(); ++i) {
    count += s.CellTriggerList.Items(i).Trigger == position;
  }
  for (int i = 0; i < s.TeamList.Count(); ++i) count += s.TeamList.Items(i).Trigger == position;
  // A trigger whose own events or actions name it is counted too.
  count += TriggerParamsNaming(s, c, ParamKind::Trigger, position);
  count += TeamActionsNaming(s, c, ParamKind::Trigger, position);
  count += KeptEntriesNaming(s, s.TriggerList.Items(position).Name);
  return count;
}

// The sum covers all triggers and teams, including actions of the team itself that name its own
// position.
int TeamReferenceCount(const Scenario& s, const Catalogue& c, int position) {
  if (position < 0 || position >= s.TeamList.Count()) return 0;
  return TriggerParamsNaming(s, c, ParamKind::TeamType, position) +
         TeamActionsNaming(s, c, ParamKind::TeamType, position);
}

}  // namespace brindle
