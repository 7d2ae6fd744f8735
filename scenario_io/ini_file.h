#pragma once
// An INI file with the Windows profile-string semantics scenario files rely on. It is parsed
// once; every line keeps its original bytes, so an untouched line is written back unchanged.
// Lines are views into the parsed text (held by the file), so a file of short lines costs little
// more than its bytes.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/text_rules.h"
#include "scenario_io/name_index.h"

namespace brindle {

// The UTF-8 byte order mark: read past, and written again where the text began with it.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct IniSection {
  std::string Name;                     // text between "[" and "]", blanks removed
  std::string Header;                   // the header line as written
  std::vector<std::string_view> Lines;  // the lines after the header, as written
  bool Removed = false;
};

// Key and raw value of a line "key=value" (both as written); nullopt for other lines.
std::optional<std::pair<std::string_view, std::string_view>> SplitIniLine(std::string_view line);
// Decimal, "$" hex or "0x"/"0X" hex, with an optional sign for decimal; nullopt otherwise.
std::optional<int32_t> ParseProfileInteger(std::string_view text);

// Calls onLine for each line of text without its line end. LF, CR LF and a lone CR each end a
// line; a last line without a line end counts, an empty text has no lines.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
  size_t pos = 0;
  const size_t size = text.size();
  const char* data = text.data();
  while (pos < size) {
    size_t end = pos;
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    onLine(text.substr(pos, end - pos));
    if (end == size) return;
    pos = end + (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1);
  }
}

// A line is a section header when, blanks trimmed, it starts with "[" and holds a "]"; the name
// is the text between them, blanks trimmed. nullopt for any other line.
std::optional<std::string_view> IniHeaderName(std::string_view line);

class IniFile {
 public:
  static constexpr size_t kValueLimit = kProfileValueLimit;

  static IniFile Parse(std::string_view text);
  // As Parse, keeping text itself rather than a copy of it.
  static IniFile ParseOwned(std::string text);
  // As Parse, the lines viewing text itself, which must outlive the file and its copies.
  static IniFile ParseBorrowed(std::string_view text);
  // Reads the whole file; nullopt with an error text when it cannot be read.
  static std::optional<IniFile> Load(const std::filesystem::path& path, std::string* error);

  bool HasSection(std::string_view section) const;
  std::string ReadText(std::string_view section, std::string_view key,
                       std::string_view defaultValue) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
  // The keys of the first section of that name, in file order, repeated keys included.
  std::vector<std::string> KeyList(std::string_view section) const;
  // The raw value of the first matching key, without any trimming; nullopt when absent.
  std::optional<std::string_view> RawValue(std::string_view section, std::string_view key) const;

  // Replaces the key's value in place, or adds the key at the end of its section, or adds the
  // section with the key at the end of the file.
  void WriteKey(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first section of that name with all its lines; false when there is none.
  bool RemoveSection(std::string_view section);

  const std::vector<std::string_view>& Preamble() const { return preamble_; }
  const std::vector<IniSection>& Sections() const { return sections_; }
  // The first live section of that name, or nullptr.
  const IniSection* FindSection(std::string_view section) const;
  // Positions in Sections() of every section of that name (any letter case) in file order,
  // removed ones included; nullptr when there is none.
  const std::vector<size_t>* SectionIndexes(std::string_view section) const;

  // The whole file with CR LF line ends.
  std::string Text() const;
  // The size of Text(), and Text() appended to out.
  size_t TextSize() const;
  void AppendText(std::string& out) const;
  // Writes the file through a temporary file beside it and a rename.
  bool Save(const std::filesystem::path& path, std::string* error) const;

 private:
  struct KeyIndex {
    bool Built = false;
    std::unordered_map<std::string, size_t> FirstLine;  // lower-case key -> line
  };
  int FindSectionIndex(std::string_view section) const;
  const KeyIndex& IndexOf(size_t sectionIndex) const;
  std::optional<size_t> FindKeyLine(size_t sectionIndex, std::string_view key) const;

  struct NameEntry {
    std::vector<size_t> Sections;
    size_t FirstLive = 0;  // sections before it are removed: removing stays linear
  };
  void AddSection(IniSection section);
  const NameEntry* EntryOf(std::string_view name) const;
  auto NameAt() const {
    return [this](uint32_t i) -> std::string_view {
      return sections_[names_[i].Sections.front()].Name;
    };
  }
  void ParseLines(std::string_view text);
  // Keeps a line made by an edit for as long as the file (and its copies) live.
  std::string_view Store(std::string line);

  // Shared by copies: neither is changed once parsed, and lines made by edits only add to it.
  std::shared_ptr<const std::string> text_;
  std::shared_ptr<std::deque<std::string>> made_;
  bool utf8Mark_ = false;                   // the text began with a UTF-8 byte order mark
  std::vector<std::string_view> preamble_;  // lines before the first section
  std::vector<IniSection> sections_;
  std::vector<NameEntry> names_;  // one for each name, in any letter case
  NoCaseIndex byName_;            // name -> its entry in names_
  // Built on the first lookup in a section, so that a file of many sections costs no index each.
  mutable std::unordered_map<size_t, KeyIndex> keyIndex_;
};

// Writes data to path through a temporary file in the same folder, flushed to the disk, then
// renamed, so that a failure leaves the old file as it was. Only a regular file (or a new one) is
// replaced, only when the user may write it; it keeps its mode and, where the system allows, its
// owner and group. A link is written through to its target. Temporary files of earlier saves
// that died are removed first.

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::string* error);

// The same for a file made piece by piece: Open checks the target and opens the temporary file
// beside it, Write appends (the disk starts writing while later pieces are still being made),
// Commit flushes and renames. Nothing shows under the path before Commit; a writer dropped
// without it removes its temporary file. Each step that fails says why in error, which names
// the path, and the writer is then done.
class AtomicFileWriter {
 public:
  AtomicFileWriter();
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  bool Open(const std::filesystem::path& path, std::string* error);
  bool Write(std::string_view data, std::string* error);
  bool Commit(std::string* error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
// The temporary file names a save uses start with this and end in ".tmp".
inline constexpr std::string_view kTemporaryPrefix = ".bw~";

}  // namespace brindle
