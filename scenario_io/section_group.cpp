#include "scenario_io/section_group.h"

namespace brindle {

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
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
      if (auto kv = SplitIniLine(text)) {
        line.first_ = first_.FirstOrAdd(kv->first, static_cast<uint32_t>(lines_.size()), KeyAt());
      }
      lines_.push_back(line);
    }
  }
  used_.assign(lines_.size(), false);
}

const SectionGroup::Line* SectionGroup::Find(std::string_view key) const {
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

TKeptLines SectionGroup::Rest() const {
  auto kept = [this](size_t i) { return !used_[i] && !IsBlankLine(lines_[i].Text()); };
  size_t bytes = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (kept(i)) bytes += lines_[i].Text().size() + 2;
  }
  TKeptLines rest;
  rest.Reserve(bytes);  // allocated once: a section of millions of lines would double it
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (kept(i)) rest.Add(lines_[i].Text());
  }
  return rest;
}

}  // namespace brindle
