#include "scenario_io/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "model/text_rules.h"

namespace brindle {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Name of a section header line, or nullopt when the line is no header.
std::optional<std::string_view> HeaderName(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  trimmed.remove_prefix(1);
  size_t close = trimmed.find(']');
  return Trim(trimmed.substr(0, close));
}

}  // namespace

std::optional<std::pair<std::string_view, std::string_view>> SplitIniLine(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return std::make_pair(key, line.substr(eq + 1));
}

std::string ProfileValue(std::string_view raw) {
  std::string_view value = Trim(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (value.size() > IniFile::kValueLimit) value = value.substr(0, IniFile::kValueLimit);
  return std::string(value);
}

std::optional<int32_t> ParseProfileInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '$') return ParseHexDigits(text.substr(1));
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHexDigits(text.substr(2));
  }
  return ParseSignedDecimal(text);
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto name = HeaderName(line)) {
      IniSection section;
      section.Name = std::string(*name);
      section.Header = std::string(line);
      file.byName_[LowerAscii(section.Name)].push_back(file.sections_.size());
      file.sections_.push_back(std::move(section));
    } else if (file.sections_.empty()) {
      file.preamble_.emplace_back(line);
    } else {
      file.sections_.back().Lines.emplace_back(line);
    }
    pos = next;
  }
  file.keyIndex_.resize(file.sections_.size());
  return file;
}

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = path.string() + ": is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    if (error) *error = path.string() + ": read error";
    return std::nullopt;
  }
  return Parse(buffer.str());
}

int IniFile::FindSectionIndex(std::string_view section) const {
  auto it = byName_.find(LowerAscii(section));
  if (it == byName_.end()) return -1;
  for (size_t index : it->second) {
    if (!sections_[index].Removed) return static_cast<int>(index);
  }
  return -1;
}

const IniSection* IniFile::FindSection(std::string_view section) const {
  int index = FindSectionIndex(section);
  return index < 0 ? nullptr : &sections_[static_cast<size_t>(index)];
}

bool IniFile::HasSection(std::string_view section) const { return FindSectionIndex(section) >= 0; }

const IniFile::KeyIndex& IniFile::IndexOf(size_t sectionIndex) const {
  KeyIndex& index = keyIndex_[sectionIndex];
  if (!index.Built) {
    const auto& lines = sections_[sectionIndex].Lines;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (auto kv = SplitIniLine(lines[i])) index.FirstLine.emplace(LowerAscii(kv->first), i);
    }
    index.Built = true;
  }
  return index;
}

