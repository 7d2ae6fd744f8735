#include "scenario_io/section_group.h"

namespace brindle {

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

size_t SectionGroup::NoCaseHash::operator()(std::string_view text) const {
  size_t hash = 14695981039346656037u;  // FNV-1a over the lower-case letters
  for (char ch : text) {
    ch = LowerAscii(ch);
    hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211u;
  }
  return hash;
}

bool SectionGroup::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return EqualsNoCase(a, b);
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
  first_.reserve(count);
  for (const IniSection* section : sections) {
    for (const std::string& text : section->Lines) {
      Line line;
      line.Text = text;
      if (auto kv = SplitIniLine(text)) {
        line.IsKey = true;
        line.Key = kv->first;
        line.Value = kv->second;
        line.First = first_.emplace(line.Key, lines_.size()).first->second;
      }
      lines_.push_back(line);
    }
  }
  used_.assign(lines_.size(), false);
}

const SectionGroup::Line* SectionGroup::Find(std::string_view key) const {
  auto it = first_.find(key);
  return it == first_.end() ? nullptr : &lines_[it->second];
}

const SectionGroup::Line* SectionGroup::Take(std::string_view key) {
  const Line* line = Find(key);
  if (line) Use(*line);
  return line;
}

void SectionGroup::Use(const Line& line) {
  used_[static_cast<size_t>(&line - lines_.data())] = true;
}

std::vector<std::string> SectionGroup::Rest() const {
  std::vector<std::string> rest;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!used_[i] && !IsBlankLine(lines_[i].Text)) rest.emplace_back(lines_[i].Text);
  }
  return rest;
}

}  // namespace brindle
