#pragma once
// All sections of one name (in any letter case) read as one section, lines in file order, the
// first line of a key winning. The writer rewrites such a section once, so the loader must see
// every line of every copy of it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/text_rules.h"
#include "scenario_io/ini_file.h"

namespace brindle {

class SectionGroup {
 public:
  struct Line {
    std::string_view Text;  // as written
    bool IsKey = false;
    std::string_view Key;    // trimmed, as written
    std::string_view Value;  // raw, after the "="
    size_t First = 0;        // index of the first line of the same key
  };

  SectionGroup(const IniFile& ini, std::string_view name);

  const std::vector<Line>& Lines() const { return lines_; }
  bool Empty() const { return lines_.empty(); }
  // The first line of the key, or nullptr.
  const Line* Find(std::string_view key) const;
  // The first line of the key of a key line of this group.
  const Line& FirstOf(const Line& line) const { return lines_[line.First]; }
  // As Find, and marks the line as read by the editor.
  const Line* Take(std::string_view key);
  void Use(const Line& line);
  // Non-blank lines not marked as read, in file order.
  std::vector<std::string> Rest() const;

 private:
  std::vector<Line> lines_;
  std::vector<bool> used_;
  struct NoCaseHash {
    size_t operator()(std::string_view text) const;
  };
  struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::unordered_map<std::string_view, size_t, NoCaseHash, NoCaseEqual> first_;
};

bool IsBlankLine(std::string_view line);

}  // namespace brindle