std::optional<size_t> IniFile::FindKeyLine(size_t sectionIndex, std::string_view key) const {
  const KeyIndex& index = IndexOf(sectionIndex);
  auto it = index.FirstLine.find(LowerAscii(Trim(key)));
  if (it == index.FirstLine.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string_view> IniFile::RawValue(std::string_view section,
                                                  std::string_view key) const {
  int index = FindSectionIndex(section);
  if (index < 0) return std::nullopt;
  auto line = FindKeyLine(static_cast<size_t>(index), key);
  if (!line) return std::nullopt;
  return SplitIniLine(sections_[static_cast<size_t>(index)].Lines[*line])->second;
}

std::string IniFile::ReadText(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const {
  auto raw = RawValue(section, key);
  if (!raw) return ProfileValue(defaultValue);
  return ProfileValue(*raw);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
  auto raw = RawValue(section, key);
  if (!raw) return defaultValue;
  return ParseProfileInteger(ProfileValue(*raw)).value_or(defaultValue);
}

std::vector<std::string> IniFile::KeyList(std::string_view section) const {
  std::vector<std::string> keys;
  int index = FindSectionIndex(section);
  if (index < 0) return keys;
  for (const auto& line : sections_[static_cast<size_t>(index)].Lines) {
    if (auto kv = SplitIniLine(line)) keys.emplace_back(kv->first);
  }
  return keys;
}

void IniFile::WriteKey(std::string_view section, std::string_view key, std::string_view value) {
  int index = FindSectionIndex(section);
  if (index < 0) {
    if (!sections_.empty() || !preamble_.empty()) {
      auto& last = sections_.empty() ? preamble_ : sections_.back().Lines;
      if (last.empty() || !Trim(last.back()).empty()) last.emplace_back();
    }
    IniSection added;
    added.Name = std::string(Trim(section));
    added.Header = "[" + added.Name + "]";
    index = static_cast<int>(sections_.size());
    byName_[LowerAscii(added.Name)].push_back(sections_.size());
    sections_.push_back(std::move(added));
    keyIndex_.emplace_back();
  }
  auto& target = sections_[static_cast<size_t>(index)];
  if (auto line = FindKeyLine(static_cast<size_t>(index), key)) {
    std::string_view written = SplitIniLine(target.Lines[*line])->first;
    target.Lines[*line] = std::string(written) + "=" + std::string(value);
    return;
  }
  // New keys go after the section's last non-blank line, so blank separators stay at its end.
  size_t at = target.Lines.size();
  while (at > 0 && Trim(target.Lines[at - 1]).empty()) --at;
  target.Lines.insert(target.Lines.begin() + static_cast<std::ptrdiff_t>(at),
                      std::string(Trim(key)) + "=" + std::string(value));
  KeyIndex& keys = keyIndex_[static_cast<size_t>(index)];
  if (at != target.Lines.size() - 1) {
    keys = KeyIndex{};  // positions after the insertion moved
  } else if (keys.Built) {
    keys.FirstLine.emplace(LowerAscii(Trim(key)), at);
  }
}

bool IniFile::RemoveSection(std::string_view section) {
  int index = FindSectionIndex(section);
  if (index < 0) return false;
  auto& removed = sections_[static_cast<size_t>(index)];
  removed.Removed = true;
  removed.Lines.clear();
  keyIndex_[static_cast<size_t>(index)] = KeyIndex{};
  return true;
}

std::string IniFile::Text() const {
  std::string out;
  size_t size = 0;
  for (const auto& line : preamble_) size += line.size() + 2;
  for (const auto& section : sections_) {
    if (section.Removed) continue;
    size += section.Header.size() + 2;
    for (const auto& line : section.Lines) size += line.size() + 2;
  }
  out.reserve(size);
  auto append = [&out](const std::string& line) {
    out += line;
    out += "\r\n";
  };
  for (const auto& line : preamble_) append(line);
  for (const auto& section : sections_) {
    if (section.Removed) continue;
    append(section.Header);
    for (const auto& line : section.Lines) append(line);
  }
  return out;
}

bool IniFile::Save(const std::filesystem::path& path, std::string* error) const {
  return WriteFileAtomically(path, Text(), error);
}

namespace {

constexpr auto kAnyWrite = std::filesystem::perms::owner_write |
                           std::filesystem::perms::group_write |
                           std::filesystem::perms::others_write;

// The file the save must replace: a link's target rather than the link itself.
std::filesystem::path SaveTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : target;
}

bool WriteTemporary(const std::filesystem::path& temp, std::string_view data) {
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  return !out.fail();
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& requested, std::string_view data,
                         std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& reason) {
    if (error) *error = requested.string() + ": " + reason;
    return false;
  };
  const fs::path path = SaveTarget(requested);
  std::error_code ec;
  fs::file_status existing = fs::status(path, ec);
  if (fs::is_directory(existing)) return fail("is a folder, not a file");
  // A write-protected file stays as it is, as the platform's own editors leave it.
  bool exists = fs::exists(existing);
  if (exists && (existing.permissions() & kAnyWrite) == fs::perms::none) {
    return fail("the file is write-protected");
  }
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::random_device rd;
  fs::path temp = folder / ("." + path.filename().string() + "." + std::to_string(rd()) + ".tmp");
  if (!WriteTemporary(temp, data)) {
    int saved = errno;
    fs::remove(temp, ec);
    return fail("cannot write in " + folder.string() + ": " + std::strerror(saved));
  }
  if (exists) fs::permissions(temp, existing.permissions(), ec);
  fs::rename(temp, path, ec);
  if (ec) {
    std::string reason = ec.message();
    fs::remove(temp, ec);
    return fail(reason);
  }
  return true;
}

}  // namespace brindle
