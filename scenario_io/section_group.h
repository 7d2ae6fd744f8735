#pragma once
// All sections of one name (in any letter case) read as one section, lines in file order, the
// first line of a key winning. Only entries as the game reads them have a key (GameEntryKey):
// a line without a value is no entry, and the next line of its key is the entry. The writer
// rewrites such a section once, so the loader must see every line of every copy of it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/scenario_model.h"
#include "model/text_rules.h"
#include "scenario_io/ini_file.h"
#include "scenario_io/name_index.h"

namespace brindle {

class SectionGroup {
 public:
  // A line of one of the file's sections. Small, as a group holds every line of its sections
  // and a section may hold millions of short ones: key and value (of a key line only) are found
  // again when asked.
  class Line {
   public:
    std::string_view Text() const { return *text_; }  // as written
    bool IsKey() const { return first_ != kNoKey; }
    std::string_view Key() const { return SplitIniLine(*text_)->first; }     // trimmed
    std::string_view Value() const { return SplitIniLine(*text_)->second; }  // raw, after "="

   private:
    friend class SectionGroup;
    static constexpr uint32_t kNoKey = UINT32_MAX;
    const std::string_view* text_ = nullptr;  // in the file's section
    uint32_t first_ = kNoKey;                 // index of the first line of the same key
  };

  SectionGroup(const IniFile& ini, std::string_view name);

  const std::vector<Line>& Lines() const { return lines_; }
  bool Empty() const { return lines_.empty(); }
  // The first line of the key, or nullptr.
  const Line* Find(std::string_view key) const;
  // The first line of the key of a key line of this group.
  const Line& FirstOf(const Line& line) const { return lines_[line.first_]; }
  // As Find, and marks the line as read by the editor.
  const Line* Take(std::string_view key);
  void Use(const Line& line);
  // Non-blank lines not marked as read, in file order.
  KeptLines Rest() const;

 private:
  static std::optional<uint64_t> RisingNumber(std::string_view key);
  // Puts every key into the index, and each line's first line of its key into the line.
  void Index() const;

  // The index and the first lines of the keys are filled in when first needed.
  mutable std::vector<Line> lines_;
  mutable bool indexed_ = false;
  auto KeyAt() const {
    return [this](uint32_t i) { return lines_[i].Key(); };
  }
  std::vector<bool> used_;
  mutable NoCaseIndex first_;  // key -> its first line
};

bool IsBlankLine(std::string_view line);
// The key of a line the game takes as an entry, or nullopt: a "key=value" line whose key holds no
// ";" (which starts a comment) and whose value, cut at its first ";" and trimmed, is not empty.
std::optional<std::string_view> GameEntryKey(std::string_view line);

}  // namespace brindle
