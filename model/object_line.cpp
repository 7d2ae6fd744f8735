/*
 * Finds and renames the trigger name inside the text line of a placed object. Both public
 * functions go through Read, which cuts the line at its '=' and ';' and splits the value at
 * commas, while the section decides which field counts. A line without that field gives an empty
 * name, or none when renaming.
 */
#include "model/object_line.h"

#include <vector>

#include "model/game_catalogue.h"
#include "model/text_rules.h"

namespace brindle {
namespace {

struct ObjectFields {
  std::string Key;  // the line up to and with its '='
  std::vector<std::string> Fields;
  int Trigger = -1;  // index into Fields; -1 when the line has no trigger field
};

std::string_view Unblanked(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

ObjectFields Read(std::string_view line, std::string_view section) {
  ObjectFields read;
  const size_t eq = line.find('=');
  const int field = ObjectTriggerField(section);
  // Either case leaves Trigger at -1, which the callers take as no trigger field; lines of the
  // "Base" section end here too.
  if (eq == std::string_view::npos || field < 0) return read;
  read.Key = std::string(line.substr(0, eq + 1));
  const std::string_view raw = line.substr(eq + 1);
  read.Fields = SplitFields(ProfileValue(raw.substr(0, raw.find(';'))), ',');
  if (static_cast<size_t>(field) < read.Fields.size()) read.Trigger = field;
  return read;
}

}  // namespace

int ObjectTriggerField(std::string_view section) {
  if (section == "UNITS" || section == "SHIPS") return 6;
  if (section == "INFANTRY") return 7;
  if (section == "STRUCTURES") return 5;
  return -1;
}

std::string ObjectLineTrigger(std::string_view line, std::string_view section) {
  const ObjectFields read = Read(line, section);
  if (read.Trigger < 0) return {};
  return std::string(Unblanked(read.Fields[static_cast<size_t>(read.Trigger)]));
}

std::optional<std::string> RenameObjectLineTrigger(std::string_view line, std::string_view section,
                                                   std::string_view from, std::string_view to) {
  ObjectFields read = Read(line, section);
  if (read.Trigger < 0) return std::nullopt;
  std::string& field = read.Fields[static_cast<size_t>(read.Trigger)];
  if (!EqualsNoCase(Unblanked(field), from)) return std::nullopt;
  field = std::string(to);
  // Built again from key and fields, so the comment and the blanks around the name are gone: in
  // UNITS, "0=a,b,c,d,e,f, old ;x" with old renamed to new becomes "0=a,b,c,d,e,f,new".
  std::string renamed = read.Key;
  for (size_t i = 0; i < read.Fields.size(); ++i) renamed += (i ? "," : "") + read.Fields[i];
  return renamed;
}

}  // namespace brindle
