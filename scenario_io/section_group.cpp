#include "scenario_io/section_group.h"

namespace brindle {

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

std::optional<std::string_view> GameEntryKey(std::string_view line) {
  auto kv = SplitIniLine(line);
  if (!kv || kv->first.find(';') != std::string_view::npos) return std::nullopt;
  std::string_view value = kv->second.substr(0, kv->second.find(';'));
  if (IsBlankLine(value)) return std::nullopt;
  return kv->first;
}

SectionGroup::SectionGroup(const IniFile& ini, std::string_view name) {
  // Only the sections of that name: a file of many sections costs each group nothing more.
  std::vector<const IniSection*> sections;
  size_t count = 0;
  if (const std::vector<size_t>* indexes = ini.SectionIndexes(name)) {
    for (size_t index : *indexes) {
      const IniSection& section = ini.Sections()[index];
      if (section.Removed) continue;
      sections.push_back(&section);
      count += section.Lines.size();
    }
  }
  lines_.reserve(count);
  for (const IniSection* section : sections) {
    for (const std::string_view& text : section->Lines) {
      Line line;
      line.text_ = &text;
      lines_.push_back(line);
    }
  }
  // A run of keys that are decimal numbers in rising order (object sections as most tools write
  // them) is distinct by its form: each line is its key's first, and the index is built only
  // when a later key breaks the run or a key is looked up.
  size_t run = 0;
  std::optional<uint64_t> previous;
  for (; run < lines_.size(); ++run) {
    std::optional<std::string_view> key = GameEntryKey(lines_[run].Text());
    if (!key) continue;
    std::optional<uint64_t> number = RisingNumber(*key);
    if (!number || (previous && *number <= *previous)) break;
    previous = number;
    lines_[run].first_ = static_cast<uint32_t>(run);
  }
  if (run < lines_.size()) Index();
  used_.assign(lines_.size(), false);
}

// The key as a number when it is written as one, digits only and without a leading zero (so
// that two keys of different numbers are different keys), else nullopt.
std::optional<uint64_t> SectionGroup::RisingNumber(std::string_view key) {
  if (key.empty() || key.size() > 18 || (key[0] == '0' && key.size() > 1)) return std::nullopt;
  uint64_t number = 0;
  for (char ch : key) {
    if (ch < '0' || ch > '9') return std::nullopt;
    number = number * 10 + static_cast<uint64_t>(ch - '0');
  }
  return number;
}

void SectionGroup::Index() const {
  first_.AddAll(
      lines_.size(),
      [this](size_t i) -> std::optional<std::string_view> {
        return GameEntryKey(lines_[i].Text());
      },
      KeyAt(), [this](size_t i, uint32_t first) { lines_[i].first_ = first; });
  indexed_ = true;
}

const SectionGroup::Line* SectionGroup::Find(std::string_view key) const {
  if (!indexed_) Index();
  std::optional<uint32_t> first = first_.Find(key, KeyAt());
  return first ? &lines_[*first] : nullptr;
}

const SectionGroup::Line* SectionGroup::Take(std::string_view key) {
  const Line* line = Find(key);
  if (line) Use(*line);
  return line;
}

void SectionGroup::Use(const Line& line) {
  used_[static_cast<size_t>(&line - lines_.data())] = true;
}

KeptLines SectionGroup::Rest() const {
  auto kept = [this](size_t i) { return !used_[i] && !IsBlankLine(lines_[i].Text()); };
  size_t bytes = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (kept(i)) bytes += lines_[i].Text().size() + 2;
  }
  KeptLines rest;
  rest.Reserve(bytes);  // allocated once: a section of millions of lines would double it
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (kept(i)) rest.Add(lines_[i].Text());
  }
  return rest;
}

}  // namespace brindle
